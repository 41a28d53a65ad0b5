#!/usr/bin/env bash
# Builds the program and its benchmarks in Release mode (into build-bench/, or the
# folder in BENCH_BUILD_DIR) and runs every benchmark, each against the plain-Qt
# way of doing the same thing, then prints one table of the figures.
#   scripts/bench.sh [--quick]      --quick: fewer runs, for a first look
# Start-up runs on a private X display (Xvfb with openbox) started here; the
# in-process benchmarks run on the offscreen platform and on that display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}

startup_runs=40 modal_rounds=8 modal_cycles=300 key_rounds=20 key_dates=250
if [ "${1:-}" = --quick ]; then
  startup_runs=10 modal_rounds=2 modal_cycles=100 key_rounds=4 key_dates=100
fi

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release

source "$root/scripts/xsession.sh"
xsession_start 1024x768 96
# The platform the in-process benchmarks start on unless told otherwise.
x_display=$DISPLAY

log=$(mktemp /tmp/loja-bench.XXXXXX)
trap 'rm -f "$log"; xsession_stop' EXIT INT TERM
export LC_ALL=C.UTF-8
# Qt's warnings about the offscreen platform say nothing about the figures.
export QT_LOGGING_RULES="*.warning=false"

run() {
  echo
  "$@" | tee -a "$log"
}

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'),"\
     "load average at start $(cut -d' ' -f1-3 /proc/loadavg); Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6)"\
     "; build: Release (-O3), $build; commit $(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD -- . 2>/dev/null || echo ' with uncommitted changes')"

run "$build/bench/startup/bench_startup_driver" --runs "$startup_runs" --warmup 3 \
  loja="$build/loja" plain="$build/bench/startup/bench_startup_bare"

run env QT_QPA_PLATFORM=offscreen "$build/bench/modal/bench_modal" "$modal_rounds" "$modal_cycles"
run env QT_QPA_PLATFORM=xcb DISPLAY="$x_display" "$build/bench/modal/bench_modal" "$modal_rounds" "$modal_cycles"

run env QT_QPA_PLATFORM=offscreen "$build/bench/keys/bench_keys" "$key_rounds" "$key_dates"
run env QT_QPA_PLATFORM=xcb DISPLAY="$x_display" "$build/bench/keys/bench_keys" "$key_rounds" "$key_dates"

if [ -x "$build/bench/paste/bench_paste" ]; then
  echo
  echo "Paste benchmark (bench_paste):"
  QT_QPA_PLATFORM=offscreen "$build/bench/paste/bench_paste"
fi

echo
echo "Summary (medians; ratio = measured / plain Qt; load average now $(cut -d' ' -f1-3 /proc/loadavg)):"
echo
echo "| Benchmark | Measured | Plain Qt | Ratio | Goal | |"
echo "|---|---|---|---|---|---|"
grep '^TABLE|' "$log" | sed 's/^TABLE//; s/$/|/'
echo
echo "Also measured (no goal):"
echo
echo "| Benchmark | Measured | Plain Qt | Ratio |"
echo "|---|---|---|---|"
grep '^INFO|' "$log" | sed 's/^INFO//; s/$/|/'
