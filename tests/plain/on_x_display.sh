#!/usr/bin/env bash
# Runs an in-process test on a private X display (Xvfb, no window manager),
# with no session bus and no desktop's settings: the toolkit's own X11 theme.
#   on_x_display.sh TEST [ARGUMENTS...]
set -uo pipefail
source "$(cd "$(dirname "$0")/../../scripts" && pwd)/xsession.sh"
XSESSION_WM=none xsession_start 1024x768 96 || exit 1
export QT_QPA_PLATFORM=xcb
export DBUS_SESSION_BUS_ADDRESS=${LOJA_TEST_BUS:-unix:path=$XDG_RUNTIME_DIR/no-bus}
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
"$@"
status=$?
xsession_stop
exit $status
