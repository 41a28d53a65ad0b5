#!/usr/bin/env bash
# What a screen reader hears, read over AT-SPI as one reads it: each window is
# named by its title, the menu items by their captions without "&", each field by
# the caption of its label as shown, each glyph button by its caption without "&"
# and each picture button by the way its arrow points. A name typed into the
# customer registration window reads back through the field's name, and the
# focus that Tab moves is seen there too.
source "$(dirname "$0")/lib.sh" "$@"

# The accessibility bus of this session, never one that the environment names.
unset AT_SPI_BUS_ADDRESS

E2E_DUMP=

# a11y_dump TITLE: sets E2E_DUMP to the window's accessible tree
# (atspi_dump.py: depth, role, name, focused, text; one object a line).
a11y_dump() {
  E2E_DUMP=$(/usr/bin/python3 "$(dirname "$0")/atspi_dump.py" "$E2E_PID" "$1" 2>/dev/null)
}

a11y_has_window() {
  a11y_dump "$1" && [ -n "$E2E_DUMP" ]
}

# The names of the window's objects of one role, sorted, one a line.
a11y_names() {
  awk -F'\t' -v role="$1" '$2 == role { print $3 }' <<<"$E2E_DUMP" | LC_ALL=C.UTF-8 sort
}

# a11y_text_is TITLE NAME TEXT: whether the object named NAME shows TEXT.
a11y_text_is() {
  a11y_dump "$1" &&
    [ "$(awk -F'\t' -v name="$2" '$2 == "text" && $3 == name { print $5 }' <<<"$E2E_DUMP")" = "$3" ]
}

# a11y_focus_is TITLE NAME: whether the focused field of the window is NAME.
a11y_focus_is() {
  a11y_dump "$1" &&
    [ "$(awk -F'\t' '$2 == "text" && $4 == "focused" { print $3 }' <<<"$E2E_DUMP")" = "$2" ]
}

# expect_names ROLE WHAT NAME...: the window's objects of ROLE are exactly these.
expect_names() {
  local role=$1 what=$2
  shift 2
  e2e_expect "$(a11y_names "$role" | paste -sd '|')" "$(printf '%s\n' "$@" | LC_ALL=C.UTF-8 sort | paste -sd '|')" "$what"
}

open_window() {
  # shellcheck disable=SC2086
  e2e_menu $1
  e2e_wait_window "$2"
  e2e_wait_active "$2"
  e2e_wait_until "\"$2\" in the accessible tree" a11y_has_window "$2"
}

e2e_begin
e2e_step "the accessibility bus starts on the private session bus"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
  e2e_fail "no accessibility bus (at-spi2-core) on the session bus"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start

e2e_step "the main window is named by its title, the menu items by their captions without \"&\""
e2e_wait_until "\"Menu Principal\" in the accessible tree" a11y_has_window "Menu Principal"
e2e_expect "$(awk -F'\t' '$1 == 0 { print $3 }' <<<"$E2E_DUMP")" "Menu Principal" "the main window's name"
expect_names "menu item" "the menu items" "Produtos" "Funcionários" "Clientes" "Sair" \
  "Cadastrar Produtos Novos" "Consultas de Produtos" "Alterar Preço" \
  "Relatório de Preço p/ Funcionario" "Relatório de Preço p/ Compra" \
  "Cadastrar" "Consultar" "Cadastrar" "Consultar"

title="Cadastro de Clientes"
e2e_step "\"$title\": each field is named by its label, each button by its caption without \"&\""
open_window "alt+p Right Right Return" "$title"
e2e_expect "$(awk -F'\t' '$1 == 0 { print $3 }' <<<"$E2E_DUMP")" "$title" "the window's name"
expect_names "text" "the fields' names" \
  "Código do Cliente:" "Nome do Cliente:" "Data de Nascimento:" "Número R.G.:" "Número CPF :" \
  "Endereço Residencial:" "Bairro" "Cidade" "Telefone Residencial:" "Telefone Comercial:"
expect_names "push button" "the buttons' names" "Adicionar" "Limpar" "Fechar"

