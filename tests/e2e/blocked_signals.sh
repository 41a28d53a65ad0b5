#!/usr/bin/env bash
# A termination signal ends the program within a second with exit code 0,
# whatever its main thread waits for: an X server that takes the connection
# and never answers, an X server that was stopped, a clipboard owner that never
# answers a paste. A hang-up that the program was started with ignored (nohup)
# stays ignored. And losing the X connection (the window killed from outside,
# the X server ended) ends the program with exit code 0 and one line.
source "$(dirname "$0")/lib.sh" "$@"

NEIGHBOUR=(/usr/bin/python3 "$(dirname "$0")/neighbour.py")

# signal_ends_within SIGNAL SECONDS: sends the signal to the program and
# checks that it ends within the time with exit code 0.
signal_ends_within() {
  local sent ms
  sent=$(date +%s%N)
  kill "-$1" "$E2E_PID"
  while e2e_running && (($(date +%s%N) - sent < 10000000000)); do sleep 0.01; done
  ms=$((($(date +%s%N) - sent) / 1000000))
  e2e_running && e2e_fail "the program still runs 10 s after $1"
  wait "$E2E_PID"
  E2E_EXIT=$?
  E2E_PID=
  echo "   ended $ms ms after $1, exit code $E2E_EXIT"
  ((ms <= $2 * 1000)) || e2e_fail "the program ended $ms ms after $1, later than $2 s"
  e2e_expect "$E2E_EXIT" 0 "the exit code after $1"
}

# wait_line FILE LINE: waits until a neighbour has printed the line.
wait_line() {
  e2e_wait_until "\"$2\" from the neighbour" grep -qx "$2" "$1"
}

e2e_begin

e2e_step "an X server that takes the connection and never answers, then SIGTERM"
mkdir -p /tmp/.X11-unix
for n in $(seq 300 400); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
done
silent_log="$E2E_OUT/$E2E_NAME-silent-server.log"
"${NEIGHBOUR[@]}" silent-server "/tmp/.X11-unix/X$n" >"$silent_log" 2>&1 &
E2E_CLIP_PIDS+=($!)
wait_line "$silent_log" ready
DISPLAY=":$n" "$E2E_PROGRAM" >"$E2E_OUT/$E2E_NAME-program.log" 2>&1 &
E2E_PID=$!
wait_line "$silent_log" connected
signal_ends_within TERM 1

e2e_step "an X server stopped while the program runs, then SIGTERM"
e2e_start
xvfb=$(tr -d ' \n' <"/tmp/.X${DISPLAY#:}-lock")
kill -STOP "$xvfb"
signal_ends_within TERM 1
kill -CONT "$xvfb"

e2e_step "a paste from a clipboard owner that never answers, then SIGTERM"
e2e_start
e2e_menu alt+f Return
e2e_wait_window "Cadastro de Funcionários"
e2e_wait_active "Cadastro de Funcionários"
owner_log="$E2E_OUT/$E2E_NAME-silent-owner.log"
"${NEIGHBOUR[@]}" silent-owner >"$owner_log" 2>&1 &
E2E_CLIP_PIDS+=($!)
wait_line "$owner_log" ready
xdotool key ctrl+v
wait_line "$owner_log" asked
signal_ends_within TERM 1

e2e_step "started with nohup, the program stays through a hang-up"
nohup "$E2E_PROGRAM" >"$E2E_OUT/$E2E_NAME-program.log" 2>&1 &
E2E_PID=$!
e2e_wait_window "Menu Principal"
kill -HUP "$E2E_PID"
e2e_quiet_period "the hang-up"
e2e_expect_running "after SIGHUP under nohup"
e2e_find_window "Menu Principal" || e2e_fail "the main window is gone after SIGHUP under nohup"
signal_ends_within TERM 1

# check_lost_connection WHAT: the program has lost its connection: it ends with
# exit code 0 and says so in one line.
check_lost_connection() {
  local lines
  e2e_wait_exit
  e2e_expect "$E2E_EXIT" 0 "the exit code once $1"
  lines=$(wc -l <"$E2E_OUT/$E2E_NAME-program.log")
  e2e_expect "$lines" 1 "the lines on standard error once $1"
  grep -q "conexão com o display X" "$E2E_OUT/$E2E_NAME-program.log" ||
    e2e_fail "the line once $1 does not say that the connection was lost: $(cat "$E2E_OUT/$E2E_NAME-program.log")"
  echo "   $(cat "$E2E_OUT/$E2E_NAME-program.log")"
}

e2e_step "the main window killed from outside (xdotool windowkill)"
e2e_start
xdotool windowkill "$E2E_MAIN"
check_lost_connection "its window was killed"

e2e_step "the X server ended while the program runs"
e2e_start
kill -TERM "$(tr -d ' \n' <"/tmp/.X${DISPLAY#:}-lock")"
check_lost_connection "the X server ended"

e2e_end
