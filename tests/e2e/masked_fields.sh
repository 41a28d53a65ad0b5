#!/usr/bin/env bash
# The masked fields of "Cadastro de Funcionários" as a person at the keyboard
# sees them: refused characters, literals skipped, paste, cut, Backspace and
# Delete. (The mask rules in detail are tested in process.)
source "$(dirname "$0")/lib.sh" "$@"

title="Cadastro de Funcionários"

# Tab presses from the name field to the field.
declare -A tabs=([date]=1 [RG]=2 [telephone]=7)

# The field | what is done in it after entering it with Tab (its whole text
# highlighted): "type:TEXT", "key:KEY", "paste:TEXT" (the text put into the
# clipboard, then Ctrl+V), "cut:TEXT" (Ctrl+X, which must put TEXT into the
# clipboard) | what the field then shows | what the case is about.
cases=(
  "RG|type:a1.2|1.___.2__|a letter is refused; \".\" moves on to the next group of digits"
  "telephone|type:-|(___) ___ - ____|\"-\" in the empty field is refused"
  "telephone|type:119555-|(119) 555 - ____|\"-\" after the first three digits of the number is refused"
  "telephone|type:119-555-1234|(119) 555 - 1234|\"-\" typed between the groups changes nothing"
  "date|paste:25/12/1990|25/12/1990|a date pasted with its separators"
  "date|paste:25121990|25/12/1990|a date pasted without separators"
  "date|type:25121990 key:shift+Tab key:Tab cut:25/12/1990|__/__/____|Ctrl+X on the highlighted date copies it as shown and blanks it"
  "date|type:25121990 key:BackSpace key:BackSpace key:BackSpace key:BackSpace key:BackSpace|25/1_/____|Backspace blanks the digits before the caret, over the separator"
  "date|type:25121990 key:Home key:BackSpace|25/12/1990|Backspace at the first digit does nothing"
  "date|type:25121990 key:Home key:Delete|_5/12/1990|Delete blanks the highlighted digit"
  "date|type:25121990 key:Home key:Delete type:3|35/12/1990|after Delete the caret stays on the blanked digit"
  "date|type:25121990 key:shift+Tab key:Tab key:Delete|__/__/____|Delete blanks the whole highlighted date"
  "date|type:25121990 key:shift+Tab key:Tab key:BackSpace|__/__/____|Backspace blanks the whole highlighted date"
)

e2e_begin
e2e_start
e2e_menu alt+f Return
e2e_wait_window "$title"
e2e_wait_active "$title"

for case in "${cases[@]}"; do
  IFS='|' read -r field actions shown what <<<"$case"
  e2e_step "$field field: $what"
  # "Limpar" clears the fields and puts the caret in the name field.
  xdotool key alt+l
  for ((i = 0; i < ${tabs[$field]}; i++)); do xdotool key Tab; done
  for action in $actions; do
    case $action in
      type:*) xdotool type "${action#type:}" ;;
      key:*) xdotool key "${action#key:}" ;;
      paste:*)
        e2e_set_clipboard "${action#paste:}"
        xdotool key ctrl+v
        ;;
      cut:*)
        e2e_cut_field
        e2e_expect "$E2E_TEXT" "${action#cut:}" "what Ctrl+X put into the clipboard"
        ;;
    esac
  done
  # Entered again, the field has its whole text highlighted.
  xdotool key shift+Tab Tab
  e2e_expect_field "$shown" "the $field field"
done

xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"

e2e_end
