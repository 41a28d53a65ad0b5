#!/usr/bin/env bash
# An unusual process or session around the program:
# - a limit of 8 open files: one line and exit code 1 (the toolkit would die of
#   a GLib assertion);
# - an X server that refuses the connection (no authorization): one line that
#   says so, and exit code 1;
# - no XDG_RUNTIME_DIR: the program starts without a warning and creates no
#   folder;
# - the C locale: the legacy window name (WM_NAME) holds the title in the
#   encoding its type names, so tools show "Funcionários".
source "$(dirname "$0")/lib.sh" "$@"

e2e_begin

e2e_step "ulimit -n 8: one line and exit code 1"
(ulimit -n 8 && exec timeout 20 "$E2E_PROGRAM") >"$E2E_OUT/$E2E_NAME-program.log" 2>&1
code=$?
echo "   $(head -c 300 "$E2E_OUT/$E2E_NAME-program.log")"
e2e_expect "$code" 1 "the exit code"
e2e_expect "$(wc -l <"$E2E_OUT/$E2E_NAME-program.log")" 1 "the lines on standard error"

e2e_step "an X server that refuses the connection: one line and exit code 1"
auth_dir=$(mktemp -d)
xauth -q -f "$auth_dir/server" add ":0" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
for n in $(seq 400 500); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
done
Xvfb ":$n" -auth "$auth_dir/server" -nolisten tcp >/dev/null 2>&1 &
E2E_CLIP_PIDS+=($!)
e2e_wait_until "the X server :$n" test -e "/tmp/.X11-unix/X$n"
DISPLAY=":$n" XAUTHORITY="$auth_dir/none" timeout 20 "$E2E_PROGRAM" >"$E2E_OUT/$E2E_NAME-program.log" 2>&1
code=$?
echo "   $(head -c 300 "$E2E_OUT/$E2E_NAME-program.log")"
rm -rf "$auth_dir"
e2e_expect "$code" 1 "the exit code"
e2e_expect "$(wc -l <"$E2E_OUT/$E2E_NAME-program.log")" 1 "the lines on standard error"
grep -q "\":$n\" recusou" "$E2E_OUT/$E2E_NAME-program.log" || e2e_fail "the line does not say that \":$n\" refused"

e2e_step "no XDG_RUNTIME_DIR: no warning, no folder created"
home=$(mktemp -d)
tmp=$(mktemp -d)
(
  unset XDG_RUNTIME_DIR
  export HOME=$home TMPDIR=$tmp
  e2e_start
  xdotool key alt+s
  e2e_wait_exit
  e2e_expect "$E2E_EXIT" 0 "the exit code"
)
status=$?
created=$(find "$tmp" "$home" -mindepth 1 | head -5)
lines=$(wc -l <"$E2E_OUT/$E2E_NAME-program.log")
rm -rf "$home" "$tmp"
((status == 0)) || exit "$status"
e2e_expect "$created" "" "what the program created"
[ "$lines" = 0 ] || e2e_fail "the program wrote: $(cat "$E2E_OUT/$E2E_NAME-program.log")"

e2e_step "the C locale: WM_NAME reads \"Cadastro de Funcionários\""
LC_ALL=C LANG=C e2e_start
e2e_menu alt+f Return
e2e_wait_window "Cadastro de Funcionários"
# xprop shows a STRING property's Latin-1 text in this (UTF-8) locale.
name=$(xprop -id "$E2E_WIN" WM_NAME | sed -n 's/^WM_NAME([A-Z_0-9]*) = "\(.*\)"$/\1/p')
e2e_expect "$name" "Cadastro de Funcionários" "WM_NAME"
xdotool key alt+F4
e2e_wait_until "the closing of the window" e2e_no_client "Cadastro de Funcionários"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"

e2e_end
