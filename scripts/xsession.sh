# Sourced: starts a private X display (Xvfb) with the openbox window manager, and
# stops it again. Every process started is recorded and ended, also on failure.
#   xsession_start [WIDTHxHEIGHT] [DPI]   sets DISPLAY
#   xsession_stop

xsession_pids=()

xsession_start() {
  local size=${1:-1024x768} dpi=${2:-96} n
  for n in $(seq 90 190); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then break; fi
  done
  export DISPLAY=":$n"
  export XDG_RUNTIME_DIR
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/loja-xdg.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  Xvfb "$DISPLAY" -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp >/dev/null 2>&1 &
  xsession_pids+=($!)
  local i
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
  done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $DISPLAY" >&2; return 1; }
  if [ "$dpi" != 96 ]; then echo "Xft.dpi: $dpi" | xrdb -merge; fi
  openbox --sm-disable >/dev/null 2>&1 &
  xsession_pids+=($!)
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  trap xsession_stop EXIT INT TERM
}

xsession_stop() {
  local p
  for p in "${xsession_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${xsession_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  xsession_pids=()
  [ -n "${XDG_RUNTIME_DIR:-}" ] && rm -rf "$XDG_RUNTIME_DIR"
  return 0
}
