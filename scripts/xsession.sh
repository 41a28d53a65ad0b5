# Sourced: starts a private X display (Xvfb) with the openbox window manager and
# a private D-Bus session bus, and stops them again. Every process started is
# recorded and ended, also on failure.
#   xsession_start [WIDTHxHEIGHT] [DPI]   sets DISPLAY, DBUS_SESSION_BUS_ADDRESS
#   (XSESSION_WM=none: no window manager at all; XSESSION_OPENBOX_CONFIG=FILE:
#   openbox with that configuration instead of its own)
#   xsession_stop
#
# The program talks to the session bus at start-up (Qt asks it for a global menu
# and for the accessibility bus), so what it does there must not depend on
# whichever bus the machine or the desktop it is started from happens to have.

xsession_pids=()

xsession_start() {
  local size=${1:-1024x768} dpi=${2:-96} n xvfb i ours=
  trap xsession_stop EXIT INT TERM
  export XDG_RUNTIME_DIR
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/loja-xdg.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  # Another session may take the same free-looking display at the same moment:
  # the X server's lock file names the one that won, and the loser exits.
  # -noreset: the server would otherwise reset, refusing connections for a
  # moment, each time its last client leaves (the first xdpyinfo does).
  for n in $(seq 90 190); do
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
    Xvfb ":$n" -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    xsession_pids+=("$xvfb")
    for i in $(seq 1 200); do
      kill -0 "$xvfb" 2>/dev/null || break
      if [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -d ' \n')" = "$xvfb" ] &&
         xdpyinfo -display ":$n" >/dev/null 2>&1; then
        ours=1
        break
      fi
      sleep 0.05
    done
    if [ -n "$ours" ]; then break; fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    unset 'xsession_pids[-1]'
  done
  [ -n "$ours" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$n"
  xsession_bus || return 1
  if [ "$dpi" != 96 ]; then echo "Xft.dpi: $dpi" | xrdb -merge; fi
  if [ "${XSESSION_WM:-openbox}" = none ]; then return 0; fi
  openbox --sm-disable ${XSESSION_OPENBOX_CONFIG:+--config-file "$XSESSION_OPENBOX_CONFIG"} >/dev/null 2>&1 &
  xsession_pids+=($!)
  for i in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "openbox did not start on $DISPLAY" >&2; return 1; }
}

# A session bus of our own, listening in XDG_RUNTIME_DIR. Where dbus-daemon is
# missing the address names a socket that nobody listens on: no bus, on purpose.
xsession_bus() {
  local i
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  command -v dbus-daemon >/dev/null || return 0
  dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >/dev/null 2>&1 &
  xsession_pids+=($!)
  for i in $(seq 1 200); do
    dbus-send --session --dest=org.freedesktop.DBus --type=method_call --print-reply \
      /org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "the private session bus did not start" >&2
  return 1
}

xsession_stop() {
  local p i
  # The newest first: the X server goes last.
  for ((i = ${#xsession_pids[@]} - 1; i >= 0; i--)); do
    p=${xsession_pids[i]}
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  xsession_pids=()
  [ -n "${XDG_RUNTIME_DIR:-}" ] && rm -rf "$XDG_RUNTIME_DIR"
  return 0
}
