#!/usr/bin/env bash
# With no window manager running, nobody gives the keyboard back on a click: the
# program takes it itself. Once another program took the keyboard, a click into
# one of the program's windows gives it back to that window (into a blocked
# one: to the modal window that blocks it), so that keys, Alt+F4 and Alt+S
# reach the program again.
XSESSION_WM=none
source "$(dirname "$0")/lib.sh" "$@"

# taken_then_click WINDOW X Y: another program takes the keyboard, and at once
# (as a person would who clicks just then) a click lands at a point of the
# window's client area.
taken_then_click() {
  e2e_geometry "$1"
  xdotool windowfocus "$other" mousemove "$((E2E_X + $2))" "$((E2E_Y + $3))" click 1
}
# The same with the main window's empty strip under its menu bar.
taken_then_click_main() {
  e2e_geometry "$E2E_MAIN"
  taken_then_click "$E2E_MAIN" 100 $((E2E_H - 9))
}

e2e_begin
"$E2E_PROGRAM" >"$E2E_OUT/$E2E_NAME-program.log" 2>&1 &
E2E_PID=$!
e2e_wait_window "Menu Principal"
E2E_MAIN=$E2E_WIN
e2e_wait_focused "Menu Principal"
xmessage -geometry +620+520 "outro programa" >/dev/null 2>&1 &
E2E_CLIP_PIDS+=($!)
e2e_wait_window xmessage
other=$E2E_WIN

e2e_step "a click into the main window gives it the keyboard back from another program"
taken_then_click_main
e2e_wait_focused "Menu Principal"

e2e_step "keys reach it again: the menu opens \"Cadastro de Produtos\""
xdotool key alt+p
sleep 0.3
xdotool key Return
e2e_wait_window "Cadastro de Produtos"
window=$E2E_WIN
e2e_wait_focused "Cadastro de Produtos"

e2e_step "a click into \"Cadastro de Produtos\" gives it the keyboard back; Alt+F4 closes it"
taken_then_click "$window" 100 100
e2e_wait_focused "Cadastro de Produtos"
xdotool key alt+F4
e2e_wait_until "the closing of \"Cadastro de Produtos\"" e2e_not e2e_viewable "$window"
e2e_wait_focused "Menu Principal"

e2e_step "a click into the blocked main window gives the keyboard to the modal window"
xdotool key alt+p
sleep 0.3
xdotool key Return
e2e_wait_window "Cadastro de Produtos"
window=$E2E_WIN
e2e_wait_focused "Cadastro de Produtos"
taken_then_click_main
e2e_wait_focused "Cadastro de Produtos"
xdotool key alt+F4
e2e_wait_until "the closing of \"Cadastro de Produtos\"" e2e_not e2e_viewable "$window"
e2e_wait_focused "Menu Principal"

e2e_step "Alt+S, after the keyboard was taken and given back, ends the program with exit code 0"
taken_then_click_main
e2e_wait_focused "Menu Principal"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
