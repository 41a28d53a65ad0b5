#!/usr/bin/env bash
# A modal window that went down with the main window (the whole program
# minimised) and was closed there reopens as the user left it: normal, unless
# the user had minimised it first.
source "$(dirname "$0")/lib.sh" "$@"

title="Cadastro de Produtos"
state_is() { [ "$(e2e_wm_state "$1")" = "$2" ]; }
shown_as() { e2e_find_client "$title" && state_is "$E2E_WIN" "$1"; }

# close_down_with_main FIRST: opens the window, minimises it first when FIRST
# is "minimised", minimises the main window, closes the window with a close
# request and restores the main window.
close_down_with_main() {
  e2e_menu alt+p Return
  e2e_wait_window "$title"
  window=$E2E_WIN
  e2e_wait_active "$title"
  if [ "$1" = minimised ]; then
    xdotool windowminimize "$window"
    e2e_wait_until "the minimising of \"$title\"" state_is "$window" Iconic
  fi
  xdotool windowminimize "$E2E_MAIN"
  e2e_wait_until "the main window minimised" state_is "$E2E_MAIN" Iconic
  e2e_wait_until "\"$title\" minimised with it" state_is "$window" Iconic
  wmctrl -i -c "$window"
  e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
  # Restored as from the task bar.
  wmctrl -i -a "$E2E_MAIN"
  e2e_wait_until "the main window restored" state_is "$E2E_MAIN" Normal
  e2e_wait_active "Menu Principal"
}

e2e_begin
e2e_start

e2e_step "\"$title\" closed while minimised with the main window reopens normal and active"
close_down_with_main normal
e2e_menu alt+p Return
e2e_wait_until "\"$title\" shown" shown_as Normal
e2e_wait_active "$title"
e2e_viewable "$E2E_WIN" || e2e_fail "\"$title\" is not on screen"
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"

e2e_step "\"$title\" minimised by the user, then with the main window, reopens minimised"
close_down_with_main minimised
e2e_menu alt+p Return
e2e_wait_until "a minimised \"$title\"" shown_as Iconic
# Brought back from minimised, it is closed normal.
wmctrl -i -a "$E2E_WIN"
e2e_wait_until "\"$title\" shown again" shown_as Normal
e2e_wait_active "$title"
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"

e2e_end_usable
e2e_end
