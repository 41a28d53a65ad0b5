#!/usr/bin/env bash
# With no window manager running, Alt+F4 still closes a modal window, and the
# main window, as the close box would.
XSESSION_WM=none
source "$(dirname "$0")/lib.sh" "$@"


e2e_begin
e2e_step "the program starts with no window manager, its main window taking the keyboard"
"$E2E_PROGRAM" >"$E2E_OUT/$E2E_NAME-program.log" 2>&1 &
E2E_PID=$!
e2e_wait_window "Menu Principal"
E2E_MAIN=$E2E_WIN
e2e_wait_focused "Menu Principal"

e2e_step "Alt+F4 closes \"Cadastro de Produtos\" opened from the menu"
xdotool key alt+p
sleep 0.3
xdotool key Return
e2e_wait_window "Cadastro de Produtos"
window=$E2E_WIN
e2e_wait_focused "Cadastro de Produtos"
xdotool key alt+F4
e2e_wait_until "the closing of \"Cadastro de Produtos\"" e2e_not e2e_viewable "$window"
e2e_wait_focused "Menu Principal"
e2e_expect_running "after Alt+F4 on the modal window"

e2e_step "Alt+F4 on the main window ends the program with exit code 0"
xdotool key alt+F4
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
