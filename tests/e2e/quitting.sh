#!/usr/bin/env bash
# Every way of ending the program ends it with exit code 0. (A click on "Sair"
# is checked by product_windows.sh.)
source "$(dirname "$0")/lib.sh" "$@"

quit_close_box() { e2e_click_close_box "$E2E_MAIN"; }
quit_close_request() { wmctrl -i -c "$E2E_MAIN"; }
quit_close_request_over_product_window() {
  e2e_menu alt+p Return
  e2e_wait_window "Cadastro de Produtos"
  e2e_wait_active "Cadastro de Produtos"
  wmctrl -i -c "$E2E_MAIN"
}
quit_sigterm() { kill -TERM "$E2E_PID"; }

ways=(
  "Alt+S chooses \"Sair\"|xdotool key alt+s"
  "a click on the main window's close box|quit_close_box"
  "a close request for the main window from the window manager|quit_close_request"
  "Alt+F4 on the main window|xdotool key alt+F4"
  "a close request for the main window while \"Cadastro de Produtos\" is open|quit_close_request_over_product_window"
  "SIGTERM|quit_sigterm"
)

e2e_begin
for way in "${ways[@]}"; do
  IFS='|' read -r what action <<<"$way"
  e2e_step "$what ends the program with exit code 0"
  e2e_start
  $action
  e2e_wait_exit
  e2e_expect "$E2E_EXIT" 0 "the exit code"
done

e2e_end
