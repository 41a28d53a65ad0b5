#!/usr/bin/env bash
# With a Russian keyboard layout active and an English one second, the
# buttons' access keys are matched as the toolkit matches shortcuts, through
# the other layout's Latin letters: Alt and the key of "L" (which types "д")
# presses "&Limpar", and so does that key alone while a button has the focus.
# The keys are pressed by their codes, as the keyboard sends them.
source "$(dirname "$0")/lib.sh" "$@"

NEIGHBOUR=(/usr/bin/python3 "$(dirname "$0")/neighbour.py")
title="Cadastro de Funcionários"
# Key codes of the X server's keyboard (evdev): the key of "L", the left Alt.
key_l=46
key_alt=64

e2e_begin
e2e_start
e2e_menu alt+f Return
e2e_wait_window "$title"
e2e_wait_active "$title"

cases=(
  "Alt with the key of L|:|$key_l $key_alt"
  "the key of L alone, on the button \"Fechar\"|xdotool key shift+Tab|$key_l"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r what before keys <<<"$entry"
  e2e_step "Russian layout first: $what presses \"Limpar\", which clears the name field"
  xdotool type "abc"
  $before
  setxkbmap -layout ru,us || e2e_fail "the Russian layout was not taken"
  "${NEIGHBOUR[@]}" key $keys >/dev/null
  setxkbmap -layout us
  # "Limpar" leaves the caret in the name field, empty.
  e2e_expect_field "" "the name field after $what"
done

e2e_step "the window still answers: Alt+F4, then Alt+S ends the program with exit code 0"
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
