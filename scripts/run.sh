#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program: the tests and
# benchmarks are built by test.sh and bench.sh) and starts it. Without a display
# it starts it under Xvfb with a window manager, saves a screenshot of the main
# window, says where, and ends it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target loja

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$root/build/loja"
fi

source "$root/scripts/xsession.sh"
xsession_start
"$root/build/loja" &
loja=$!
xsession_pids+=($loja)
id=$(xdotool search --sync --onlyvisible --name '^Menu Principal$' | head -n 1)
for _ in $(seq 1 100); do
  [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Menu Principal" ] && break
  sleep 0.05
done
sleep 0.3
mkdir -p "$root/out"
shot="$root/out/menu-principal.png"
read -r x y w h < <(xwininfo -id "$id" |
  awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
read -r l r t b <<<"$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" "$shot"
echo "No display here: the program ran under Xvfb; its main window is in $shot"
xdotool key alt+s
wait "$loja" && echo "The program ended with exit code 0."
