#!/usr/bin/env bash
# The road from a lookup window to its update window and back, for customers and
# employees: the lookup window opens cleared with the caret in the code field;
# "Modificar" opens the update window on top, and while it is open neither the
# lookup window nor the main window responds; closing it returns to the lookup
# window as it was left, and the update window keeps what was typed into it.
source "$(dirname "$0")/lib.sh" "$@"

# Menu keys | lookup window | update window | where the update window's frame
# first stands ("at X,Y", or "centred" on the screen) | the key that presses the focused
# "Modificar" | the kind of person. "Clientes" has no access key.
sides=(
  "alt+p Right Right Down Return|Consultas de Cadastro de Clientes|Atualizaçao do Cadastro de Clientes|at 150,125|space|customer"
  "alt+f Down Return|Consultas de Funcionários|frmAtualizaFuncionario|centred|Return|employee"
)
# What the ten fields of a cleared lookup window show, in the Tab order from the
# code field, for each kind of person (the tenth field: job title or business
# telephone).
cleared_common=("" "" "__/__/____" "_.___.___" "___ ___ ___ __" "" "" "" "(___) ___ - ____")
declare -A cleared_tenth=([customer]="(___) ___ - ____" [employee]="")

# Points in the lookup windows' client areas (both lay out their panel and
# buttons alike): the code, name and city fields, and the "Limpar" and
# "Modificar" buttons.
code_field=(156 26)
name_field=(156 58)
city_field=(468 90)
limpar=(226 204)
modificar=(503 204)
# The "Sair" entry of the main window's menu bar.
sair=(200 9)

code="4711"
name="Mário Ávila"

# move_to WINDOW X Y: moves the window's frame there and waits until it stands
# there. (A window that the program centres is put right once it is framed: it
# is moved only after that.)
move_to() {
  xdotool windowmove "$1" "$2" "$3"
  e2e_wait_until "the move of $(e2e_title "$1") to $2,$3" e2e_frame_at "$1" "$2,$3"
}

# The focus is in the code field, which holds CODE: two fields after it comes
# the date field (the name field lies between). Leaves the code highlighted.
expect_code_focused() {
  xdotool key Tab Tab
  e2e_expect_field "__/__/____" "two fields after the focused one (the date, if the focus was in the code field)"
  xdotool key shift+Tab shift+Tab
  e2e_expect_field "$1" "the code field"
}

# Whether the update window stands where the program first puts it.
at_first_place() {
  e2e_geometry "$update_window"
  if [ "$first" = centred ]; then
    [ "$E2E_FX,$E2E_FY" = "$(((${screen%x*} - E2E_FW) / 2)),$(((${screen#*x} - E2E_FH) / 2))" ]
  else
    [ "at $E2E_FX,$E2E_FY" = "$first" ]
  fi
}

field_is() {
  e2e_copy_field
  echo "   the field reads \"$E2E_TEXT\""
  [ "$E2E_TEXT" = "$1" ]
}

the_update_window_alone_responds() {
  e2e_running && e2e_is_active "$update" && ! e2e_dropdown >/dev/null &&
    e2e_viewable "$E2E_MAIN" && e2e_viewable "$lookup_window"
}

e2e_begin
e2e_bind_letters "áã"
e2e_start
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
# The windows are moved apart, so that a click can reach each of them.
move_to "$E2E_MAIN" 0 0
main_bottom=$((E2E_FY + E2E_FH))

