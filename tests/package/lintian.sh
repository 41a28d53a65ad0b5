#!/usr/bin/env bash
# The package as Debian's checker sees it, with every level of tag shown
# (lintian -EvIL +pedantic): no error, no warning, and none of the tags of a
# build without Debian's hardening or with sections Debian strips. The tags
# left (informational, pedantic, experimental) are printed.
#   lintian.sh DEB_DIR
set -uo pipefail
debs=("${1:?the folder of the package}"/loja_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package"; exit 1; }
out=$(lintian -EvIL +pedantic --tag-display-limit 0 "${debs[0]}" 2>&1)
status=$?
echo "$out"
tags=$(grep -E '^[EWIPXO]: ' <<<"$out")
fail=0
if grep -qE '^[EW]: ' <<<"$tags"; then
  echo "FAIL: lintian reports errors or warnings:"
  grep -E '^[EW]: ' <<<"$tags"
  fail=1
fi
if grep -qE ': (hardening-[a-z-]*|binary-has-unneeded-section)( |$)' <<<"$tags"; then
  echo "FAIL: the program is not built or stripped as Debian's are:"
  grep -E ': (hardening-[a-z-]*|binary-has-unneeded-section)( |$)' <<<"$tags"
  fail=1
fi
if ((status != 0 && fail == 0)); then
  echo "FAIL: lintian ended with status $status"
  fail=1
fi
((fail)) && exit 1
echo "PASS: no error, no warning, no hardening tag"
