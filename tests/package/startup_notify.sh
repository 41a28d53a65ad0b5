#!/usr/bin/env bash
# Launch feedback: the program, launched through its desktop entry by the
# desktop's launcher (gtk-launch, which announces the launch on the root window
# because the entry says StartupNotify=true), completes the startup
# notification once its main window is shown: the root window sees the
# launcher's "new:" message, then a "remove:" message with the same ID.
#   startup_notify.sh ROOT        (ROOT: the package's files, unpacked)
root=${1:?the unpacked package}
here=$(cd "$(dirname "$0")" && pwd)
program=$root/usr/bin/loja
source "$here/../e2e/lib.sh" "$program"

e2e_begin
# The launcher finds the entry and the program where the package puts them.
export XDG_DATA_DIRS=$root/usr/share
export PATH=$root/usr/bin:$PATH
log=$E2E_OUT/$E2E_NAME-messages.log
/usr/bin/python3 "$here/startup_messages.py" 60 >"$log" 2>&1 &
listener=$!
xsession_pids+=("$listener")
e2e_wait_until "the listener on the root window" grep -qx ready "$log"

e2e_step "gtk-launch starts the program from its desktop entry; \"Menu Principal\" shows"
gtk-launch com.example.loja >"$E2E_OUT/$E2E_NAME-launcher.log" 2>&1 ||
  e2e_fail "gtk-launch failed: $(cat "$E2E_OUT/$E2E_NAME-launcher.log")"
# The program is the launcher's child, not ours: it is known by its window.
e2e_wait_until "the window \"Menu Principal\"" e2e_find_window "Menu Principal"
e2e_wait_active "Menu Principal"
pid=$(xdotool getwindowpid "$E2E_WIN" 2>/dev/null)
[ -n "$pid" ] || e2e_fail "the main window names no process"
xsession_pids+=("$pid")

e2e_step "the launch is announced and its notification completed with the same ID"
e2e_wait_until "a remove: message" grep -q '^remove:' "$log"
new_id=$(sed -n 's/^new:.* ID="\{0,1\}\([^" ]*\).*/\1/p' "$log" | head -n 1)
removed_id=$(sed -n 's/^remove:.* ID="\{0,1\}\([^" ]*\).*/\1/p' "$log" | head -n 1)
echo "   messages:"; sed 's/^/     /' "$log"
[ -n "$new_id" ] || e2e_fail "no new: message was seen"
e2e_expect "$removed_id" "$new_id" "the ID that the program's remove: names"

e2e_step "\"&Sair\" ends the program"
xdotool key alt+s
alive() { kill -0 "$1" 2>/dev/null; }
e2e_wait_until "the end of the program" e2e_not alive "$pid"
e2e_end
