#!/usr/bin/env bash
# A blind user's typical road with Orca, the desktop's screen reader: open the
# employee registration from the menu, type a name, Tab to the date of birth,
# type digits, move the caret, Backspace, Tab away and back, Tab through every
# field to "Adicionar", ask Orca where the focus is, close the window and the
# main window. Orca runs headless: what it would say is logged
# (orca/orca_logged.py) and checked step by step. Orca's own words (its echo of
# each key, "text", "push button") are not what is tested; the parts that come
# from the program are: each window's title and role, each field's label and
# pattern, the digit under the caret, the digit that Backspace removed, a
# highlight read once, a button's access key, and that no blank of a mask
# ("_", "underline") is ever read.
source "$(dirname "$0")/lib.sh" "$@"

# The accessibility bus of this session, never one that the environment names.
unset AT_SPI_BUS_ADDRESS

ORCA_DIR=$(cd "$(dirname "$0")/orca" && pwd)
ORCA_PID=
ORCA_LOG=
ORCA_MARK=0
ORCA_SAID=
ORCA_SETTLE=${ORCA_SETTLE:-1.2}   # seconds without a new utterance that end a step

# Orca, the accessibility bus and its settings live in a home of their own, made
# before the session bus starts (the services it starts inherit it): nothing of
# the machine's own settings is read or written.
ORCA_HOME=$(mktemp -d /tmp/loja-orca.XXXXXX)
export HOME=$ORCA_HOME XDG_CONFIG_HOME=$ORCA_HOME/config XDG_DATA_HOME=$ORCA_HOME/data \
  XDG_CACHE_HOME=$ORCA_HOME/cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$ORCA_HOME/prefs"
# Orca's own messages in English, whatever the machine's language.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=

orca_cleanup() {
  if [ -n "$ORCA_PID" ]; then
    # (Orca takes its time over a polite end: after 3 s it is killed.)
    kill "$ORCA_PID" 2>/dev/null
    for _ in $(seq 1 60); do kill -0 "$ORCA_PID" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$ORCA_PID" 2>/dev/null
    for _ in $(seq 1 40); do kill -0 "$ORCA_PID" 2>/dev/null || break; sleep 0.05; done
    ORCA_PID=
  fi
  e2e_cleanup
  rm -rf "$ORCA_HOME"
}

# The utterances since the mark, one a line, without the quotes: what the
# program gave Orca to say. Orca's echo of a key (logged with its voice
# settings after the text) is left out.
orca_utterances() {
  tail -n +"$((ORCA_MARK + 1))" "$ORCA_LOG" | sed -n "s/^SPEECH OUTPUT: '\(.*\)'\$/\1/p"
}


orca_mark() {
  ORCA_MARK=$(wc -l <"$ORCA_LOG")
}

orca_grown() {
  (($(wc -l <"$ORCA_LOG") > ORCA_MARK))
}

orca_has_said() {
  orca_utterances | grep -qxF -- "$1"
}

# Waits until Orca said something after the mark, and the line ORCA_UNTIL if
# that is set (a slow machine may take seconds to open a window after Orca's
# echo of the key), then until it has said nothing more for ORCA_SETTLE
# seconds. ORCA_SAID is what the program gave it to say.
orca_settle() {
  local lines now quiet=0
  e2e_within 30 orca_grown || e2e_fail "Orca said nothing within 30 s"
  if [ -n "${ORCA_UNTIL:-}" ]; then
    e2e_within 30 orca_has_said "$ORCA_UNTIL" || echo "   (Orca did not say \"$ORCA_UNTIL\" within 30 s)"
  fi
  lines=$(wc -l <"$ORCA_LOG")
  while :; do
    sleep 0.2
    now=$(wc -l <"$ORCA_LOG")
    if [ "$now" = "$lines" ]; then
      quiet=$((quiet + 1))
      (($(awk -v q="$quiet" -v s="$ORCA_SETTLE" 'BEGIN { print (q * 0.2 >= s) }'))) && break
    else
      quiet=0
      lines=$now
    fi
  done
  ORCA_SAID=$(orca_utterances)
  echo "   Orca: $(paste -sd '|' <<<"$ORCA_SAID")"
}

