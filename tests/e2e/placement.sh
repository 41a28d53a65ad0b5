#!/usr/bin/env bash
# The customer registration window opens centred on the screen the first time,
# and later where it was left.
source "$(dirname "$0")/lib.sh" "$@"

title="Cadastro de Clientes"
open_window() {
  e2e_menu alt+f Right Return
  e2e_wait_window "$title"
  window=$E2E_WIN
  e2e_wait_active "$title"
}
close_window() {
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
  e2e_wait_active "Menu Principal"
}

e2e_begin
e2e_start
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')

# frame_places CLIENT LOG: the places of the client's frame window from the
# moment it is mapped, as the X server reported them to `xev` (one per line).
frame_places() {
  awk -v client="$(printf '0x%x' "$1")" '
    /^ReparentNotify/ { getline; if ($4 == client ",") { frame = $6; sub(",", "", frame) } }
    /^MapNotify/ { getline; if (frame != "" && $4 == frame ",") mapped = 1 }
    /^ConfigureNotify/ { getline; if (mapped && $4 == frame ",") print $5 }
  ' "$2" | sed 's/[()]//g; s/,$//'
}

e2e_step "\"$title\" opens centred on the $screen screen, where it first appears"
xev -root -event substructure >"$E2E_OUT/$E2E_NAME-xev.log" 2>&1 &
E2E_CLIP_PIDS+=($!)
sleep 0.3
open_window
e2e_quiet_period "any late move"
kill "${E2E_CLIP_PIDS[-1]}"
places=$(frame_places "$window" "$E2E_OUT/$E2E_NAME-xev.log" | sort -u | tr '\n' ' ')
e2e_expect "$(wc -w <<<"$places")" 1 "the number of places the frame took once mapped ($places)"
e2e_geometry "$window"
centre="$(((${screen%x*} - E2E_FW) / 2)),$(((${screen#*x} - E2E_FH) / 2))"
# Where it first appears is where it stays: no jump once it is framed.
first="$E2E_FX,$E2E_FY"
e2e_expect "$first" "$centre" "where the frame ${E2E_FW}x$E2E_FH first appears"
e2e_quiet_period "any late move"
e2e_frame_at "$window" "$centre" || e2e_fail "the frame moved from $first to $E2E_FX,$E2E_FY"

e2e_step "moved and closed, \"$title\" reopens where it was left"
xdotool windowmove "$window" 40 60
e2e_wait_until "the move of \"$title\"" e2e_not e2e_frame_at "$window" "$centre"
left="$E2E_FX,$E2E_FY"
close_window
open_window
e2e_within "$E2E_LIMIT" e2e_frame_at "$window" "$left" || e2e_fail "the frame is at $E2E_FX,$E2E_FY, not at $left where it was left"
close_window

e2e_end
