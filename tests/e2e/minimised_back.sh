#!/usr/bin/env bash
# A minimised modal window of the person windows leaves the windows under it on
# screen; a click into the window it blocks brings it back, active, and closing
# it returns to that window.
source "$(dirname "$0")/lib.sh" "$@"

# Menu keys | the window they open | a key pressed there that opens a window on
# top of it, and that window's title (none: the first window is minimised over
# the main window) | a point of the blocked window's client area that holds no
# control ("strip": the main window's empty strip under its menu bar).
cases=(
  "alt+f Return|Cadastro de Funcionários|||strip"
  "alt+p Right Right Down Return|Consultas de Cadastro de Clientes|alt+m|Atualizaçao do Cadastro de Clientes|600 224"
)

minimised() { [ "$(e2e_wm_state "$modal")" = Iconic ]; }
back() { [ "$(e2e_wm_state "$modal")" = Normal ] && e2e_viewable "$modal" && e2e_is_active "$title"; }

e2e_begin
e2e_start

for case in "${cases[@]}"; do
  IFS='|' read -r keys first then_key then_title point <<<"$case"
  e2e_step "$keys opens \"$first\"${then_key:+, where $then_key opens \"$then_title\"}"
  # shellcheck disable=SC2086
  e2e_menu $keys
  e2e_wait_window "$first"
  e2e_wait_active "$first"
  if [ -n "$then_key" ]; then
    blocked=$first
    under=$E2E_WIN
    title=$then_title
    xdotool key "$then_key"
    e2e_wait_window "$title"
    e2e_wait_active "$title"
  else
    blocked="Menu Principal"
    under=$E2E_MAIN
    title=$first
  fi
  modal=$E2E_WIN

  e2e_step "\"$title\" is minimised alone: the windows under it stay on screen"
  xdotool windowminimize "$modal"
  e2e_wait_until "the minimising of \"$title\"" minimised
  e2e_quiet_period "the minimising"
  for w in "$E2E_MAIN" "$under"; do
    if [ "$(e2e_wm_state "$w")" != Normal ] || ! e2e_viewable "$w"; then
      e2e_fail "\"$(e2e_title "$w")\" is in the state $(e2e_wm_state "$w"), $(e2e_viewable "$w" || echo "not ")on screen"
    fi
  done

  e2e_step "a click into \"$blocked\" brings \"$title\" back, active"
  if [ "$point" = strip ]; then
    # The empty strip under the menu bar, at the bottom of the client area.
    e2e_geometry "$E2E_MAIN"
    point="100 $((E2E_H - 9))"
  fi
  # shellcheck disable=SC2086
  e2e_click "$under" $point
  e2e_wait_until "\"$title\" back on screen and active" back

  e2e_step "Alt+F4 closes \"$title\" and \"$blocked\" is active again"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
  e2e_wait_active "$blocked"
  if [ "$blocked" != "Menu Principal" ]; then
    xdotool key alt+F4
    e2e_wait_until "the closing of \"$blocked\"" e2e_no_client "$blocked"
    e2e_wait_active "Menu Principal"
  fi
done

e2e_end
