#!/usr/bin/env bash
# A window manager may maximise a window in one direction only (openbox: the
# middle or right button on the maximise button, or a request): the main window
# and the product lookup window, fixed in size, take it as they take the full
# maximise. Their frame fills the screen that way, and restored they come back
# to their own place and size.
source "$(dirname "$0")/lib.sh" "$@"

state_has() { [[ $(e2e_net_wm_state "$1") == *"$2"* ]]; }
unmaximised() { [[ $(e2e_net_wm_state "$1") != *_NET_WM_STATE_MAXIMIZED* ]]; }
# The frame spans the screen (1024 x 768) vertically or horizontally, and keeps
# its place and size the other way.
spans() {
  e2e_frame "$1"
  case $2 in
    vert) [ "$E2E_FY,$E2E_FH,$E2E_FX,$E2E_FW" = "0,768,$3,$4" ] ;;
    horz) [ "$E2E_FX,$E2E_FW,$E2E_FY,$E2E_FH" = "0,1024,$3,$4" ] ;;
  esac
}

# check WINDOW TITLE: maximises the window one way at a time and restores it.
check() {
  local w=$1 title=$2 dir normal fx fy fw fh at size expected
  e2e_frame "$w"
  normal=$E2E_TEXT
  fx=$E2E_FX fy=$E2E_FY fw=$E2E_FW fh=$E2E_FH
  for dir in vert horz; do
    e2e_step "\"$title\" maximised ${dir}ically only spans the screen that way"
    wmctrl -i -r "$w" -b "add,maximized_$dir"
    e2e_wait_until "the state maximised ${dir}ically" state_has "$w" "_NET_WM_STATE_MAXIMIZED_${dir^^}"
    # (The place and size the other way, and the whole frame expected.)
    if [ "$dir" = vert ]; then
      at=$fx size=$fw expected="${fw}x768+$fx+0"
    else
      at=$fy size=$fh expected="1024x$fh+0+$fy"
    fi
    e2e_within "$E2E_LIMIT" spans "$w" "$dir" "$at" "$size" || e2e_fail "the frame is $E2E_TEXT, not $expected"
    e2e_quiet_period "the maximising"
    spans "$w" "$dir" "$at" "$size" || e2e_fail "the frame is now $E2E_TEXT, not $expected"
    e2e_step "\"$title\" restored from maximised ${dir}ically comes back to $normal"
    wmctrl -i -r "$w" -b "remove,maximized_$dir"
    e2e_wait_until "the restoring" unmaximised "$w"
    e2e_within "$E2E_LIMIT" e2e_frame_is "$w" "$normal" || e2e_fail "the frame is $E2E_TEXT, not $normal"
    e2e_quiet_period "any late move"
    e2e_frame_is "$w" "$normal" || e2e_fail "the frame is now $E2E_TEXT, not $normal"
  done
}

e2e_begin
e2e_start
check "$E2E_MAIN" "Menu Principal"

e2e_menu alt+p Down Return
e2e_wait_window "Consulta de Produtos"
e2e_wait_active "Consulta de Produtos"
check "$E2E_WIN" "Consulta de Produtos"
xdotool key alt+F4
e2e_wait_until "the closing of \"Consulta de Produtos\"" e2e_no_client "Consulta de Produtos"

e2e_end_usable
e2e_end
