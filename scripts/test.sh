#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite once as
# built for use, then again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j2)

"$root/scripts/build.sh" "$root/build-asan" -DLOJA_SANITIZE=ON -DLOJA_BENCH=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizer/ubsan.supp"
(cd "$root/build-asan" && ctest --output-on-failure -j2)
echo "All tests passed, plain and under the sanitizers."
