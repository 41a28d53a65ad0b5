#!/usr/bin/env bash
# Two builds of the same sources in two different folders give byte-identical
# packages: the package of the build folder BUILD (made by make_package.sh,
# its time stamps from the last commit) against one made here from a copy of
# the sources in another folder, built in yet another.
#   reproducible.sh SOURCE BUILD DEB_DIR WORK_DIR
set -euo pipefail
src=$1 build=$2 debs=$3 work=$4
first=("$debs"/loja_*.deb)
[ -f "${first[0]}" ] || { echo "FAIL: no package in $debs"; exit 1; }

rm -rf "$work"
mkdir -p "$work/the-other-sources" "$work/b"
# The sources as they are in the working tree, without the repository: the
# time stamp is handed over as SOURCE_DATE_EPOCH, as a package builder would.
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 cp --parents -t "$work/the-other-sources")
SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# The same settings as the first build.
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
cmake -S "$work/the-other-sources" -B "$work/b" -G Ninja \
  -DCMAKE_BUILD_TYPE="$(setting CMAKE_BUILD_TYPE)" -DLOJA_PCH="$(setting LOJA_PCH)" \
  -DLOJA_HARDEN="$(setting LOJA_HARDEN)" -DLOJA_BENCH=OFF >"$work/configure.log"
cmake --build "$work/b" --target loja -j 2 >"$work/build.log" ||
  { cat "$work/build.log"; exit 1; }
cpack --config "$work/b/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
second=("$work"/deb/loja_*.deb)

if cmp "${first[0]}" "${second[0]}"; then
  echo "PASS: $(basename "${first[0]}") is the same, byte for byte ($(stat -c %s "${first[0]}") bytes)"
  exit 0
fi
echo "FAIL: the two packages differ"
for deb in "${first[0]}" "${second[0]}"; do
  echo "== $deb"
  dpkg-deb --contents "$deb"
  mkdir -p "$work/x" && rm -rf "$work/x"/* && dpkg-deb -x "$deb" "$work/x"
  (cd "$work/x" && find . -type f -exec md5sum {} + | sort -k2)
done
exit 1
