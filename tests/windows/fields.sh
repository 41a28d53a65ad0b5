#!/usr/bin/env bash
# A registration window's masked fields under Wine, on the typical road: the
# caret waits in the name field, Tab enters the date field with its whole text
# highlighted, «25121990» fills it as «25/12/1990», "&Adicionar" does nothing,
# the close box returns to the main window. The date separator is the one of
# Windows' regional settings (Wine's registry), read at start-up. (A change
# while the program runs cannot be seen under Wine, which reads the regional
# settings once per process.)
# The fields are read back through the clipboard, which Wine shares with X.
source "$(dirname "$0")/lib.sh" "$@"

intl='HKCU\Control Panel\International'
short_date() {
  wine reg add "$intl" /v sShortDate /d "$1" /f >/dev/null 2>&1 || e2e_fail "the registry took no sShortDate"
}
# The prefix is shared: its regional settings are put back at the end.
win_fields_cleanup() {
  short_date "M/d/yyyy"
  win_cleanup
}

open_registration() {
  e2e_menu alt+f Return
  e2e_wait_window "Cadastro de Funcionários"
  registration=$E2E_WIN
  e2e_wait_active "Cadastro de Funcionários"
}

win_begin
trap win_fields_cleanup EXIT
e2e_bind_letters "ãáç"
short_date "M/d/yyyy"
win_start

e2e_step "Cadastrar opens \"Cadastro de Funcionários\" with the caret in the name field"
open_registration
xdotool type "João Ávila"
xdotool key Tab
e2e_expect_field "__/__/____" "the date field, entered with Tab (its whole text highlighted)"

e2e_step "«25121990» fills the date field as «25/12/1990»; a letter is refused"
xdotool type "25121990"
xdotool key Home
xdotool type "x"
xdotool key shift+Tab
e2e_expect_field "João Ávila" "the name field"
xdotool key Tab
e2e_expect_field "25/12/1990" "the date field"

e2e_step "\"&Adicionar\" does nothing; the close box returns to the main window"
xdotool key alt+a
e2e_quiet_period "Alt+A"
e2e_expect "$(e2e_active_title)" "Cadastro de Funcionários" "the active window after Alt+A"
e2e_click_close_box "$registration"
e2e_wait_until "the closing of \"Cadastro de Funcionários\"" e2e_no_client "Cadastro de Funcionários"
e2e_wait_active "Menu Principal"
xdotool key alt+s
e2e_wait_exit

e2e_step "with the regional short date \"dd-MM-yyyy\", the date field shows «__-__-____» and «-» moves on"
short_date "dd-MM-yyyy"
win_start
open_registration
xdotool key Tab
e2e_expect_field "__-__-____" "the cleared date field"
xdotool type "5-3-"
xdotool key Home
e2e_expect_field_from_home() { xdotool key shift+End; e2e_expect_field "$@"; }
e2e_expect_field_from_home "5_-3_-____" "the date field after «5-3-»"
xdotool key shift+Tab Tab
xdotool type "25121990"
xdotool key shift+Tab Tab
e2e_expect_field "25-12-1990" "the date field after «25121990»"

xdotool key alt+F4
e2e_wait_until "the closing of \"Cadastro de Funcionários\"" e2e_no_client "Cadastro de Funcionários"
e2e_wait_active "Menu Principal"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
