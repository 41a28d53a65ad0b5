#!/usr/bin/env bash
# Pictures of the main window and "Cadastro de Funcionários" under Wine, with
# their frames, as scripts/screenshots.sh takes them of the Linux program:
#   bash tests/windows/screenshots.sh BUILD OUT_DIR
# (BUILD: the Windows build folder of scripts/windows.sh, with its Wine prefix
# made by prefix.sh.)
out=$(mkdir -p "$2" && cd "$2" && pwd)
source "$(dirname "$0")/lib.sh" "$1"

shot() {
  e2e_geometry "$1"
  import -window root -crop "${E2E_FW}x${E2E_FH}+${E2E_FX}+${E2E_FY}" +repage "$out/$2.png"
  echo "$out/$2.png"
}

win_begin
win_start
# (The caret blinks: each picture is taken once the window is at rest.)
e2e_quiet_period "the first paint"
shot "$E2E_MAIN" windows-frmPrincipal
e2e_menu alt+f Return
e2e_wait_window "Cadastro de Funcionários"
e2e_wait_active "Cadastro de Funcionários"
e2e_quiet_period "the first paint"
shot "$E2E_WIN" windows-frmCadastroFuncionario
xdotool key alt+F4
e2e_wait_active "Menu Principal"
xdotool key alt+s
e2e_wait_exit
e2e_end
