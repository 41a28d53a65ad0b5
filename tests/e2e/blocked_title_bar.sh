#!/usr/bin/env bash
# While a modal window is open, the windows it blocks answer nothing, their
# title bars and the window manager's requests included: they are neither
# moved, resized nor maximised. Only the newest modal window answers.
source "$(dirname "$0")/lib.sh" "$@"

maximised() { [[ $(e2e_net_wm_state "$1") == *_NET_WM_STATE_MAXIMIZED* ]]; }

# tries_on WINDOW TITLE: every way of moving, resizing or maximising the window
# leaves its frame where and as it was.
tries_on() {
  local w=$1 title=$2 before
  e2e_geometry "$w"
  before="${E2E_FW}x$E2E_FH+$E2E_FX+$E2E_FY"
  local tries=(
    "a double click on the title bar|xdotool mousemove $((E2E_FX + 40)) $((E2E_FY + 8)) click --repeat 2 --delay 80 1"
    "a drag of the title bar|xdotool mousemove $((E2E_FX + 40)) $((E2E_FY + 8)) mousedown 1 mousemove $((E2E_FX + 140)) $((E2E_FY + 108)) mouseup 1"
    "a drag of the frame's corner|xdotool mousemove $((E2E_FX + E2E_FW - 1)) $((E2E_FY + E2E_FH - 1)) mousedown 1 mousemove $((E2E_FX + E2E_FW + 60)) $((E2E_FY + E2E_FH + 40)) mouseup 1"
    "a request to maximise|wmctrl -i -r $w -b add,maximized_vert,maximized_horz"
    "a request to move and resize|wmctrl -i -r $w -e 0,300,300,700,500"
    "a request to move|xdotool windowmove $w 250 250"
  )
  local entry what action
  for entry in "${tries[@]}"; do
    IFS='|' read -r what action <<<"$entry"
    e2e_step "$what leaves the blocked \"$title\" as it was"
    $action
    e2e_quiet_period "$what"
    e2e_geometry "$w"
    e2e_expect "${E2E_FW}x$E2E_FH+$E2E_FX+$E2E_FY" "$before" "the frame of \"$title\""
    maximised "$w" && e2e_fail "\"$title\" is maximised"
  done
}

e2e_begin
e2e_start
e2e_menu alt+p Down Return
e2e_wait_window "Consulta de Produtos"
modal=$E2E_WIN
e2e_wait_active "Consulta de Produtos"
tries_on "$E2E_MAIN" "Menu Principal"

e2e_step "the modal window itself can still be maximised"
wmctrl -i -r "$modal" -b add,maximized_vert,maximized_horz
e2e_wait_until "the maximised \"Consulta de Produtos\"" maximised "$modal"
wmctrl -i -r "$modal" -b remove,maximized_vert,maximized_horz
e2e_wait_until "\"Consulta de Produtos\" restored" e2e_not maximised "$modal"

e2e_step "closed, the modal window gives the main window back all of its title bar"
xdotool key alt+F4
e2e_wait_until "the closing of \"Consulta de Produtos\"" e2e_no_client "Consulta de Produtos"
e2e_wait_active "Menu Principal"
wmctrl -i -r "$E2E_MAIN" -b add,maximized_vert,maximized_horz
e2e_wait_until "the maximised main window" maximised "$E2E_MAIN"
wmctrl -i -r "$E2E_MAIN" -b remove,maximized_vert,maximized_horz
e2e_wait_until "the main window restored" e2e_not maximised "$E2E_MAIN"

e2e_step "under the update window, the lookup window is blocked as well"
e2e_menu alt+p Right Right Down Return
e2e_wait_window "Consultas de Cadastro de Clientes"
lookup=$E2E_WIN
e2e_wait_active "Consultas de Cadastro de Clientes"
xdotool key alt+m
e2e_wait_window "Atualizaçao do Cadastro de Clientes"
e2e_wait_active "Atualizaçao do Cadastro de Clientes"
tries_on "$lookup" "Consultas de Cadastro de Clientes"

xdotool key alt+F4
e2e_wait_active "Consultas de Cadastro de Clientes"
xdotool key alt+F4
e2e_wait_active "Menu Principal"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
