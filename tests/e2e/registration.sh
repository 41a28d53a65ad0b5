#!/usr/bin/env bash
# The registration windows from the keyboard: each opens with the caret in the
# name field; what is typed into the ten fields reads back as typed (the masked
# fields fill their patterns); "Limpar" clears every field and puts the caret in
# the name field again, and so does each new opening.
source "$(dirname "$0")/lib.sh" "$@"

# Menu keys | title | the tenth field: "plain" (Cargo) or "phone" (business
# telephone). "Clientes" has no access key: it is reached from "Produtos".
windows=(
  "alt+f Return|Cadastro de Funcionários|plain"
  "alt+p Right Right Return|Cadastro de Clientes|phone"
)

# The fields in the Tab order from the name field, which the code field is not
# in: what is typed into each | what it then shows | what it shows cleared. The
# tenth field is the last line.
fields=(
  "João Ávila|João Ávila|"
  "25121990|25/12/1990|__/__/____"
  "1234567|1.234.567|_.___.___"
  "12345678901|123 456 789 01|___ ___ ___ __"
  "Rua das Acácias, 10|Rua das Acácias, 10|"
  "Centro|Centro|"
  "São Paulo|São Paulo|"
  "1195551234|(119) 555 - 1234|(___) ___ - ____"
)
tenth_plain="Vendedor|Vendedor|"
tenth_phone="1132221100|(113) 222 - 1100|(___) ___ - ____"

open_window() {
  # shellcheck disable=SC2086
  e2e_menu $1
  e2e_wait_window "$2"
  e2e_wait_active "$2"
}

close_window() {
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$1\"" e2e_no_client "$1"
  e2e_wait_active "Menu Principal"
}

e2e_begin
e2e_bind_letters "ãáç"
e2e_start

for window in "${windows[@]}"; do
  IFS='|' read -r keys title tenth <<<"$window"
  rows=("${fields[@]}")
  if [ "$tenth" = plain ]; then rows+=("$tenth_plain"); else rows+=("$tenth_phone"); fi
  typed=() shown=() cleared=()
  for row in "${rows[@]}"; do
    IFS='|' read -r t s c <<<"$row"
    typed+=("$t") shown+=("$s") cleared+=("$c")
  done

  e2e_step "\"$title\" opens with the caret in the name field: the name typed at once is the field before the date"
  open_window "$keys" "$title"
  xdotool type "${typed[0]}"
  xdotool key Tab
  e2e_expect_field "__/__/____" "the date field, entered with Tab (its whole text highlighted)"
  xdotool type "${typed[1]}"
  xdotool key shift+Tab
  e2e_expect_field "${shown[0]}" "the name field, entered with Shift+Tab"
  xdotool key Tab
  e2e_expect_field "${shown[1]}" "the date field after typing ${typed[1]}"

  e2e_step "the other fields of \"$title\" take what is typed, in the Tab order"
  for t in "${typed[@]:2}"; do
    xdotool key Tab
    xdotool type "$t"
  done
  # Back to the name field, eight fields before the last.
  for _ in 1 2 3 4 5 6 7 8; do xdotool key shift+Tab; done
  e2e_expect_fields "the filled \"$title\"" "${shown[@]}"

  e2e_step "Alt+L (\"Limpar\") clears every field of \"$title\" and puts the caret in the name field"
  xdotool key alt+l
  e2e_expect_fields "\"$title\" after Alt+L" "${cleared[@]}"

  e2e_step "typed into again, closed with Alt+F4 and opened again, \"$title\" is cleared with the caret in the name field"
  xdotool key shift+Tab
  xdotool type "25121990"
  for _ in 1 2 3 4 5 6 7; do xdotool key shift+Tab; done
  xdotool type "Maria"
  close_window "$title"
  open_window "$keys" "$title"
  e2e_expect_fields "\"$title\" opened again" "${cleared[@]}"
  close_window "$title"
done

e2e_step "Alt+S ends the program with exit code 0"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_end
