#!/usr/bin/env bash
# Without a display to reach, the program fails as a start-up failure: exit code
# 1 and one line on standard error that names the display it tried.
set -uo pipefail
program=${1:?the program to run is the first argument}
failures=0

# check WHAT EXPECTED_WORDS ENV...: runs the program with the environment given.
check() {
  local what=$1 words=$2 err code lines
  shift 2
  echo "-- $what"
  err=$(mktemp)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE= "$@" timeout 20 "$program" 2>"$err" >/dev/null
  code=$?
  lines=$(wc -l <"$err")
  if [ "$code" != 1 ] || [ "$lines" != 1 ] || ! grep -qF -- "$words" "$err"; then
    echo "FAIL [no_display] $what: exit code $code, $lines line(s) on standard error, expected 1 line naming $words:" >&2
    sed 's/^/   | /' "$err" >&2
    failures=$((failures + 1))
  else
    echo "   $(cat "$err")"
  fi
  rm -f "$err"
}

check "DISPLAY unset" "DISPLAY"
check "DISPLAY naming no server" '":217"' DISPLAY=:217
check "DISPLAY naming no host" '"nohost.invalid:0"' DISPLAY=nohost.invalid:0

if ((failures)); then exit 1; fi
echo "PASS [no_display]"
