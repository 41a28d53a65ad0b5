#!/usr/bin/env bash
# The logic tests as Windows programs under Wine, on the toolkit's offscreen
# platform: the mask rules alone (tst_mask_logic) and the masked and the plain
# field (tst_mask_edit), and the plain field against the toolkit's own line edit
# (tst_plain_versus_stock).
source "$(dirname "$0")/lib.sh" "$@"

# The DLLs and plugins of the Qt for Windows they were built against, and the
# compiler's runtime, found through Wine's PATH.
qt=${LOJA_QT_WINDOWS:?the Qt for Windows}
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="$(winepath -w "$qt/bin" 2>/dev/null);$(winepath -w "$runtime" 2>/dev/null);$(winepath -w "$pthread" 2>/dev/null)"
export WINEQT_PLUGIN_PATH=$(winepath -w "$qt/plugins" 2>/dev/null)
export WINEQT_QPA_PLATFORM=offscreen
# The fonts are those that come with the program (the offscreen platform of
# Windows knows no others).
export WINEQT_QPA_FONTDIR=$(winepath -w "$WIN_APP/fonts" 2>/dev/null)
# No display: Wine's desktop of this prefix is one without any, and ends with
# the scenario.
unset DISPLAY
win_end_wine
trap win_end_wine EXIT

for t in tests/mask/tst_mask_logic tests/mask/tst_mask_edit tests/plain/tst_plain_versus_stock; do
  e2e_step "$(basename "$t") under Wine"
  started=$(date +%s%N)
  log=$E2E_OUT/$E2E_NAME-$(basename "$t").log
  rm -f "$log"
  # (The test library's own output file: what it writes to standard output does
  # not come through Wine here.)
  if ! wine "$WIN_BUILD/$t.exe" -o "$(winepath -w "$log" 2>/dev/null),txt" >"${log%.log}-wine.log" 2>&1; then
    tr -d '\r' <"$log" | grep -v '^PASS' | sed 's/^/   | /' >&2
    e2e_fail "$(basename "$t") failed under Wine"
  fi
  echo "   $(tr -d '\r' <"$log" | grep '^Totals') ($((($(date +%s%N) - started) / 1000000)) ms)"
done
e2e_end
