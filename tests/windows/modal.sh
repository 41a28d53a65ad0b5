#!/usr/bin/env bash
# Modal windows under Wine: each menu command opens its window modally, owned by
# the task-bar window and with no task-bar button of its own; meanwhile the main
# window is disabled (Windows' own disabling) and ignores the keyboard and the
# mouse; Alt+F4 (Windows' own: the window manager binds no keys here) and the
# close box (the window manager's close request) close the window and the main
# window is usable again. A lookup window opens its update window on top of itself, and is
# disabled while it is open. Alt+F4 on the main window ends the program with
# exit code 0.
source "$(dirname "$0")/lib.sh" "$@"

# Menu keys | the window the command opens | how it is closed.
commands=(
  "alt+p Return|Cadastro de Produtos|alt+F4"
  "alt+p Down Return|Consulta de Produtos|close box"
  "alt+p Down Down Return|Alteração de Preço de Produtos|alt+F4"
  "alt+p Down Down Down Return|Impressão de Relatório p/ Funcionário|close box"
  "alt+p Down Down Down Down Return|Relatorio de Compra|alt+F4"
  "alt+f Return|Cadastro de Funcionários|close box"
  "alt+f Down Return|Consultas de Funcionários|alt+F4"
  "alt+p Right Right Return|Cadastro de Clientes|close box"
  "alt+p Right Right Down Return|Consultas de Cadastro de Clientes|alt+F4"
)
# The "Sair" entry of the main window's menu bar, in its client area.
sair=(200 9)

# expect_window TITLE FIELD VALUE: a field of a window as Windows sees it.
expect_window() {
  win_windows
  e2e_expect "$(win_window_field "$1" "$2")" "$3" "$2 of \"$1\" (Windows)"
}

client_at() {
  e2e_geometry "$1"
  [ "$E2E_X,$E2E_Y" = "$2" ]
}

# close_window TITLE HOW WINDOW BACK_TO
close_window() {
  if [ "$2" = "close box" ]; then e2e_click_close_box "$3"; else xdotool key alt+F4; fi
  e2e_wait_until "the closing of \"$1\" with $2" e2e_no_client "$1"
  e2e_wait_active "$4"
}

# openbox takes Alt+F4 itself, and asks Wine to close the window as its close
# box does: here it binds no keys, so that Alt+F4 is Windows' own.
export XSESSION_OPENBOX_CONFIG=$WIN_BUILD/openbox-no-keys.xml
cat >"$XSESSION_OPENBOX_CONFIG" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard></keyboard></openbox_config>
XML
win_begin
win_start

for command in "${commands[@]}"; do
  IFS='|' read -r keys title how <<<"$command"

  e2e_step "$keys opens \"$title\" modally, owned by the task-bar window, with no button of its own"
  # shellcheck disable=SC2086
  e2e_menu $keys
  e2e_wait_window "$title"
  window=$E2E_WIN
  e2e_wait_active "$title"
  expect_window "$title" owner loja
  e2e_expect "$(win_window_field "$title" button)" 0 "the task-bar button of \"$title\""
  e2e_expect "$(win_window_field "Menu Principal" enabled)" 0 "\"Menu Principal\" enabled"

  e2e_step "while \"$title\" is open, the main window ignores the mouse and the keyboard"
  # Moved to the lower right corner, off the main window's menu bar. (Wine's
  # windows have static gravity: the move places the client area.)
  e2e_geometry "$window"
  place="$((1024 - E2E_W - 2)),$((768 - E2E_H - 2))"
  xdotool windowmove "$window" "${place%,*}" "${place#*,}"
  e2e_wait_until "the move of \"$title\"" client_at "$window" "$place"
  e2e_click "$E2E_MAIN" "${sair[@]}"
  xdotool key alt+s
  e2e_quiet_period "the click on \"Sair\" and Alt+S"
  e2e_expect_running "after a click on \"Sair\" and Alt+S while \"$title\" was open"
  e2e_expect "$(e2e_active_title)" "$title" "the active window"

  e2e_step "$how closes \"$title\"; the main window is enabled and active again"
  close_window "$title" "$how" "$window" "Menu Principal"
  expect_window "Menu Principal" enabled 1
done

# Menu keys | lookup window | update window
for side in "alt+f Down Return|Consultas de Funcionários|frmAtualizaFuncionario" \
            "alt+p Right Right Down Return|Consultas de Cadastro de Clientes|Atualizaçao do Cadastro de Clientes"; do
  IFS='|' read -r keys lookup update <<<"$side"
  e2e_step "\"Modificar\" (Alt+M) in \"$lookup\" opens \"$update\" on top of it"
  # shellcheck disable=SC2086
  e2e_menu $keys
  e2e_wait_window "$lookup"
  lookup_window=$E2E_WIN
  e2e_wait_active "$lookup"
  xdotool key alt+m
  e2e_wait_window "$update"
  update_window=$E2E_WIN
  e2e_wait_active "$update"
  expect_window "$lookup" enabled 0
  e2e_expect "$(win_window_field "Menu Principal" enabled)" 0 "\"Menu Principal\" enabled"
  e2e_expect "$(win_window_field "$update" owner)" loja "the owner of \"$update\""

  e2e_step "closing \"$update\" returns to \"$lookup\", then to the main window"
  close_window "$update" "close box" "$update_window" "$lookup"
  expect_window "$lookup" enabled 1
  close_window "$lookup" alt+F4 "$lookup_window" "Menu Principal"
done

e2e_step "Alt+F4 on the main window ends the program with exit code 0"
xdotool key alt+F4
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
