#!/usr/bin/env bash
# Clipboard managers and owners around the program:
# - quitting while the program holds the clipboard, with a clipboard manager
#   that never answers, takes about a second, not the toolkit's five;
# - with a clipboard manager that answers, the text copied stays in the
#   clipboard after the program has ended;
# - an owner that takes the clipboard anew every few milliseconds keeps a
#   paste no longer than the one bounded wait (the harness's limit for any one
#   wait, E2E_LIMIT, is above it).
source "$(dirname "$0")/lib.sh" "$@"

NEIGHBOUR=(/usr/bin/python3 "$(dirname "$0")/neighbour.py")
title="Cadastro de Funcionários"

# start_manager MODE: a clipboard manager that is silent or answers.
start_manager() {
  local log="$E2E_OUT/$E2E_NAME-manager.log"
  "${NEIGHBOUR[@]}" manager "$1" >"$log" 2>&1 &
  MANAGER=$!
  E2E_CLIP_PIDS+=("$MANAGER")
  e2e_wait_until "the clipboard manager" grep -qx ready "$log"
}

# copy_and_quit TEXT: the program copies TEXT from the name field, then Alt+F4
# and Alt+S end it; QUIT_MS is the time from Alt+S to its end.
copy_and_quit() {
  local started
  e2e_start
  e2e_menu alt+f Return
  e2e_wait_window "$title"
  e2e_wait_active "$title"
  xdotool type "$1"
  xdotool key shift+Home
  e2e_copy_field
  e2e_expect "$E2E_TEXT" "$1" "the text copied"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
  e2e_wait_active "Menu Principal"
  started=$(date +%s%N)
  xdotool key alt+s
  while e2e_running && (($(date +%s%N) - started < 10000000000)); do sleep 0.01; done
  QUIT_MS=$((($(date +%s%N) - started) / 1000000))
  e2e_wait_exit
  e2e_expect "$E2E_EXIT" 0 "the exit code"
  echo "   ended $QUIT_MS ms after Alt+S"
}

e2e_begin

e2e_step "a clipboard manager that never answers: quitting takes about a second"
start_manager silent
copy_and_quit "abc"
((QUIT_MS <= 2000)) || e2e_fail "quitting took $QUIT_MS ms"
kill "$MANAGER"

e2e_step "a clipboard manager that answers: the text stays after the program"
start_manager answering
copy_and_quit "def"
e2e_wait_until "\"def\" in the clipboard after the end" e2e_clipboard_is "def"
kill "$MANAGER"

e2e_step "an owner that takes the clipboard every millisecond and answers nothing once it lost it: a paste, then typing, are handled within the limit"
e2e_start
e2e_menu alt+f Return
e2e_wait_window "$title"
e2e_wait_active "$title"
churn_log="$E2E_OUT/$E2E_NAME-churn.log"
"${NEIGHBOUR[@]}" churn 1 drop >"$churn_log" 2>&1 &
E2E_CLIP_PIDS+=($!)
e2e_wait_until "the churning owner" grep -qx ready "$churn_log"
started=$(date +%s%N)
xdotool key ctrl+v
xdotool type "x"
kill "${E2E_CLIP_PIDS[-1]}"
xdotool key shift+Home
e2e_copy_field
echo "   paste and typing handled after $((($(date +%s%N) - started) / 1000000)) ms: \"$E2E_TEXT\""
[[ $E2E_TEXT == *x ]] || e2e_fail "the field holds \"$E2E_TEXT\", without the \"x\" typed after the paste"
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_end
