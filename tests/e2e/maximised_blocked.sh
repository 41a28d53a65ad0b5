#!/usr/bin/env bash
# A maximised window stays maximised, at the same size and place, while a modal
# window blocks it and after that window closes, whether it was maximised fully
# or only vertically; the window manager's attempts to restore it meanwhile
# change nothing. Restored afterwards, it comes back to its own place and size.
# The customer lookup window closed maximised reopens so.
source "$(dirname "$0")/lib.sh" "$@"

lookup="Consultas de Cadastro de Clientes"
update="Atualizaçao do Cadastro de Clientes"

# maximised_as WINDOW HOW: whether the window manager shows the window maximised
# as HOW says (full: both ways; vertical: vertically only).
maximised_as() {
  local state
  state=$(e2e_net_wm_state "$1")
  case $2 in
    full) [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ;;
    vertical) [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state != *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ;;
    none) [[ $state != *_NET_WM_STATE_MAXIMIZED* ]] ;;
  esac
}
# add,maximized_vert,maximized_horz or add,maximized_vert
maximise_request() {
  case $1 in
    full) echo maximized_vert,maximized_horz ;;
    vertical) echo maximized_vert ;;
  esac
}

# expect_kept WINDOW TITLE HOW FRAME WHEN: the window is maximised as HOW says,
# its frame FRAME.
expect_kept() {
  maximised_as "$1" "$3" || e2e_fail "\"$2\" $5 is not maximised $3: $(e2e_net_wm_state "$1")"
  e2e_frame_is "$1" "$4" || e2e_fail "\"$2\" $5 has the frame $E2E_TEXT, not $4"
}

# check WINDOW TITLE HOW OPEN_KEYS MODAL_TITLE: maximises the window, blocks it
# by opening MODAL_TITLE with OPEN_KEYS, tries to restore it while it is
# blocked, closes the modal window, and restores the window.
check() {
  local w=$1 title=$2 how=$3 keys=$4 modal=$5 normal maxed
  e2e_frame "$w"
  normal=$E2E_TEXT

  e2e_step "\"$title\" maximised $how"
  wmctrl -i -r "$w" -b "add,$(maximise_request "$how")"
  e2e_wait_until "\"$title\" maximised $how" maximised_as "$w" "$how"
  e2e_quiet_period "the maximising"
  e2e_frame "$w"
  maxed=$E2E_TEXT

  e2e_step "\"$title\" maximised $how stays so while \"$modal\" blocks it"
  # shellcheck disable=SC2086
  if [[ $keys == alt+? ]]; then xdotool key $keys; else e2e_menu $keys; fi
  e2e_wait_window "$modal"
  e2e_wait_active "$modal"
  e2e_quiet_period "the blocking"
  expect_kept "$w" "$title" "$how" "$maxed" "under \"$modal\""

  e2e_step "while blocked, \"$title\" is not restored by a double click on its title bar nor by a request"
  e2e_geometry "$w"
  xdotool mousemove $((E2E_FX + 60)) $((E2E_FY + 8)) click --repeat 2 --delay 80 1
  e2e_quiet_period "the double click"
  wmctrl -i -r "$w" -b remove,maximized_vert,maximized_horz
  e2e_quiet_period "the request"
  e2e_within "$E2E_LIMIT" maximised_as "$w" "$how" || e2e_fail "\"$title\" is no longer maximised $how"
  e2e_within "$E2E_LIMIT" e2e_frame_is "$w" "$maxed" || e2e_fail "the frame of \"$title\" is now $E2E_TEXT, not $maxed"
  e2e_wait_active "$modal"

  e2e_step "\"$modal\" closed, \"$title\" is active and still maximised $how"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$modal\"" e2e_no_client "$modal"
  e2e_wait_active "$title"
  e2e_quiet_period "the unblocking"
  expect_kept "$w" "$title" "$how" "$maxed" "once \"$modal\" closed"

  e2e_step "\"$title\" restored comes back to $normal"
  wmctrl -i -r "$w" -b remove,maximized_vert,maximized_horz
  e2e_wait_until "\"$title\" restored" maximised_as "$w" none
  e2e_within "$E2E_LIMIT" e2e_frame_is "$w" "$normal" || e2e_fail "\"$title\" restored has the frame $E2E_TEXT, not $normal"
}

# reopened HOW: the lookup window, closed maximised as HOW says,
# reopens so, and restored it comes back to its place and size.
reopened() {
  local how=$1 normal maxed
  e2e_frame "$lookup_w"
  normal=$E2E_TEXT
  e2e_step "\"$lookup\" closed maximised $how reopens so"
  wmctrl -i -r "$lookup_w" -b "add,$(maximise_request "$how")"
  e2e_wait_until "\"$lookup\" maximised $how" maximised_as "$lookup_w" "$how"
  e2e_quiet_period "the maximising"
  e2e_frame "$lookup_w"
  maxed=$E2E_TEXT
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$lookup\"" e2e_no_client "$lookup"
  e2e_wait_active "Menu Principal"
  open_lookup
  e2e_within "$E2E_LIMIT" maximised_as "$lookup_w" "$how" ||
    e2e_fail "\"$lookup\" reopened is not maximised $how: $(e2e_net_wm_state "$lookup_w")"
  e2e_within "$E2E_LIMIT" e2e_frame_is "$lookup_w" "$maxed" || e2e_fail "\"$lookup\" reopened has the frame $E2E_TEXT, not $maxed"
  wmctrl -i -r "$lookup_w" -b remove,maximized_vert,maximized_horz
  e2e_wait_until "\"$lookup\" restored" maximised_as "$lookup_w" none
  e2e_within "$E2E_LIMIT" e2e_frame_is "$lookup_w" "$normal" ||
    e2e_fail "\"$lookup\" restored has the frame $E2E_TEXT, not $normal"
}

open_lookup() {
  e2e_menu alt+p Right Right Down Return
  e2e_wait_window "$lookup"
  lookup_w=$E2E_WIN
  e2e_wait_active "$lookup"
}

e2e_begin
e2e_start

for how in full vertical; do
  check "$E2E_MAIN" "Menu Principal" "$how" "alt+p Return" "Cadastro de Produtos"
done

open_lookup
for how in full vertical; do
  check "$lookup_w" "$lookup" "$how" "alt+m" "$update"
done
for how in full vertical; do
  reopened "$how"
done
xdotool key alt+F4
e2e_wait_until "the closing of \"$lookup\"" e2e_no_client "$lookup"

e2e_end_usable
e2e_end
