#!/usr/bin/env bash
# Which windows can be resized by their frame and which can be maximised.
source "$(dirname "$0")/lib.sh" "$@"

# Keys in the "Produtos" drop-down | title | frame: fixed or resizable |
# maximise: yes or no
windows=(
  "Return|Cadastro de Produtos|fixed|no"
  "Down Return|Consulta de Produtos|fixed|yes"
  "Down Down Return|Alteração de Preço de Produtos|fixed|no"
  "Down Down Down Return|Impressão de Relatório p/ Funcionário|resizable|yes"
  "Down Down Down Down Return|Relatorio de Compra|resizable|yes"
)

size_is() { e2e_geometry "$window"; [ "${E2E_W}x$E2E_H" = "$1" ]; }
size_above() { e2e_geometry "$window"; ((E2E_W > ${1%x*} && E2E_H > ${1#*x})); }
maximised() {
  local state
  state=$(e2e_net_wm_state "$window")
  [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
# Presses the frame's bottom-right corner and moves it by 60 x 40 pixels; the
# button is released by the caller once the window manager has followed.
drag_corner() {
  e2e_geometry "$window"
  local x=$((E2E_FX + E2E_FW - 1)) y=$((E2E_FY + E2E_FH - 1))
  xdotool mousemove "$x" "$y" mousedown 1
  xdotool mousemove $((x + 30)) $((y + 20))
  xdotool mousemove $((x + 60)) $((y + 40))
}

# check_sizing TITLE FRAME MAXIMISE: checks the window $window, then leaves it
# maximised when it can be.
check_sizing() {
  local title=$1 frame=$2 maximise=$3 size actions
  e2e_geometry "$window"
  size="${E2E_W}x$E2E_H"

  if [ "$frame" = fixed ]; then
    local place="$E2E_FX,$E2E_FY"
    e2e_step "a drag on the frame of \"$title\" leaves it $size at $place"
    drag_corner
    e2e_quiet_period "the drag"
    xdotool mouseup 1
    e2e_within "$E2E_LIMIT" size_is "$size" || e2e_fail "the window is now ${E2E_W}x$E2E_H"
    e2e_quiet_period "any late move"
    e2e_frame_at "$window" "$place" || e2e_fail "the frame is now at $E2E_FX,$E2E_FY"
  else
    e2e_step "a drag on the frame of \"$title\" makes it larger than $size"
    drag_corner
    e2e_wait_until "a larger window during the drag" size_above "$size"
    xdotool mouseup 1
    e2e_geometry "$window"
    size="${E2E_W}x$E2E_H"
  fi

  actions=$(e2e_allowed_actions "$window")
  if [ "$maximise" = yes ]; then
    e2e_step "\"$title\" can be maximised"
    [[ $actions == *_NET_WM_ACTION_MAXIMIZE_HORZ*_NET_WM_ACTION_MAXIMIZE_VERT* ]] ||
      e2e_fail "the window manager may not maximise it: $actions"
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    e2e_wait_until "the maximised state" maximised
    e2e_wait_until "a maximised window larger than $size" size_above "$size"
  else
    e2e_step "\"$title\" cannot be maximised"
    [[ $actions != *_NET_WM_ACTION_MAXIMIZE* ]] || e2e_fail "the window manager may maximise it: $actions"
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    e2e_quiet_period "the request to maximise"
    size_is "$size" || e2e_fail "the window is now ${E2E_W}x$E2E_H"
    ! maximised || e2e_fail "the window is maximised: $(e2e_net_wm_state "$window")"
  fi
}

e2e_begin
e2e_start

window=$E2E_MAIN
e2e_geometry "$window"
main_size="${E2E_W}x$E2E_H"
check_sizing "Menu Principal" fixed yes
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
e2e_wait_until "the main window back at $main_size" size_is "$main_size"

for entry in "${windows[@]}"; do
  IFS='|' read -r keys title frame maximise <<<"$entry"
  # shellcheck disable=SC2086
  e2e_menu alt+p $keys
  e2e_wait_window "$title"
  window=$E2E_WIN
  e2e_wait_active "$title"
  check_sizing "$title" "$frame" "$maximise"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
  e2e_wait_active "Menu Principal"
done

e2e_end
