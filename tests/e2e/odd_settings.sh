#!/usr/bin/env bash
# Odd settings of the toolkit and the display give a working main window or one
# clear line and exit code 1, never a crash, a process without a window, or a
# window no one can use:
# - platform plugins that would serve the windows over the network are
#   refused, and one that cannot start (linuxfb without a frame buffer) says so
#   in one line;
# - a scale factor that is not a positive number is ignored, one out of range
#   is brought to 0.75 or 5, with one line;
# - a density out of 72 to 480 pixels per inch (QT_FONT_DPI or the X server's
#   Xft.dpi) is brought within, with one line: the main window is then as large
#   as at that end of the range.
source "$(dirname "$0")/lib.sh" "$@"

# refused WHAT WORDS ENV...: the program ends with exit code 1 and one line
# that holds WORDS.
refused() {
  local what=$1 words=$2 code lines
  shift 2
  e2e_step "$what: one line and exit code 1"
  env "$@" timeout 20 "$E2E_PROGRAM" >"$E2E_OUT/$E2E_NAME-program.log" 2>&1
  code=$?
  lines=$(wc -l <"$E2E_OUT/$E2E_NAME-program.log")
  echo "   $(head -c 300 "$E2E_OUT/$E2E_NAME-program.log")"
  e2e_expect "$code" 1 "the exit code"
  e2e_expect "$lines" 1 "the lines on standard error"
  grep -qF -- "$words" "$E2E_OUT/$E2E_NAME-program.log" || e2e_fail "the line does not name $words"
}

# main_size ENV...: starts the program with the environment given, sets SIZE to
# its main window's client size and LINES to its lines on standard error, and
# ends it with Alt+S (exit code 0).
main_size() {
  E2E_PROGRAM_ENV=("$@")
  env "$@" "$E2E_PROGRAM" >"$E2E_OUT/$E2E_NAME-program.log" 2>&1 &
  E2E_PID=$!
  e2e_wait_window "Menu Principal"
  E2E_MAIN=$E2E_WIN
  e2e_wait_active "Menu Principal"
  e2e_geometry "$E2E_MAIN"
  SIZE="${E2E_W}x$E2E_H"
  xdotool key alt+s
  e2e_wait_exit
  e2e_expect "$E2E_EXIT" 0 "the exit code"
  LINES_OUT=$(wc -l <"$E2E_OUT/$E2E_NAME-program.log")
  [ "$LINES_OUT" = 0 ] || echo "   $(cat "$E2E_OUT/$E2E_NAME-program.log")"
}

e2e_begin

refused "the vnc plugin, which listens on the network" '"vnc"' QT_QPA_PLATFORM=vnc
refused "the vnc plugin with arguments, after a local one" '"vnc"' "QT_QPA_PLATFORM=offscreen;VNC:size=800x600"
refused "linuxfb without a frame buffer" 'linuxfb' QT_QPA_PLATFORM=linuxfb:fb=/dev/null/none

e2e_step "the main window's size at the designed density, and at either end of the range"
main_size
plain=$SIZE
main_size QT_FONT_DPI=480
largest=$SIZE
main_size QT_FONT_DPI=72
smallest=$SIZE
echo "   96 ppi: $plain; 480 ppi: $largest; 72 ppi: $smallest"
e2e_expect "$LINES_OUT" 0 "the lines on standard error within the range"

cases=(
  "QT_FONT_DPI=2147483647|$largest"
  "QT_FONT_DPI=100000|$largest"
  "QT_FONT_DPI=1|$smallest"
  "Xft.dpi: 2147483647|$largest"
  "Xft.dpi: 1|$smallest"
  "QT_SCALE_FACTOR=-1|$plain"
  "QT_SCALE_FACTOR=0|$plain"
  "QT_SCALE_FACTOR=nan|$plain"
  "QT_SCALE_FACTOR=inf|$plain"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r setting expected <<<"$entry"
  e2e_step "$setting: the main window as expected, and one line"
  if [[ $setting == Xft.dpi:* ]]; then
    echo "$setting" | xrdb -merge
    main_size
    echo "Xft.dpi: 96" | xrdb -merge
  else
    main_size "$setting"
  fi
  e2e_expect "$SIZE" "$expected" "the main window's client size"
  e2e_expect "$LINES_OUT" 1 "the lines on standard error"
done

e2e_step "QT_SCALE_FACTOR=1e9: brought to 5, the main window as at 5, and one line"
main_size QT_SCALE_FACTOR=5
at_five=$SIZE
main_size QT_SCALE_FACTOR=1e9
e2e_expect "$SIZE" "$at_five" "the main window's client size"
e2e_expect "$LINES_OUT" 1 "the lines on standard error"

e2e_end
