#!/usr/bin/env bash
# Builds the Debian package of a build folder with CPack and unpacks it:
#   make_package.sh BUILD_DIR OUT_DIR
# leaves OUT_DIR/loja_<version>_<arch>.deb and its files under OUT_DIR/root.
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; exit 1; }
debs=("$out"/loja_*.deb)
[ -f "${debs[0]}" ] || { echo "CPack made no package"; cat "$out/cpack.log"; exit 1; }
dpkg-deb --info "${debs[0]}"
dpkg-deb --contents "${debs[0]}"
dpkg-deb -x "${debs[0]}" "$out/root"
