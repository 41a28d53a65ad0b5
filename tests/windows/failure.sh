#!/usr/bin/env bash
# A failed start-up under Wine: a program whose second window's description is
# broken (failed_start.exe, with the program's own start-up) shows the box
# "Application Error" with the error icon, the text naming the kind of error,
# the program file and the error's message, and an OK button; once it is
# answered the program ends with exit code 1.
source "$(dirname "$0")/lib.sh" "$@"

win_begin
# Beside the program, with its DLLs and plugins.
cp "$WIN_BUILD/tests/windows/failed_start.exe" "$WIN_APP/"
WIN_TEMP_FILES+=("$WIN_APP/failed_start.exe")
E2E_ARGS=("$WIN_APP/failed_start.exe")
wine "${E2E_ARGS[@]}" >"$E2E_OUT/$E2E_NAME-program.log" 2>&1 &
E2E_PID=$!

e2e_step "the box \"Application Error\" opens, with the error's text and an OK button"
e2e_wait_window "Application Error"
box=$E2E_WIN
e2e_wait_active "Application Error"
# Its title, text and buttons, copied with Ctrl+C as from any message box.
e2e_copy_field
text=$(tr -d '\r' <<<"$E2E_TEXT")
grep -qE "^Exception EReadError in module failed_start\.exe at [0-9A-F]{16}\.$" <<<"$text" ||
  e2e_fail "the box's first line: $text"
grep -qxF "Error reading frmTeste: method NaoExisteClick not found." <<<"$text" ||
  e2e_fail "the box's message: $text"
grep -qxE "OK *" <<<"$text" || e2e_fail "no OK button in the box (the last line of its text is its buttons): $text"
e2e_expect "$(xprop -id "$box" _NET_WM_STATE | grep -c SKIP_TASKBAR)" 0 "the box's task-bar button"

e2e_step "the box shows the error icon (red) left of its text"
e2e_geometry "$box"
red=$(import -window root -crop "60x${E2E_H}+${E2E_X}+${E2E_Y}" png:- |
  convert - -fx "(r>0.7&&g<0.35&&b<0.35)?1:0" -format "%[fx:round(mean*w*h)]" info:)
((red > 50)) || e2e_fail "only $red red pixels where the error icon stands"

e2e_step "OK ends the program with exit code 1"
xdotool key Return
e2e_wait_exit
e2e_expect "$E2E_EXIT" 1 "the exit code"
e2e_end
