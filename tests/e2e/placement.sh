#!/usr/bin/env bash
# The customer registration window opens centred on the screen the first time,
# and later where it was left.
source "$(dirname "$0")/lib.sh" "$@"

title="Cadastro de Clientes"
open_window() {
  e2e_menu alt+f Right Return
  e2e_wait_window "$title"
  window=$E2E_WIN
  e2e_wait_active "$title"
}
close_window() {
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
  e2e_wait_active "Menu Principal"
}

e2e_begin
e2e_start
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')

e2e_step "\"$title\" opens centred on the $screen screen"
open_window
e2e_geometry "$window"
centre="$(((${screen%x*} - E2E_FW) / 2)),$(((${screen#*x} - E2E_FH) / 2))"
# The program may place the window again once the window manager has framed it.
e2e_within "$E2E_LIMIT" e2e_frame_at "$window" "$centre" ||
  e2e_fail "the frame ${E2E_FW}x$E2E_FH is at $E2E_FX,$E2E_FY, not centred at $centre"

e2e_step "moved and closed, \"$title\" reopens where it was left"
xdotool windowmove "$window" 40 60
e2e_wait_until "the move of \"$title\"" e2e_not e2e_frame_at "$window" "$centre"
left="$E2E_FX,$E2E_FY"
close_window
open_window
e2e_within "$E2E_LIMIT" e2e_frame_at "$window" "$left" || e2e_fail "the frame is at $E2E_FX,$E2E_FY, not at $left where it was left"
close_window

e2e_end
