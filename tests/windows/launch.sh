#!/usr/bin/env bash
# How the program is launched and ended under Wine: the launch request's show
# state (given by a launcher of ours, wintool, as Windows' shell gives it):
# "show maximised" opens the main window maximised, "show minimised without
# activating" starts the program as a minimised task-bar button whose restoring
# shows the main window, and every other request (Wine's "start /min" gives
# "show minimised") shows it normally. Minimising the main window minimises the
# program to its button, restoring the button brings the windows back. A modal
# window minimises alone. A close request from another program for the main
# window while a modal window is open, or for the task-bar window, ends the
# program with exit code 0, and so does the end of the session.
source "$(dirname "$0")/lib.sh" "$@"

# launch STATE: starts the program through wintool with the show state STATE;
# E2E_PID is the launcher, which ends with the program's exit code.
launch() {
  [ -z "$E2E_PID" ] || e2e_fail "the program is already running"
  wine "$WIN_TOOL" launch "$1" "$(winepath -w "$WIN_APP/loja.exe" 2>/dev/null)" \
    >"$E2E_OUT/$E2E_NAME-program.log" 2>&1 &
  E2E_PID=$!
}

# e2e_menu for a program started by the launcher: its drop-down menus belong
# to the program's process, not to the launcher's.
menu() {
  local launcher=$E2E_PID
  E2E_PID=$(xprop -id "$E2E_MAIN" _NET_WM_PID | sed -n 's/.* = //p')
  e2e_menu "$@"
  E2E_PID=$launcher
}

window_field_is() {
  win_windows
  [ "$(win_window_field "$1" "$2")" = "$3" ]
}

# expect_state TITLE FIELD VALUE: waits until Windows sees it so.
expect_state() {
  e2e_within "$E2E_LIMIT" window_field_is "$@" ||
    e2e_fail "$2 of \"$1\" is \"$(win_window_field "$1" "$2")\", not \"$3\" (Windows)"
}

end_with() {
  "$@"
  e2e_wait_exit
  e2e_expect "$E2E_EXIT" 0 "the exit code"
}

win_begin

for state in normal minimized noactivate; do
  e2e_step "launched with \"$state\", the main window opens normally"
  launch "$state"
  e2e_wait_window "Menu Principal"
  E2E_MAIN=$E2E_WIN
  e2e_wait_active "Menu Principal"
  expect_state "Menu Principal" minimized 0
  expect_state "Menu Principal" maximized 0
  expect_state loja minimized 0
  end_with xdotool key alt+s
done

e2e_step "launched with \"maximized\", the main window opens maximised"
launch maximized
e2e_wait_window "Menu Principal"
e2e_wait_active "Menu Principal"
expect_state "Menu Principal" maximized 1
end_with xdotool key alt+s

e2e_step "launched with \"minnoactive\", the program is a minimised task-bar button, without its main window"
launch minnoactive
e2e_wait_until "the task-bar window" e2e_find_client loja
task=$E2E_WIN
expect_state loja minimized 1
expect_state loja button 1
e2e_quiet_period "a late main window"
e2e_expect "$(e2e_list_viewable | cut -f2 | paste -sd '|')" "" "the program's windows on screen"
e2e_expect "$(e2e_active_title)" "" "the active window"

e2e_step "restoring the button shows the main window, active"
xdotool windowactivate "$task"
e2e_wait_window "Menu Principal"
E2E_MAIN=$E2E_WIN
e2e_wait_active "Menu Principal"
expect_state loja minimized 0

e2e_step "minimising the main window minimises the program to its button; restoring brings it back"
xdotool windowminimize "$E2E_MAIN"
expect_state loja minimized 1
expect_state "Menu Principal" visible 0
xdotool windowactivate "$task"
expect_state "Menu Principal" visible 1
e2e_wait_active "Menu Principal"

e2e_step "a modal window minimises alone: the main window stays shown and disabled"
menu alt+f Return
e2e_wait_window "Cadastro de Funcionários"
e2e_wait_active "Cadastro de Funcionários"
xdotool windowminimize "$E2E_WIN"
expect_state "Cadastro de Funcionários" minimized 1
expect_state "Menu Principal" visible 1
expect_state "Menu Principal" minimized 0
expect_state "Menu Principal" enabled 0
expect_state loja minimized 0

e2e_step "a close request from another program for the blocked main window ends the program with 0"
end_with win_tool close "Menu Principal"

e2e_step "a close request for the task-bar window (its button's \"Close\") ends the program with 0"
launch normal
e2e_wait_window "Menu Principal"
e2e_wait_active "Menu Principal"
E2E_MAIN=$E2E_WIN
menu alt+p Return
e2e_wait_active "Cadastro de Produtos"
end_with win_tool close loja

e2e_step "the end of the session, with a modal window open, ends the program with 0"
launch normal
e2e_wait_window "Menu Principal"
e2e_wait_active "Menu Principal"
E2E_MAIN=$E2E_WIN
menu alt+f Down Return
e2e_wait_active "Consultas de Funcionários"
# (Wine's loader, on a heavily loaded machine, has failed once to start its
# own wineboot.exe, "ShellExecuteEx failed": it is asked again while the
# program still runs.)
end_session() {
  local tries
  for tries in 1 2 3; do
    wineboot --end-session && return
    kill -0 "$E2E_PID" 2>/dev/null || return 0
    echo "   (wineboot did not start; again)"
    sleep 1
  done
}
end_with end_session
e2e_end
