#!/usr/bin/env bash
# A product window closed while minimised reopens minimised.
source "$(dirname "$0")/lib.sh" "$@"

title="Cadastro de Produtos"
iconic() { e2e_find_client "$title" && [ "$(e2e_wm_state "$E2E_WIN")" = Iconic ]; }
# The main window comes back as a person brings it back from the task bar.
restore_main() {
  xdotool windowactivate "$E2E_MAIN"
  e2e_wait_active "Menu Principal"
}

e2e_begin
e2e_start

e2e_step "\"$title\" is minimised alone"
e2e_menu alt+p Return
e2e_wait_window "$title"
e2e_wait_active "$title"
window=$E2E_WIN
xdotool windowminimize "$window"
e2e_wait_until "the minimising of \"$title\"" iconic
e2e_quiet_period "the minimising"
e2e_fault_check "minimising \"$title\" minimises the main window too" e2e_viewable "$E2E_MAIN"

e2e_step "a close request closes the minimised \"$title\""
wmctrl -i -c "$window"
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_expect_running "after closing \"$title\""
restore_main

e2e_step "\"$title\" reopens minimised"
e2e_menu alt+p Return
e2e_wait_until "a minimised \"$title\"" iconic
# Each showing is a new window for the window system.
wmctrl -i -c "$E2E_WIN"
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"

e2e_step "the program is usable again: Alt+S ends it with exit code 0"
restore_main
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_end