# orca_key KEY...: presses each key as a person does, a modifier held down
# around its key with pauses (a fast Alt+letter lets the menu close again under
# Orca), and waits for what Orca says.
orca_key() {
  local key mods k
  orca_mark
  for key in "$@"; do
    if [[ $key == *+* ]]; then
      mods=${key%+*}
      k=${key##*+}
      xdotool keydown "${mods//+/ }"
      sleep 0.3
      xdotool key "$k"
      sleep 0.3
      xdotool keyup "${mods//+/ }"
    else
      xdotool key "$key"
    fi
  done
  orca_settle
}

orca_type() {
  orca_mark
  xdotool type --delay 120 "$1"
  orca_settle
}

# orca_expect_line WHAT TEXT: the step's utterances hold a line that is TEXT.
orca_expect_line() {
  grep -qxF -- "$2" <<<"$ORCA_SAID" ||
    e2e_fail "$1: Orca did not say \"$2\" (it said: $(paste -sd '|' <<<"$ORCA_SAID"))"
}

# orca_expect_only WHAT TEXT...: the program gave Orca exactly these lines to say.
orca_expect_only() {
  local what=$1
  shift
  local want
  want=$(printf '%s\n' "$@")
  [ "$ORCA_SAID" = "$want" ] ||
    e2e_fail "$what: Orca should have said only \"$(paste -sd '|' <<<"$want")\", it said \"$(paste -sd '|' <<<"$ORCA_SAID")\""
}

# No blank of a mask in anything said so far: neither the blank character nor
# Orca's name for it.
orca_expect_no_blanks() {
  local found
  found=$(sed -n "s/^SPEECH OUTPUT: '\(.*\)'\$/\1/p" "$ORCA_LOG" | grep -iE '_|underline' | head -3)
  [ -z "$found" ] || e2e_fail "$1: Orca read a mask's blanks: $(paste -sd '|' <<<"$found")"
}

e2e_begin
trap orca_cleanup EXIT

e2e_step "Orca starts on the private desktop and says so"
cp "$ORCA_DIR/user-settings.conf" "$ORCA_DIR/silentspeech.py" "$ORCA_HOME/prefs/"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
  e2e_fail "no accessibility bus (at-spi2-core) on the session bus"
command -v orca >/dev/null || e2e_fail "Orca is not installed (scripts/setup.sh installs it)"
ORCA_LOG=$E2E_OUT/$E2E_NAME-speech.log
: >"$ORCA_LOG"
# (Its settings in memory: the accessibility switch that Orca turns on at its
# start is written nowhere.)
GSETTINGS_BACKEND=memory /usr/bin/python3 "$ORCA_DIR/orca_logged.py" "$ORCA_LOG" "$ORCA_HOME/prefs" >"$E2E_OUT/$E2E_NAME-orca.log" 2>&1 &
ORCA_PID=$!
# Ended by orca_cleanup, which polls for its end: no job report of the kill.
disown "$ORCA_PID"
e2e_within 60 grep -q "^SPEECH OUTPUT: 'Screen reader on.'" "$ORCA_LOG" ||
  e2e_fail "Orca did not start within 60 s: $(tail -5 "$E2E_OUT/$E2E_NAME-orca.log")"

e2e_step "the main window opens: its title and the role \"frame\""
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Built with the sanitizers: the leak reports of this scenario's own list (a
# late answer of the screen reader to a key stays in libdbus; see there).
if [ -n "${LSAN_OPTIONS:-}" ]; then
  export LSAN_OPTIONS="${LSAN_OPTIONS//lsan.supp/lsan-screen-reader.supp}"
fi
orca_mark
e2e_start
ORCA_UNTIL="Menu Principal frame." orca_settle
orca_expect_line "the main window" "Menu Principal frame."

title="Cadastro de Funcionários"
e2e_step "Alt+F, Enter: \"$title\" opens as a dialog, the caret in the name field"
orca_key alt+f
e2e_wait_until "the drop-down menu of Alt+F" e2e_dropdown
ORCA_UNTIL="Nome do Funcionário: text." orca_key Return
e2e_wait_active "$title"
orca_expect_line "the window" "$title dialog."
orca_expect_line "the first field" "Nome do Funcionário: text."

e2e_step "a name typed, then Tab: the date field is told by its label and its pattern in words"
orca_type "Ana"
ORCA_UNTIL="dia, mês, ano." orca_key Tab
orca_expect_line "the date field" "Data de Nascimento: text."
orca_expect_line "the date field's pattern" "dia, mês, ano."
orca_expect_no_blanks "entering the date field"

e2e_step "each digit typed is one digit, told by Orca's echo alone: no field read again, no highlight"
for digit in 2 5 1; do
  orca_key "$digit"
  orca_expect_only "typing $digit" ""
done

e2e_step "Left: the caret moves onto the digit typed last, which is read as a character"
ORCA_UNTIL=1 orca_key Left
orca_expect_only "Left" "1"

e2e_step "Backspace: the digit it removed is read (the date field's Backspace blanks the digit before the caret)"
ORCA_UNTIL=5 orca_key BackSpace
orca_expect_only "Backspace" "5"
orca_expect_no_blanks "typing, moving and deleting in the date field"

e2e_step "Tab away and Shift+Tab back: the date field's highlight (its whole text) is read once, with the field"
ORCA_UNTIL="7 dígitos." orca_key Tab
ORCA_UNTIL="dia, mês, ano." orca_key shift+Tab
orca_expect_line "the date field again" "Data de Nascimento: text."
[ "$(grep -c 'selected' <<<"$ORCA_SAID")" = 1 ] ||
  e2e_fail "the highlight should be read once, Orca said: $(paste -sd '|' <<<"$ORCA_SAID")"

e2e_step "Tab through the other fields: each is told by its label, the masked ones with their pattern"
ORCA_UNTIL="7 dígitos." orca_key Tab
orca_expect_line "the RG field" "Número R.G.: text."
orca_expect_line "the RG field's pattern" "7 dígitos."
ORCA_UNTIL="11 dígitos." orca_key Tab
orca_expect_line "the CPF field" "Número CPF : text."
orca_expect_line "the CPF field's pattern" "11 dígitos."
for label in "Endereço Residencial:" "Bairro" "Cidade"; do
  ORCA_UNTIL="$label text." orca_key Tab
  orca_expect_line "the field \"$label\"" "$label text."
done
ORCA_UNTIL="DDD e número, 10 dígitos." orca_key Tab
orca_expect_line "the home telephone field" "Telefone Residencial: text."
orca_expect_line "the home telephone field's pattern" "DDD e número, 10 dígitos."
ORCA_UNTIL="Cargo: text." orca_key Tab
orca_expect_line "the job title field" "Cargo: text."
ORCA_UNTIL="Adicionar push button." orca_key Tab
orca_expect_line "the first button" "Adicionar push button."
orca_expect_no_blanks "the Tab round of the registration window"

e2e_step "Orca's \"Where am I\" (keypad Enter) on \"Adicionar\" tells its access key"
ORCA_UNTIL="Alt+A" orca_key KP_Enter
orca_expect_line "Where am I" "Alt+A"

e2e_step "Alt+F4 closes the window: Orca is back on the main window, a frame"
ORCA_UNTIL="Menu Principal frame." orca_key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
orca_expect_line "back on the main window" "Menu Principal frame."

# The toolkit hands each key to the screen reader first and keeps the key
# until the answer comes; a key still waiting when the program ends is never
# freed (Qt 6.4's AT-SPI bridge), which the sanitizer build reports. So the
# end comes from the window manager's close, not from a key.
e2e_step "closing the main window ends the program with exit code 0"
wmctrl -c "Menu Principal" || e2e_fail "wmctrl could not ask for the main window's close"
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_end
