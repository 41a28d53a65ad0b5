#!/usr/bin/env bash
# After start only the main window is on screen, at its designed place, 334
# pixels wide with an empty 18-pixel strip under its menu bar.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin
e2e_start

e2e_step "only \"Menu Principal\" is on screen"
e2e_expect "$(e2e_list_viewable | cut -f2)" "Menu Principal" "the program's windows on screen"

e2e_step "the main window's frame is at (273, 238)"
e2e_geometry "$E2E_MAIN"
e2e_expect "$E2E_FX,$E2E_FY" "273,238" "the frame's top-left corner"

e2e_step "the client area is 334 wide and 18 high under the menu bar"
e2e_expect "$E2E_W" 334 "the client area's width"
((E2E_H > 18)) || e2e_fail "the client area is $E2E_H high: no room for a menu bar above 18 pixels"
client_top=$E2E_Y
client_height=$E2E_H
# The menu bar lies inside the client window. A drop-down opens right under the
# menu bar, so its top edge gives the menu bar's height.
e2e_menu alt+p
e2e_geometry "$(e2e_dropdown)"
menu_bar=$((E2E_Y - client_top))
e2e_expect "$((client_height - menu_bar))" 18 "the height under the menu bar ($menu_bar high) of a client area $client_height high"

e2e_end