for side in "${sides[@]}"; do
  IFS='|' read -r keys lookup update first press kind <<<"$side"

  e2e_step "\"$lookup\" opens cleared, with the caret in the code field"
  # shellcheck disable=SC2086
  e2e_menu $keys
  e2e_wait_window "$lookup"
  lookup_window=$E2E_WIN
  e2e_wait_active "$lookup"
  e2e_expect_fields "\"$lookup\" as opened" "${cleared_common[@]}" "${cleared_tenth[$kind]}"
  move_to "$lookup_window" 0 $((main_bottom + 10))
  lookup_bottom=$((E2E_FY + E2E_FH))
  # From the tenth field past the four buttons back to the code field.
  xdotool key Tab Tab Tab Tab Tab
  xdotool type "$code"
  expect_code_focused "$code"

  if [ "$kind" = employee ]; then
    e2e_step "Alt+L presses \"Localizar\", which changes nothing"
    xdotool key alt+l
    expect_code_focused "$code"

    e2e_step "clicks on the name and city fields of \"$lookup\" leave the focus in the code field"
    e2e_click "$lookup_window" "${name_field[@]}"
    e2e_click "$lookup_window" "${city_field[@]}"
    expect_code_focused "$code"
  fi

  e2e_step "Alt+M opens \"$update\" on top, with \"emNome\" highlighted in its name field"
  xdotool key alt+m
  e2e_wait_window "$update"
  update_window=$E2E_WIN
  e2e_wait_active "$update"
  e2e_expect_field "emNome" "the name field of \"$update\" at its first showing"
  e2e_wait_until "\"$update\" $first" at_first_place
  move_to "$update_window" 0 $((lookup_bottom + 10))

  e2e_step "while \"$update\" is open, clicks and keys on \"$lookup\" and \"Menu Principal\" change nothing"
  e2e_click "$lookup_window" "${limpar[@]}"
  e2e_click "$lookup_window" "${code_field[@]}"
  e2e_click "$E2E_MAIN" "${sair[@]}"
  # The window manager may pass the activation to a clicked window for a moment;
  # the program then gives it back to the update window.
  e2e_wait_active "$update"
  # Keys that the main window ("Funcionários", "Sair") or the lookup window
  # ("Fechar", "Modificar", "Localizar") would act upon.
  xdotool key alt+f alt+s alt+m alt+l
  e2e_quiet_period "the clicks and keys"
  the_update_window_alone_responds ||
    e2e_fail "the program is running: $(e2e_running && echo yes || echo no); active: \"$(e2e_active_title)\"; a drop-down menu open: $(e2e_dropdown >/dev/null && echo yes || echo no); on screen: $(e2e_list_viewable | cut -f2 | paste -sd '|')"

  e2e_step "the keys, no mnemonics of \"$update\", left its name field as it was"
  # Out of the field and back highlights its whole text.
  xdotool key Tab shift+Tab
  e2e_fault_check "Alt with a letter that is no button's mnemonic types the letter into a plain field" \
    field_is "emNome"

  e2e_step "a name typed into \"$update\" replaces its highlighted text; Alt+F4 returns to \"$lookup\" as it was left"
  xdotool type "$name"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$update\"" e2e_no_client "$update"
  e2e_wait_active "$lookup"
  # Alt+M pressed "Modificar" without moving the focus.
  expect_code_focused "$code"

  e2e_step "a click on \"Modificar\" opens \"$update\" again, with the typed name"
  e2e_click "$lookup_window" "${modificar[@]}"
  e2e_wait_window "$update"
  e2e_wait_active "$update"
  # The focus is still in the name field: out of it and back highlights it.
  xdotool key Tab shift+Tab
  e2e_expect_field "$name" "the name field of \"$update\" at its second showing"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$update\"" e2e_no_client "$update"
  e2e_wait_active "$lookup"

  e2e_step "the focus is back on \"Modificar\": $press presses it"
  xdotool key "$press"
  e2e_wait_window "$update"
  e2e_wait_active "$update"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$update\"" e2e_no_client "$update"
  e2e_wait_active "$lookup"
  # "Modificar" is the last control of the Tab order: Tab goes round to the code.
  xdotool key Tab
  e2e_expect_field "$code" "the code field, after Tab from \"Modificar\""

  e2e_step "Alt+F4 closes \"$lookup\" and the main window is active again"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$lookup\"" e2e_no_client "$lookup"
  e2e_wait_active "Menu Principal"
done

e2e_step "Alt+S ends the program with exit code 0"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_end
