#!/usr/bin/env bash
# A window that a minimised modal window blocks may get the keyboard from the
# window manager, but it is still blocked: Alt+F4 there does nothing, on the
# main window as on a lookup window under its minimised update window. A click
# into it brings the modal window back.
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

  e2e_step "\"$title\" minimised, the blocked \"$blocked\" takes the keyboard; Alt+F4 there does nothing"
  xdotool windowminimize "$modal"
  e2e_wait_until "the minimising of \"$title\"" minimised
  # openbox gives the keyboard to the window under it; where it does not, the
  # window is activated as from the task bar.
  e2e_within 2 e2e_is_active "$blocked" || xdotool windowactivate "$under"
  e2e_wait_active "$blocked"
  xdotool key alt+F4
  e2e_quiet_period "Alt+F4"
  e2e_expect_running "after Alt+F4 on the blocked \"$blocked\""
  e2e_viewable "$under" || e2e_fail "\"$blocked\" is gone after Alt+F4"
  minimised || e2e_fail "\"$title\" is no longer minimised: $(e2e_wm_state "$modal")"

  e2e_step "a click into \"$blocked\" brings \"$title\" back; Alt+F4 closes it"
  if [ "$point" = strip ]; then
    e2e_geometry "$E2E_MAIN"
    point="100 $((E2E_H - 9))"
  fi
  # shellcheck disable=SC2086
  e2e_click "$under" $point
  e2e_wait_until "\"$title\" back on screen and active" back
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
  e2e_wait_active "$blocked"
  if [ "$blocked" != "Menu Principal" ]; then
    xdotool key alt+F4
    e2e_wait_until "the closing of \"$blocked\"" e2e_no_client "$blocked"
  fi
done

e2e_end_usable
e2e_end
