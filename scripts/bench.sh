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

startup_runs=100 modal_rounds=8 modal_cycles=300 key_rounds=20 key_dates=250
if [ "${1:-}" = --quick ]; then
  startup_runs=10 modal_rounds=2 modal_cycles=100 key_rounds=4 key_dates=100
fi

"$root/scripts/setup.sh"
# Only the program and the benchmarks are built: a test that does not compile
# does not stop the benchmarks.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(loja bench_startup_bare bench_startup_driver bench_modal bench_keys)
if cmake --build "$build" --target help | grep -q '^bench_paste:'; then targets+=(bench_paste); fi
if cmake --build "$build" --target help | grep -q '^bench_plain:'; then targets+=(bench_plain); fi
cmake --build "$build" --target "${targets[@]}"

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
     "load average at start $(cut -d' ' -f1-3 /proc/loadavg); Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6);"\
     "build: Release (-O3), $build; commit $(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD -- . 2>/dev/null || echo ' with uncommitted changes')"

run "$build/bench/startup/bench_startup_driver" --runs "$startup_runs" --warmup 3 \
  loja="$build/loja" plain="$build/bench/startup/bench_startup_bare"

run env QT_QPA_PLATFORM=offscreen "$build/bench/modal/bench_modal" "$modal_rounds" "$modal_cycles"
run env QT_QPA_PLATFORM=xcb DISPLAY="$x_display" "$build/bench/modal/bench_modal" "$modal_rounds" "$modal_cycles"

run env QT_QPA_PLATFORM=offscreen "$build/bench/keys/bench_keys" "$key_rounds" "$key_dates"
run env QT_QPA_PLATFORM=xcb DISPLAY="$x_display" "$build/bench/keys/bench_keys" "$key_rounds" "$key_dates"

# Instruction counts (valgrind's callgrind): repeatable where the machine's load
# makes times wander. Only the measured loop is counted (callgrind's
# --toggle-collect on the function that runs it), divided by its cycles or keys.
counted() {  # counted FUNCTION-PATTERN DIVISOR COMMAND...
  valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=$1" --callgrind-out-file="$cg/out" \
    "${@:3}" >/dev/null 2>&1
  echo $(($(sed -n 's/^totals: //p' "$cg/out") / $2))
}
if command -v valgrind >/dev/null; then
  cg=$(mktemp -d /tmp/loja-bench-cg.XXXXXX)
  trap 'rm -f "$log"; rm -rf "$cg"; xsession_stop' EXIT INT TERM
  echo
  echo "Instruction counts (callgrind):"
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
  modal_row() {  # modal_row PLATFORM MODE CYCLES LABEL: the program against plain and re-activating plain
    local p q r
    p=$(QT_QPA_PLATFORM=$1 counted '*MeasureCycles*' $(($3 + 50)) "$build/bench/modal/bench_modal" --child program "$2" "$3")
    q=$(QT_QPA_PLATFORM=$1 counted '*MeasureCycles*' $(($3 + 50)) "$build/bench/modal/bench_modal" --child plain "$2" "$3")
    r=$(QT_QPA_PLATFORM=$1 counted '*MeasureCycles*' $(($3 + 50)) "$build/bench/modal/bench_modal" --child plain-reactivating "$2" "$3")
    echo "INFO|Modal cycle, $4 ($1), instructions per cycle|$((p / 1000)) k|$((q / 1000)) k|$(ratio "$p" "$q") ×"
    echo "INFO|Modal cycle, $4 ($1), instructions per cycle, against a QDialog whose main window is activated again after it|$((p / 1000)) k|$((r / 1000)) k|$(ratio "$p" "$r") ×"
  }
  {
    # The cycles run after 50 of warming up; all are counted.
    modal_row offscreen drawn 300 "closed once drawn"
    modal_row xcb drawn 100 "closed once drawn"
    modal_row xcb at-once 100 "closed at once"
    # 100 dates of 8 keys; the untimed clearing between dates is counted too.
    k1=$(QT_QPA_PLATFORM=offscreen counted '*TypeBlock*' 800 "$build/bench/keys/bench_keys" 1 100 program)
    k2=$(QT_QPA_PLATFORM=offscreen counted '*TypeBlock*' 800 "$build/bench/keys/bench_keys" 1 100 qt)
    echo "INFO|One digit key in a masked date field, with repaint (offscreen), instructions per key, clearing included|$((k1 / 1000)) k|$((k2 / 1000)) k|$(ratio "$k1" "$k2") ×"
    # 4,000 characters typed into a plain field of 100, each taken out again
    # (counted too).
    if [ -x "$build/bench/plain/bench_plain" ]; then
      p1=$(QT_QPA_PLATFORM=offscreen counted '*TypeShort*' 4000 "$build/bench/plain/bench_plain" --child loja short 0)
      p2=$(QT_QPA_PLATFORM=offscreen counted '*TypeShort*' 4000 "$build/bench/plain/bench_plain" --child qt short 0)
      echo "INFO|One key in a plain field of 100 characters, with repaint (offscreen), instructions per key, the Backspace after it included|$((p1 / 1000)) k|$((p2 / 1000)) k|$(ratio "$p1" "$p2") ×"
    fi
  } | tee -a "$log" | sed 's/^INFO|/  /; s/|/: /; s/|/ against /; s/|/, ratio /'
  # Start-up: one launch of each under callgrind, shown and closed by the driver.
  for p in loja bare; do
    exe=$build/loja
    [ $p = bare ] && exe=$build/bench/startup/bench_startup_bare
    printf '#!/bin/sh\nexec valgrind --tool=callgrind --callgrind-out-file=%s %s 2>/dev/null\n' "$cg/s-$p" "$exe" >"$cg/run-$p"
    chmod +x "$cg/run-$p"
  done
  "$build/bench/startup/bench_startup_driver" --runs 1 --warmup 0 loja="$cg/run-loja" plain="$cg/run-bare" >/dev/null
  start_loja=$(sed -n 's/^totals: //p' "$cg/s-loja")
  start_bare=$(sed -n 's/^totals: //p' "$cg/s-bare")
  echo "INFO|Start-up, instructions from launch to end|$((start_loja / 1000)) k|$((start_bare / 1000)) k|$(ratio "$start_loja" "$start_bare") ×" |
    tee -a "$log" | sed 's/^INFO|/  /; s/|/: /; s/|/ against /; s/|/, ratio /'
fi

if [ -x "$build/bench/paste/bench_paste" ]; then
  echo
  echo "Paste benchmark (bench_paste):"
  QT_QPA_PLATFORM=offscreen "$build/bench/paste/bench_paste"
fi

if [ -x "$build/bench/plain/bench_plain" ]; then
  echo
  echo "Huge text in a plain field (bench_plain):"
  QT_QPA_PLATFORM=offscreen "$build/bench/plain/bench_plain" | tee -a "$log" | grep -v '^GOAL|'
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
if grep -q '^GOAL|' "$log"; then
  echo
  echo "Goals in absolute figures:"
  echo
  echo "| Benchmark | Measured | Qt's line edit | Goal | |"
  echo "|---|---|---|---|---|"
  grep '^GOAL|' "$log" | sed 's/^GOAL//; s/$/|/'
fi
