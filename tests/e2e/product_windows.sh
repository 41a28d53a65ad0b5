#!/usr/bin/env bash
# Each command of the "Produtos" menu opens its window; while it is open the main
# window takes no input, and Alt+F4 returns to the main window.
source "$(dirname "$0")/lib.sh" "$@"

# Keys pressed in the "Produtos" drop-down, whose first command is highlighted
# when it opens (the separators are skipped) | the window the command opens |
# where its frame is | its client area's size (fixed border) or its outer size
# (resizable border).
commands=(
  "Return|Cadastro de Produtos|244,156|client 472x289"
  "Down Return|Consulta de Produtos|250,183|client 431x250"
  "Down Down Return|Alteração de Preço de Produtos|259,173|client 386x203"
  "Down Down Down Return|Impressão de Relatório p/ Funcionário|306,209|outer 282x128"
  "Down Down Down Down Return|Relatorio de Compra|285,208|outer 324x148"
)
# The "Sair" entry of the menu bar, in the main window's client area.
sair=(200 9)

placed_as() {
  e2e_geometry "$window"
  case $2 in
    client*) [ "$E2E_FX,$E2E_FY ${E2E_W}x$E2E_H" = "$1 ${2#client }" ] ;;
    outer*) [ "$E2E_FX,$E2E_FY ${E2E_FW}x$E2E_FH" = "$1 ${2#outer }" ] ;;
  esac
}

e2e_begin
e2e_start

for command in "${commands[@]}"; do
  IFS='|' read -r keys title place size <<<"$command"

  e2e_step "Alt+P, $keys opens \"$title\""
  # shellcheck disable=SC2086
  e2e_menu alt+p $keys
  e2e_wait_window "$title"
  window=$E2E_WIN
  e2e_wait_active "$title"
  e2e_expect "$(e2e_list_viewable | cut -f2 | sort | paste -sd '|')" \
    "$(printf '%s\n' "Menu Principal" "$title" | sort | paste -sd '|')" "the program's windows on screen"

  e2e_step "\"$title\" has its frame at $place and its $size"
  e2e_within "$E2E_LIMIT" placed_as "$place" "$size" ||
    e2e_fail "the frame is at $E2E_FX,$E2E_FY, the client area ${E2E_W}x$E2E_H, the outer size ${E2E_FW}x$E2E_FH"

  e2e_step "while \"$title\" is open, the main window takes no input"
  # The window covers the main window's menu bar: it is moved aside first.
  xdotool windowmove "$window" 520 440
  e2e_wait_until "the move of \"$title\"" e2e_frame_at "$window" 520,440
  e2e_click "$E2E_MAIN" "${sair[@]}"
  # Keys typed in a window without controls do nothing: none closes it.
  xdotool key alt+s Escape Return
  e2e_quiet_period "the click on \"Sair\" and the keys"
  e2e_expect_running "after a click on \"Sair\" and Alt+S while \"$title\" was open"
  e2e_expect "$(e2e_active_title)" "$title" "the active window"
  e2e_viewable "$window" || e2e_fail "\"$title\" is no longer on screen"

  e2e_step "Alt+F4 closes \"$title\" and the main window is active again"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
  e2e_wait_active "Menu Principal"
done

e2e_step "with no window open, the same click on \"Sair\" ends the program with exit code 0"
e2e_click "$E2E_MAIN" "${sair[@]}"
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_end
