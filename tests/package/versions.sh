#!/usr/bin/env bash
# Every place that names the program's version names the same one: the build
# (CMake's project version), the package's changelog, NEWS, the newest release
# of the software-centre entry and both manual pages.
#   versions.sh SOURCE VERSION
set -uo pipefail
src=$1 version=$2
fail=0
check() {
  if [ "$2" != "$version" ]; then
    echo "FAIL: $1 names version \"$2\", the build $version"
    fail=1
  else
    echo "$1: $2"
  fi
}
check packaging/changelog "$(dpkg-parsechangelog -l "$src/packaging/changelog" -S Version)"
check NEWS "$(sed -n 's/^\([0-9][0-9.]*\) (.*/\1/p' "$src/NEWS" | head -n 1)"
check "the software-centre entry" \
  "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$src"/resources/*.metainfo.xml | head -n 1)"
for page in "$src"/packaging/man/*.1; do
  check "packaging/man/$(basename "$page")" "$(sed -n 's/^\.TH [^"]*"[^"]*" "loja \([^"]*\)".*/\1/p' "$page")"
done
exit "$fail"
