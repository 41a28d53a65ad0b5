#!/usr/bin/env bash
# A window that a modal window blocks keeps what the window manager shows of it:
# it is neither shaded, raised above or put below the others, made full-screen,
# put on all desktops nor sent to another desktop. The modal window itself may
# be sent to another desktop; a click into the window it blocks brings it back
# to the desktop in view, active. The same holds for a maximised main window.
source "$(dirname "$0")/lib.sh" "$@"

title="Cadastro de Produtos"

desktop_of() { xprop -id "$1" -notype _NET_WM_DESKTOP 2>/dev/null | sed -n 's/.*= //p'; }
current_desktop() { xprop -root -notype _NET_CURRENT_DESKTOP | sed -n 's/.*= //p'; }
desktop_is() { [ "$(desktop_of "$1")" = "$2" ]; }
state_is() { [ "$(e2e_net_wm_state "$1")" = "$2" ]; }
modal_back() { desktop_is "$modal" "$(current_desktop)" && e2e_viewable "$modal" && e2e_is_active "$title"; }

# What | the request to the window manager.
tries=(
  "shaded|wmctrl -i -r MAIN -b add,shaded"
  "raised above the others|wmctrl -i -r MAIN -b add,above"
  "put below the others|wmctrl -i -r MAIN -b add,below"
  "made full-screen|wmctrl -i -r MAIN -b add,fullscreen"
  "put on all desktops|wmctrl -i -r MAIN -b add,sticky"
  "sent to the second desktop|wmctrl -i -r MAIN -t 1"
)

# check_tries HOW: with the main window HOW (normal or maximised), opens
# "$title" and asks the window manager to change the blocked main window in
# every way.
check_tries() {
  local state desktop frame entry what request
  e2e_menu alt+p Return
  e2e_wait_window "$title"
  modal=$E2E_WIN
  e2e_wait_active "$title"
  # (Blocked, a main window that is not maximised loses its frame's handle:
  # it may not be resized.)
  e2e_quiet_period "the blocking"
  state=$(e2e_net_wm_state "$E2E_MAIN")
  desktop=$(desktop_of "$E2E_MAIN")
  e2e_frame "$E2E_MAIN"
  frame=$E2E_TEXT
  for entry in "${tries[@]}"; do
    IFS='|' read -r what request <<<"$entry"
    e2e_step "the blocked $1 \"Menu Principal\" is not $what"
    ${request//MAIN/$E2E_MAIN}
    e2e_quiet_period "the request"
    e2e_within "$E2E_LIMIT" state_is "$E2E_MAIN" "$state" ||
      e2e_fail "the state of \"Menu Principal\" is now \"$(e2e_net_wm_state "$E2E_MAIN")\", not \"$state\""
    e2e_within "$E2E_LIMIT" desktop_is "$E2E_MAIN" "$desktop" ||
      e2e_fail "\"Menu Principal\" is now on the desktop $(desktop_of "$E2E_MAIN"), not $desktop"
    e2e_within "$E2E_LIMIT" e2e_frame_is "$E2E_MAIN" "$frame" ||
      e2e_fail "the frame of \"Menu Principal\" is now $E2E_TEXT, not $frame"
    e2e_viewable "$E2E_MAIN" || e2e_fail "\"Menu Principal\" is not on screen"
  done
}

e2e_begin
e2e_start
check_tries normal
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"
wmctrl -i -r "$E2E_MAIN" -b add,maximized_vert,maximized_horz
e2e_wait_until "the main window maximised" state_is "$E2E_MAIN" "_NET_WM_STATE = _NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ"
check_tries maximised

e2e_step "\"$title\" sent to the second desktop comes back with a click into \"Menu Principal\""
wmctrl -i -r "$modal" -t 1
e2e_wait_until "\"$title\" on the second desktop" desktop_is "$modal" 1
e2e_geometry "$E2E_MAIN"
e2e_click "$E2E_MAIN" 100 $((E2E_H - 9))
e2e_wait_until "\"$title\" back on the desktop in view, active" modal_back
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"
wmctrl -i -r "$E2E_MAIN" -b remove,maximized_vert,maximized_horz

e2e_end_usable
e2e_end
