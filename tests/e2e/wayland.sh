#!/usr/bin/env bash
# The program on a Wayland desktop: weston with Xwayland, as a desktop starts
# it (WAYLAND_DISPLAY, DISPLAY of Xwayland, XDG_SESSION_TYPE=wayland). It runs
# through Xwayland (the program chooses X11 where an X display is offered),
# shows "Menu Principal", and ends with exit code 0.
#
# weston runs with its X11 back end as a window on the private X display. (On
# weston's headless back end there is no seat, and the pointer moved by xdotool
# on Xwayland made Xwayland abort.)
source "$(dirname "$0")/lib.sh" "$@"

# Prints the X display that weston's Xwayland listens on, once it does.
xwayland_display() {
  sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$XDG_RUNTIME_DIR/weston.log" 2>/dev/null | grep .
}

weston_window() {
  xwininfo -root -tree 2>/dev/null | awk '/"Weston Compositor - screen0"/ { print $1; exit }' | grep .
}

e2e_begin

e2e_step "weston starts with Xwayland"
weston --backend=x11-backend.so --use-pixman --xwayland --socket=wayland-loja --width=800 --height=600 \
  --log="$XDG_RUNTIME_DIR/weston.log" >/dev/null 2>&1 &
# Ended with the X session, before it.
xsession_pids+=($!)
# weston takes a few seconds to start on a busy machine.
e2e_within 60 xwayland_display || e2e_fail "weston's Xwayland did not start within 60 s"
e2e_within 60 weston_window || e2e_fail "weston's window did not appear within 60 s"
host=$DISPLAY
screen=$(weston_window)
xwayland=$(xwayland_display)
echo "   weston on $host (window $screen), Xwayland on $xwayland"

e2e_step "the program started as a Wayland desktop starts it shows \"Menu Principal\" through Xwayland"
# Qt 6.4 would pick its Wayland platform wherever WAYLAND_DISPLAY is set; the
# program itself chooses X11 where an X display is offered.
export WAYLAND_DISPLAY=wayland-loja XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM
DISPLAY=$xwayland "$E2E_PROGRAM" >"$E2E_OUT/$E2E_NAME-program.log" 2>&1 &
E2E_PID=$!
export DISPLAY=$xwayland
e2e_wait_window "Menu Principal"
E2E_MAIN=$E2E_WIN

# Where weston's window manager framed the main window (its frame is not
# openbox's; the designed client place is 273,238 under openbox).
e2e_geometry "$E2E_MAIN"
echo "   \"Menu Principal\" at $E2E_X,$E2E_Y, $E2E_W x $E2E_H"
# Opening a window from the menu by keys is not checked here: keys and clicks
# can only be given to weston's X11 backend window on the host display, and weston
# passes the keyboard on to the program in some runs only (seen: every run of the
# plain build, one in three of the sanitizer build), whether the keys go through
# weston or straight to Xwayland after focusing the main window there.

e2e_step "the program ends with exit code 0 (SIGTERM, as at the end of the desktop session)"
kill -TERM "$E2E_PID"
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
export DISPLAY=$host
e2e_end
