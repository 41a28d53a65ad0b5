#!/usr/bin/env bash
# The program reads no command line: the toolkit's own options (mirrored
# layout, a window title, a geometry, a style) change nothing.
source "$(dirname "$0")/lib.sh" "$@"

# Sets SHOT to a picture of the main window and PLACE to its frame's geometry.
look_at_main() {
  e2e_geometry "$E2E_MAIN"
  PLACE="${E2E_FW}x$E2E_FH+$E2E_FX+$E2E_FY"
  SHOT="$E2E_OUT/$E2E_NAME-$1.png"
  import -window "$E2E_MAIN" "$SHOT"
}

e2e_begin
e2e_step "without arguments"
e2e_start
look_at_main plain
plain_place=$PLACE
plain_shot=$SHOT
xdotool key alt+s
e2e_wait_exit

e2e_step "with the toolkit's options the main window is the same, in title, place, size and pixels"
E2E_ARGS=(-reverse -qwindowtitle XYZ -qwindowgeometry 300x200+10+10 -style fusion -title XYZ)
e2e_start
look_at_main options
e2e_expect "$(e2e_title "$E2E_MAIN")" "Menu Principal" "the title"
e2e_expect "$PLACE" "$plain_place" "the frame's geometry"
differing=$(compare -metric AE "$plain_shot" "$SHOT" null: 2>&1)
e2e_expect "$differing" 0 "the number of pixels that differ from the window started without arguments"
e2e_step "and the program still ends with exit code 0"
xdotool key alt+s
e2e_wait_exit
e2e_expect "$E2E_EXIT" 0 "the exit code"
e2e_end
