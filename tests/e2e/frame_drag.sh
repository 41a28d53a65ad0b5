#!/usr/bin/env bash
# A fixed-size window that can be maximised: openbox lets its frame be dragged,
# and the program undoes each step of the drag as it comes. Through a drag of any
# corner or edge the frame never jumps: each of its places and sizes keeps the
# edges that the drag does not pull where they were, and it ends where it
# started, at its own size.
source "$(dirname "$0")/lib.sh" "$@"

NEIGHBOUR=(/usr/bin/python3 "$(dirname "$0")/neighbour.py")

# Handle | where it is on the frame (x, y: 0 the left or top edge, 1 the middle,
# 2 the right or bottom edge) | the way it is pulled (dx, dy).
handles=(
  "bottom-right|2 2|1 1"
  "bottom|1 2|0 1"
  "right|2 1|1 0"
  "top-right|2 0|1 -1"
  "top|1 0|0 -1"
  "top-left|0 0|-1 -1"
  "left|0 1|-1 0"
  "bottom-left|0 2|-1 1"
)

frame_window() { xwininfo -id "$1" -tree | awk '/Parent window id/ {print $4}'; }
frame_is() { e2e_geometry "$1"; [ "$E2E_FX $E2E_FY $E2E_FW $E2E_FH" = "$2" ]; }

# drag WINDOW TITLE: drags each handle of the window's frame outward in steps.
# (Each drag starts where the one before ended, and so checks it for a late
# step; the last is waited on.)
drag() {
  local w=$1 title=$2 frame entry what at pull ax ay dx dy x y i log watcher fx fy fw fh bad
  frame=$(frame_window "$w")
  e2e_geometry "$w"
  fx=$E2E_FX fy=$E2E_FY fw=$E2E_FW fh=$E2E_FH
  for entry in "${handles[@]}"; do
    IFS='|' read -r what at pull <<<"$entry"
    read -r ax ay <<<"$at"
    read -r dx dy <<<"$pull"
    e2e_step "a drag of the $what of \"$title\" moves no edge that it does not pull"
    frame_is "$w" "$fx $fy $fw $fh" ||
      e2e_fail "before the drag the frame is ${E2E_FW}x$E2E_FH at $E2E_FX,$E2E_FY, not ${fw}x$fh at $fx,$fy"
    x=$((fx + ax * (fw - 1) / 2))
    y=$((fy + ay * (fh - 1) / 2))
    log="$E2E_OUT/$E2E_NAME-frames.log"
    "${NEIGHBOUR[@]}" frames "$frame" >"$log" 2>&1 &
    watcher=$!
    E2E_CLIP_PIDS+=("$watcher")
    e2e_wait_until "the frame watcher" grep -qx ready "$log"
    xdotool mousemove "$x" "$y" mousedown 1
    for i in $(seq 1 8); do
      xdotool mousemove $((x + dx * i * 6)) $((y + dy * i * 5))
      sleep 0.03
    done
    xdotool mouseup 1
    e2e_within "$E2E_LIMIT" frame_is "$w" "$fx $fy $fw $fh" ||
      e2e_fail "the frame ended ${E2E_FW}x$E2E_FH at $E2E_FX,$E2E_FY, not ${fw}x$fh at $fx,$fy"
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
    # Each place and size: on either axis, the near edge or the far edge stays.
    bad=$(awk -v x="$fx" -v y="$fy" -v w="$fw" -v h="$fh" '
      NF == 4 && !(($1 == x || $1 + $3 == x + w) && ($2 == y || $2 + $4 == y + h)) { print $3 "x" $4 " at " $1 "," $2 }
    ' "$log" | sort -u | paste -sd ';' -)
    [ -z "$bad" ] || e2e_fail "the frame (${fw}x$fh at $fx,$fy) jumped during the drag: $bad"
    echo "   $(grep -c '^[0-9-]' "$log") places and sizes, none a jump"
  done
  e2e_quiet_period "any late step"
  frame_is "$w" "$fx $fy $fw $fh" ||
    e2e_fail "the frame is now ${E2E_FW}x$E2E_FH at $E2E_FX,$E2E_FY, not ${fw}x$fh at $fx,$fy"
}

e2e_begin
e2e_start
drag "$E2E_MAIN" "Menu Principal"

for entry in "alt+p Down Return|Consulta de Produtos" "alt+p Right Right Down Return|Consultas de Cadastro de Clientes"; do
  IFS='|' read -r keys title <<<"$entry"
  # shellcheck disable=SC2086
  e2e_menu $keys
  e2e_wait_window "$title"
  e2e_wait_active "$title"
  drag "$E2E_WIN" "$title"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
  e2e_wait_active "Menu Principal"
done

e2e_end_usable
e2e_end
