#!/usr/bin/env bash
# Another program on the display asks the program, which holds the clipboard
# after a Ctrl+C in a field, for the clipboard in several formats at once
# (MULTIPLE) with a malformed list of format and property pairs: the request is
# refused and the program goes on. Well-formed requests are still answered.
# The program runs with glibc's malloc checking (the sanitizer build with its
# own), so that a write past the end of a buffer ends it at once.
source "$(dirname "$0")/lib.sh" "$@"

NEIGHBOUR=(/usr/bin/python3 "$(dirname "$0")/neighbour.py")
title="Cadastro de Funcionários"

# glibc's checks of the heap, where the program is not built with the
# sanitizers (which bring their own and must come first).
if ! ldd "$E2E_PROGRAM" | grep -q libasan; then
  malloc_debug=$(find /usr/lib /lib -name 'libc_malloc_debug.so.0' 2>/dev/null | head -1)
  [ -n "$malloc_debug" ] || e2e_fail "glibc's malloc checking (libc_malloc_debug.so.0) is not there"
  export LD_PRELOAD=$malloc_debug MALLOC_CHECK_=3 GLIBC_TUNABLES=glibc.malloc.check=3
fi

e2e_begin
e2e_start
# The harness's own tools run without the checks.
unset LD_PRELOAD MALLOC_CHECK_ GLIBC_TUNABLES
e2e_menu alt+f Return
e2e_wait_window "$title"
e2e_wait_active "$title"

e2e_step "the program holds the clipboard after Ctrl+C in the name field"
xdotool type "abc"
xdotool key shift+Home
e2e_copy_field
e2e_expect "$E2E_TEXT" "abc" "the text copied"

cases=(
  "3|refused"
  "1|refused"
  "0|refused"
  "2|answered abc"
  "4|answered abc"
  "5|refused"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r count expected <<<"$entry"
  e2e_step "MULTIPLE with a list of $count atoms: $expected"
  answer=$(timeout 20 "${NEIGHBOUR[@]}" multiple "$count")
  e2e_expect_running "after MULTIPLE with $count atoms"
  e2e_expect "$answer" "$expected" "the answer to MULTIPLE with $count atoms"
done

e2e_step "the program still answers: Alt+F4, then Alt+S ends it with exit code 0"
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
