# The Windows checks' harness, sourced by each scenario: the end-to-end harness
# (tests/e2e/lib.sh) with the Windows program run under Wine, on the same kind
# of private X display with openbox. Under Wine every window of the program is
# an X window that openbox frames, so the e2e functions (e2e_wait_window,
# e2e_menu, e2e_expect_field through the clipboard, ...) work as they are.
#
#   source "$(dirname "$0")/lib.sh" "$@"   # first argument: the Windows build
#                                          # folder of scripts/windows.sh
#   win_begin                              # display, window manager, Wine
#   win_start [PROGRAM]                    # as e2e_start, under Wine
#   ...
#   e2e_end
#
# Every scenario uses the Wine prefix that prefix.sh made in the build folder
# (one at a time: CTest runs them one after another), with the program folder
# WIN_APP (BUILD/Loja, as the installer would install it) and the probe
# WIN_TOOL (wintool.exe, which asks Windows itself).
#
# Wine passes no variable named QT_... on to Windows programs; WINEQT_X=value
# reaches them as QT_X=value.

WIN_BUILD=$(cd "${1:?the Windows build folder is the first argument}" && pwd)
# Wine starts its own processes with the first program: waits are longer.
export E2E_LIMIT=${E2E_LIMIT:-30}
WIN_APP=$WIN_BUILD/Loja
WIN_TOOL=$WIN_BUILD/tests/windows/wintool.exe
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)/lib.sh" wine
# The e2e harness names the scenario after the script that sourced it.
E2E_NAME=windows_$(basename "$0" .sh)

# The Wine environment of every check: a private prefix and home, no Wine
# debugger windows, no desktop menu entries written for the Linux user, no
# installers of Wine's own add-ons, no messages of Wine itself.
export WINEPREFIX=$WIN_BUILD/wine-prefix
export HOME=$WIN_BUILD/wine-home
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
unset WINEARCH

# wintool ARGS...: the probe's answer on standard output (one line per item).
win_tool() {
  wine "$WIN_TOOL" "$@" 2>/dev/null | tr -d '\r'
}

# win_windows [PROGRAM]: the program's top-level windows as Windows sees them,
# one line each (see wintool.cpp), into WIN_LIST.
win_windows() {
  WIN_LIST=$(win_tool windows "${1:-loja.exe}")
}

# win_window_field TITLE FIELD: a field (visible, minimized, owner, button,
# window, client, ...) of the program's window titled TITLE, from WIN_LIST.
win_window_field() {
  awk -F'\t' -v title="title=$1" -v field="$2" '
    $1 == title { for (i = 2; i <= NF; i++) if (index($i, field "=") == 1) { print substr($i, length(field) + 2); exit } }' \
    <<<"$WIN_LIST"
}

# The titles of the program's windows that have a task-bar button.
win_buttons() {
  win_windows "${1:-loja.exe}"
  awk -F'\t' '$0 ~ /\tbutton=1\t/ { print substr($1, 7) }' <<<"$WIN_LIST"
}

# No Wine of the prefix from before runs on: its processes (its desktop among
# them) belong to the display they were started on.
win_end_wine() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
}

win_begin() {
  [ -d "$WINEPREFIX" ] || e2e_fail "no Wine prefix at $WINEPREFIX (prefix.sh makes it)"
  win_end_wine
  e2e_begin
  trap win_cleanup EXIT
}

# Files that a scenario puts beside the program, taken away at its end.
WIN_TEMP_FILES=()

# Ends the program and everything else of the prefix, then the X session.
win_cleanup() {
  local f
  win_end_wine
  for f in "${WIN_TEMP_FILES[@]}"; do rm -f "$f"; done
  e2e_cleanup
}

# win_start [PROGRAM.exe]: starts the program (by default WIN_APP/loja.exe)
# under Wine and waits until "Menu Principal" is on screen and active.
win_start() {
  E2E_ARGS=("${1:-$WIN_APP/loja.exe}")
  e2e_start
}
