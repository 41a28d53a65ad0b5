#!/usr/bin/env bash
# Start-up under Wine: "Menu Principal" is the only window on screen, at its
# designed place; the program has one task-bar button, that of the task-bar
# window titled with the application title (from the program file's name:
# loja.exe gives "loja", SHOP.EXE "Shop", my.App.exe "my"), which owns every
# window; the windows are drawn in the same font as on Linux; "&Sair" ends the
# program with exit code 0.
source "$(dirname "$0")/lib.sh" "$@"
root=$(cd "$(dirname "$0")/../.." && pwd)

# The program's X windows that a task bar lists: managed, and not marked to be
# left off it.
x_taskbar_titles() {
  local w
  for w in $(e2e_clients); do
    e2e_net_wm_state "$w" | grep -q _NET_WM_STATE_SKIP_TASKBAR || e2e_title "$w"
  done
}

x_transient_for() {
  xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p'
}

# expect_one_button TITLE: Windows gives the program one task-bar button, that
# of the window titled TITLE, and so does the X side (EWMH) that Wine writes.
expect_one_button() {
  e2e_expect "$(win_buttons "${2:-loja.exe}" | paste -sd '|')" "$1" "the windows with a task-bar button (Windows)"
  e2e_expect "$(x_taskbar_titles | paste -sd '|')" "$1" "the windows that a task bar lists (X)"
}

# The task-bar window's X window.
task_window() {
  local w
  for w in $(e2e_clients); do
    if ! e2e_net_wm_state "$w" | grep -q _NET_WM_STATE_SKIP_TASKBAR; then echo "$w"; return 0; fi
  done
  return 1
}

win_begin
win_start
read -r sizeframe < <(win_tool metrics | sed -n 's/^sizeframe=//p')

e2e_step "right after start-up \"Menu Principal\" is the only window on screen, at its designed place"
win_windows
e2e_expect "$(awk -F'\t' '$2 == "visible=1" { print substr($1, 7) }' <<<"$WIN_LIST" | sort | paste -sd '|')" \
  "Menu Principal|loja" "the program's visible windows (Windows)"
e2e_expect "$(win_window_field loja window | sed 's/.*,//')" 0x0 "the size of the task-bar window"
# Designed at 273,238. The toolkit places a window so that the part of its frame
# that Windows 10 and later draw is there: it leaves out the width of a
# resizable frame's border on the left, which those systems draw invisible
# (Wine draws none).
e2e_expect "$(win_window_field "Menu Principal" window | cut -d, -f1,2)" "$((273 - sizeframe)),238" \
  "the place of \"Menu Principal\" (Windows)"
e2e_expect "$(win_window_field "Menu Principal" client | cut -d, -f3 | cut -dx -f1)" 334 \
  "the width of the client area of \"Menu Principal\""
e2e_expect "$(e2e_list_viewable | cut -f2 | sort | paste -sd '|')" "Menu Principal|loja" \
  "the program's windows on the X display"

e2e_step "one task-bar button, titled with the application title; the task-bar window owns the main window"
expect_one_button loja
task=$(task_window)
e2e_expect "$(win_window_field "Menu Principal" owner)" loja "the owner of \"Menu Principal\""
e2e_expect "$(x_transient_for "$E2E_MAIN")" "$(printf '0x%x' "$task")" "WM_TRANSIENT_FOR of \"Menu Principal\""

e2e_step "a registration window opened from the menu is owned by the task-bar window too: still one button"
e2e_menu alt+f Return
e2e_wait_window "Cadastro de Funcionários"
registration=$E2E_WIN
e2e_wait_active "Cadastro de Funcionários"
expect_one_button loja
win_windows
e2e_expect "$(win_window_field "Cadastro de Funcionários" owner)" loja "the owner of \"Cadastro de Funcionários\""
e2e_expect "$(x_transient_for "$registration")" "$(printf '0x%x' "$task")" \
  "WM_TRANSIENT_FOR of \"Cadastro de Funcionários\""

e2e_step "\"Cadastro de Funcionários\" is drawn in the same font as on Linux (its text and lines, pixel for pixel)"
# The client area, beside that of the Linux program's screenshot: the styles'
# colours differ, the dark pixels (text, lines, marks) must not. The name field,
# where the caret blinks, is left out.
e2e_geometry "$registration"
import -window root -crop "${E2E_W}x${E2E_H}+${E2E_X}+${E2E_Y}" "$E2E_OUT/$E2E_NAME-registration.png"
masks=()
for shot in "$E2E_OUT/$E2E_NAME-registration.png" "$root/docs/screenshots/frmCadastroFuncionario.png"; do
  crop="${E2E_W}x${E2E_H}+0+0"
  [ "$shot" = "$E2E_OUT/$E2E_NAME-registration.png" ] || crop="${E2E_W}x${E2E_H}+1+20"
  convert "$shot" +repage -crop "$crop" +repage -colorspace gray -threshold 35% \
    -fill white -draw "rectangle 130,40 320,75" "$shot.mask.png"
  masks+=("$shot.mask.png")
done
differing=$(compare -metric AE "${masks[@]}" null: 2>&1) || true
rm -f "${masks[@]}"
e2e_expect "$differing" 0 "dark pixels that differ from the Linux program's"
rm -f "$E2E_OUT/$E2E_NAME-registration.png"

e2e_step "the close box closes it; \"&Sair\" ends the program with exit code 0"
e2e_click_close_box "$registration"
e2e_wait_until "the closing of \"Cadastro de Funcionários\"" e2e_no_client "Cadastro de Funcionários"
e2e_wait_active "Menu Principal"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

for file in SHOP.EXE my.App.exe; do
  e2e_step "started as $file, the program is titled after it"
  title=${file%%.*}
  title=${title:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${title:1}")
  cp "$WIN_APP/loja.exe" "$WIN_APP/$file"
  WIN_TEMP_FILES+=("$WIN_APP/$file")
  win_start "$WIN_APP/$file"
  expect_one_button "$title" "$file"
  xdotool key alt+s
  e2e_wait_exit
  rm -f "$WIN_APP/$file"
  e2e_expect "$E2E_EXIT" 0 "the exit code of $file"
done
e2e_end
