#!/usr/bin/env bash
# A window that another program destroys or unmaps counts as closed by the user:
# the window it was opened from is usable and active again. The main window so
# lost ends the program with exit code 0.
source "$(dirname "$0")/lib.sh" "$@"

lookup="Consultas de Funcionários"
update="frmAtualizaFuncionario"

open_update() {
  xdotool key alt+m
  e2e_wait_window "$update"
  update_id=$E2E_WIN
  e2e_wait_active "$update"
}

e2e_begin
e2e_start
e2e_menu alt+f Down Return
e2e_wait_window "$lookup"
e2e_wait_active "$lookup"

for how in windowclose windowunmap; do
  e2e_step "\"$update\" taken away by another program (xdotool $how) returns to \"$lookup\""
  open_update
  xdotool "$how" "$update_id"
  e2e_wait_until "the end of \"$update\"" e2e_no_client "$update"
  e2e_wait_active "$lookup"
  e2e_step "after xdotool $how, \"$lookup\" answers: Alt+M opens \"$update\" again, and Alt+F4 closes it"
  open_update
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$update\"" e2e_no_client "$update"
  e2e_wait_active "$lookup"
done

e2e_step "\"$lookup\" unmapped by another program returns to the main window, whose menu answers"
xdotool windowunmap "$(xdotool search --onlyvisible --name "^$(e2e_regex_escape "$lookup")\$" | head -n 1)"
e2e_wait_until "the end of \"$lookup\"" e2e_no_client "$lookup"
e2e_wait_active "Menu Principal"
e2e_menu alt+p Return
e2e_wait_window "Cadastro de Produtos"
e2e_wait_active "Cadastro de Produtos"

e2e_step "the main window destroyed by another program while a modal window is open ends the program with exit code 0"
xdotool windowclose "$E2E_MAIN"
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_step "the main window destroyed while no modal window is open ends it the same way"
e2e_start
xdotool windowclose "$E2E_MAIN"
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
