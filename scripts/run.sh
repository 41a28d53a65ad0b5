#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. Without a display it
# starts it under Xvfb with a window manager, saves a screenshot of the main
# window, says where, and ends it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$root/build/loja"
fi

source "$root/scripts/xsession.sh"
xsession_start
"$root/build/loja" &
loja=$!
xsession_pids+=($loja)
xdotool search --sync --onlyvisible --name '^Menu Principal$' >/dev/null
sleep 0.5
mkdir -p "$root/out"
shot="$root/out/menu-principal.png"
import -window root -crop 700x400+0+0 "$shot"
echo "No display here: the program ran under Xvfb; its main window is in $shot"
xdotool search --onlyvisible --name '^Menu Principal$' windowactivate --sync key alt+s
wait "$loja" && echo "The program ended with exit code 0."
