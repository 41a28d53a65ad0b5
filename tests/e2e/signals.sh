#!/usr/bin/env bash
# Termination signals end the program in order with exit code 0, however many
# arrive and whenever they arrive: while idle, while a modal window is open,
# and during the end itself.
source "$(dirname "$0")/lib.sh" "$@"

# flood SIGNAL COUNT [GAP_SECONDS]: sends the signal to the program COUNT times
# (until it has gone), as fast as possible or GAP_SECONDS apart.
flood() {
  python3 - "$E2E_PID" "$@" <<'PY'
import os, signal, sys, time
pid, sig, count = int(sys.argv[1]), getattr(signal, sys.argv[2]), int(sys.argv[3])
gap = float(sys.argv[4]) if len(sys.argv) > 4 else 0
for _ in range(count):
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        break
    if gap:
        time.sleep(gap)
PY
}

open_product_window() {
  e2e_menu alt+p Return
  e2e_wait_window "Cadastro de Produtos"
  e2e_wait_active "Cadastro de Produtos"
}

cases=(
  "two SIGTERMs 5 ms apart|:|flood SIGTERM 2 0.005"
  "200,000 SIGHUPs as fast as they can be sent|:|flood SIGHUP 200000"
  "200,000 SIGTERMs while a modal window is open|open_product_window|flood SIGTERM 200000"
  "300 SIGHUPs 2 ms apart while a modal window is open|open_product_window|flood SIGHUP 300 0.002"
  "SIGINT, SIGHUP and SIGTERM mixed|:|flood SIGINT 1000; flood SIGHUP 1000; flood SIGTERM 1000"
)

e2e_begin
for entry in "${cases[@]}"; do
  IFS='|' read -r what before action <<<"$entry"
  e2e_step "$what end the program with exit code 0"
  e2e_start
  $before
  eval "$action"
  e2e_wait_exit
  e2e_expect "$E2E_EXIT" 0 "the exit code"
done
e2e_end
