#!/usr/bin/env bash
# A modal window that is closed while another program is active leaves that
# program active, however the window is closed: destroyed or unmapped by another
# program, or by a close request. The window it was opened from is activated
# again only when the closing window was the active one.
source "$(dirname "$0")/lib.sh" "$@"

title="Cadastro de Produtos"

e2e_begin
e2e_start
xmessage -geometry +620+520 "outro programa" >/dev/null 2>&1 &
E2E_CLIP_PIDS+=($!)
e2e_wait_window xmessage
other=$E2E_WIN

for how in "xdotool windowclose" "xdotool windowunmap" "wmctrl -i -c"; do
  e2e_step "\"$title\" closed by \"$how\" while another program is active"
  xdotool windowactivate "$E2E_MAIN"
  e2e_wait_active "Menu Principal"
  e2e_menu alt+p Return
  e2e_wait_window "$title"
  window=$E2E_WIN
  e2e_wait_active "$title"
  xdotool windowactivate "$other"
  e2e_wait_active xmessage
  $how "$window"
  e2e_wait_until "the end of \"$title\"" e2e_no_client "$title"
  e2e_quiet_period "the closing"
  e2e_expect "$(e2e_active_title)" xmessage "the active window after \"$how\""
  e2e_expect_running "after \"$how\""
done

e2e_step "\"$title\" destroyed by another program while it is active: \"Menu Principal\" is active again"
xdotool windowactivate "$E2E_MAIN"
e2e_wait_active "Menu Principal"
e2e_menu alt+p Return
e2e_wait_window "$title"
window=$E2E_WIN
e2e_wait_active "$title"
xdotool windowclose "$window"
e2e_wait_until "the end of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"

e2e_end_usable
e2e_end
