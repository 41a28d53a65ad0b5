#!/usr/bin/env bash
# The commands of the "Funcionários" and "Clientes" menus open their windows, and
# closing each returns to the main window.
source "$(dirname "$0")/lib.sh" "$@"

# "Clientes" has no access key: it is reached from "Funcionários" with Right.
commands=(
  "alt+f Return|Cadastro de Funcionários"
  "alt+f Down Return|Consultas de Funcionários"
  "alt+f Right Return|Cadastro de Clientes"
  "alt+f Right Down Return|Consultas de Cadastro de Clientes"
)

e2e_begin
e2e_start

for command in "${commands[@]}"; do
  IFS='|' read -r keys title <<<"$command"

  e2e_step "$keys opens \"$title\""
  # shellcheck disable=SC2086
  e2e_menu $keys
  e2e_wait_window "$title"
  e2e_wait_active "$title"

  e2e_step "Alt+F4 closes \"$title\" and the main window is active again"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
  e2e_wait_active "Menu Principal"
done

e2e_end
