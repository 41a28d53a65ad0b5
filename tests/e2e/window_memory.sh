#!/usr/bin/env bash
# What the window system does to the program's windows, and what they keep: a
# maximised window keeps its normal size across showings; minimising the main
# window takes the modal window open over it along, and restoring it brings that
# window back, active; Alt, then the access key of "&Sair", ends the program.
source "$(dirname "$0")/lib.sh" "$@"

title="Impressão de Relatório p/ Funcionário"
geometry_is() { e2e_geometry "$1"; [ "$E2E_FX,$E2E_FY ${E2E_W}x$E2E_H" = "$2" ]; }
maximised() { [[ $(e2e_net_wm_state "$1") == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]; }
not_maximised() { ! maximised "$1"; }
state_is() { [ "$(e2e_wm_state "$1")" = "$2" ]; }

e2e_begin
e2e_start

e2e_step "\"$title\" closed maximised keeps its normal size"
e2e_menu alt+p Down Down Down Return
e2e_wait_window "$title"
e2e_wait_active "$title"
window=$E2E_WIN
xdotool windowsize "$window" 402 175
xdotool windowmove "$window" 50 60
e2e_wait_until "the window at 50,60 sized 402x175" geometry_is "$window" "50,60 402x175"
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
e2e_wait_until "the maximising" maximised "$window"
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"
e2e_menu alt+p Down Down Down Return
e2e_wait_window "$title"
window=$E2E_WIN
e2e_wait_until "\"$title\" reopened maximised" maximised "$window"
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
e2e_wait_until "the restoring" not_maximised "$window"
e2e_within "$E2E_LIMIT" geometry_is "$window" "50,60 402x175" ||
  e2e_fail "restored to $E2E_FX,$E2E_FY ${E2E_W}x$E2E_H, not 50,60 402x175"
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"

e2e_step "minimising the main window takes the open window along"
e2e_menu alt+p Return
e2e_wait_window "Cadastro de Produtos"
e2e_wait_active "Cadastro de Produtos"
window=$E2E_WIN
xdotool windowminimize "$E2E_MAIN"
e2e_wait_until "the main window minimised" state_is "$E2E_MAIN" Iconic
e2e_wait_until "\"Cadastro de Produtos\" minimised with it" state_is "$window" Iconic
# Restored as from the task bar: the window manager activates it.
wmctrl -i -a "$E2E_MAIN"
e2e_wait_until "the main window restored" state_is "$E2E_MAIN" Normal
e2e_wait_until "\"Cadastro de Produtos\" restored with it" state_is "$window" Normal
e2e_wait_active "Cadastro de Produtos"
xdotool key alt+F4
e2e_wait_active "Menu Principal"

e2e_step "Alt, then S, chooses \"&Sair\": exit code 0"
xdotool key alt
e2e_quiet_period "the menu bar taking the keyboard"
xdotool key s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_end
