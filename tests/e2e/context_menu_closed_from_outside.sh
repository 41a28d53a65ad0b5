#!/usr/bin/env bash
# A field's context menu goes with its window: the window closed from outside
# while the menu is open (by the window manager, at another program's request,
# or destroyed by another program) takes the menu along, for a plain field and
# for a masked one, and the program answers as before.
source "$(dirname "$0")/lib.sh" "$@"

title="Cadastro de Clientes"

# menu_on X Y: opens the context menu of the field at that point of the
# window's client area (the field is focused by the press first).
menu_on() {
  e2e_geometry "$E2E_WIN"
  xdotool mousemove "$((E2E_X + $1))" "$((E2E_Y + $2))" click 1
  xdotool click 3
  e2e_wait_until "the field's context menu" e2e_dropdown
}

e2e_begin
e2e_start

# The fields stand in the panel at (8, 8): "Nome do Cliente:" at (128, 40),
# "Data de Nascimento:" at (128, 72).
for how in "wmctrl -c" "xdotool windowclose"; do
  for field in "plain 160 58" "masked 150 90"; do
    read -r kind x y <<<"$field"
    e2e_step "\"$title\" closed from outside ($how) with the context menu of its $kind field open"
    e2e_menu alt+p Right Right Return
    e2e_wait_window "$title"
    e2e_wait_active "$title"
    menu_on "$x" "$y"
    if [ "$how" = "wmctrl -c" ]; then
      wmctrl -c "$title"
    else
      xdotool windowclose "$E2E_WIN"
    fi
    e2e_wait_until "the end of \"$title\"" e2e_no_client "$title"
    e2e_wait_until "the context menu gone with its window" e2e_not e2e_dropdown
    e2e_wait_active "Menu Principal"
    e2e_expect_running "after the window went"
  done
done

e2e_step "the program still answers: \"$title\" opens again, its field takes a name, its menu opens and closes"
e2e_menu alt+p Right Right Return
e2e_wait_window "$title"
e2e_wait_active "$title"
menu_on 160 58
xdotool key Escape
e2e_wait_until "the context menu closed by Escape" e2e_not e2e_dropdown
xdotool key ctrl+a
xdotool type "Maria"
xdotool key ctrl+a
e2e_copy_field
e2e_expect "$E2E_TEXT" "Maria" "the name typed after the menus"
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"

e2e_step "\"&Sair\" ends the program with exit code 0"
e2e_wait_active "Menu Principal"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