e2e_step "\"$title\": the caret is in the field named \"Nome do Cliente:\"; what is typed there reads back by that name"
e2e_wait_until "the focus in \"Nome do Cliente:\"" a11y_focus_is "$title" "Nome do Cliente:"
xdotool type "Maria Antunes"
e2e_wait_until "\"Maria Antunes\" in the field \"Nome do Cliente:\"" \
  a11y_text_is "$title" "Nome do Cliente:" "Maria Antunes"

# a11y_text NAME: sets E2E_TEXT to what a screen reader reads of the field
# NAME in the window $title (atspi_text.py read: length=, head=, tail=,
# caret=, selection=, one a line).
a11y_text() {
  E2E_TEXT=$(/usr/bin/python3 "$(dirname "$0")/atspi_text.py" read "$E2E_PID" "$title" "$1" 2>/dev/null)
}

# a11y_says NAME KEY VALUE: whether the field reads so.
a11y_says() {
  a11y_text "$1" && grep -qxF "$2=$3" <<<"$E2E_TEXT"
}

e2e_step "\"$title\": a name of 5,000 characters pasted there is read whole: its length, both ends, the caret"
long=$(/usr/bin/python3 -c '
unit = "Maria da Silva, Rua das Flores 12; "
text = "Começo " + unit * 200
print((text[:4992] + " término"), end="")')
e2e_expect "${#long}" 5000 "the length of the text pasted"
e2e_set_clipboard "$long"
xdotool key ctrl+a ctrl+v
e2e_wait_until "a length of 5000 over AT-SPI" a11y_says "Nome do Cliente:" length 5000
e2e_expect "$(sed -n 's/^head=//p' <<<"$E2E_TEXT")" "${long:0:20}" "the first 20 characters read"
e2e_expect "$(sed -n 's/^tail=//p' <<<"$E2E_TEXT")" "${long:4980:20}" "the last 20 characters read"
e2e_expect "$(sed -n 's/^caret=//p' <<<"$E2E_TEXT")" 5000 "the caret after the paste"
xdotool key Home
e2e_wait_until "the caret at 0 after Home" a11y_says "Nome do Cliente:" caret 0

e2e_step "\"$title\": one character typed into the long name is told as one insertion"
listened=$(mktemp /tmp/loja-a11y-listen.XXXXXX)
/usr/bin/python3 "$(dirname "$0")/atspi_text.py" listen "$E2E_PID" "$title" "Nome do Cliente:" 2 >"$listened" 2>/dev/null &
listener=$!
e2e_wait_until "the listener ready" grep -qx ready "$listened"
xdotool type "x"
wait "$listener"
e2e_expect "$(grep -v '^ready$' "$listened" | paste -sd '|')" "insert 0 1 x" "what a screen reader is told of one character typed"
rm -f "$listened"
a11y_text "Nome do Cliente:"
e2e_expect "$(sed -n 's/^length=//p' <<<"$E2E_TEXT")" 5001 "the length after one character typed"
e2e_expect "$(sed -n 's/^head=//p' <<<"$E2E_TEXT")" "x${long:0:19}" "the start after one character typed"
xdotool key ctrl+a
xdotool type "Maria Antunes"
e2e_wait_until "\"Maria Antunes\" in the field \"Nome do Cliente:\" again" \
  a11y_text_is "$title" "Nome do Cliente:" "Maria Antunes"

e2e_step "\"$title\": Tab moves the focus to the field named \"Data de Nascimento:\""
xdotool key Tab
e2e_wait_until "the focus in \"Data de Nascimento:\"" a11y_focus_is "$title" "Data de Nascimento:"
# A masked field reads as its value: the separators, and a space for each
# position still unfilled (the blanks "_" are drawn, not read).
e2e_expect "$(awk -F'\t' '$2 == "text" && $3 == "Data de Nascimento:" { print $5 }' <<<"$E2E_DUMP")" "  /  /    " \
  "the date field's text"
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"

title="Consultas de Funcionários"
e2e_step "\"$title\": the picture buttons are named by the way their arrows point"
open_window "alt+f Down Return" "$title"
expect_names "push button" "the buttons' names" \
  "Seta para a esquerda" "Seta para a direita" "Localizar" "Modificar" "Limpar" "Fechar"
a11y_names text | grep -qx "Cargo:" || e2e_fail "no field named \"Cargo:\""
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"

e2e_step "\"&Sair\" ends the program with exit code 0"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_end
