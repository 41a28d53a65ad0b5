#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite once as
# built for use, then again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

# The Windows checks (tests/windows/: the program cross-built for Windows and
# driven under Wine) run in the first pass whenever a Qt for Windows is at hand.
set +e
qt_windows=$("$root/scripts/windows.sh" --which-qt)
qt_windows_status=$?
set -e
if [ "$qt_windows_status" = 0 ]; then
  echo "Windows checks: with the Qt for Windows in $qt_windows"
  "$root/scripts/setup.sh" windows
elif [ "$qt_windows_status" = 1 ]; then
  echo "Windows checks skipped: no Qt for Windows at hand (set LOJA_QT_WINDOWS to one, as .ci/run does, or build one once with scripts/windows.sh --qt)."
else
  exit 1
fi

"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j2)

"$root/scripts/build.sh" "$root/build-asan" -DLOJA_SANITIZE=ON -DLOJA_BENCH=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizer/ubsan.supp"
(cd "$root/build-asan" && ctest --output-on-failure -j2)
echo "All tests passed, plain and under the sanitizers."
