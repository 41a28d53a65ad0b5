# End-to-end harness, sourced by each scenario: drives the real program on a
# private X display (Xvfb) with the openbox window manager, with keys and clicks
# from xdotool, as a person at the keyboard would.
#
#   source "$(dirname "$0")/lib.sh" "$@"    # first argument: the program to run
#   e2e_begin                               # private display, window manager
#   e2e_start                               # program running, main window active
#   e2e_step "what the next checks are about"
#   e2e_menu alt+p Down Return              # choose a menu command
#   e2e_wait_window "Consulta de Produtos"  # sets E2E_WIN
#   ...
#   e2e_end                                 # reports and sets the exit code
#
# A new scenario is a script in this folder that does the above, and its name in
# the list in CMakeLists.txt here. Run one alone with
#   bash tests/e2e/<name>.sh build/loja
# ctest runs them with the label e2e: ctest -L e2e --output-on-failure
#
# Functions that find something set a global (E2E_WIN, E2E_EXIT, ...) instead of
# printing it, so that a failure inside them ends the scenario itself and not a
# subshell. Every wait is for a state, with a time limit; the only fixed waits are
# e2e_quiet_period, before checking that something did not happen.

# The E2E_ globals are read by the scenarios.
# shellcheck disable=SC2034

set -uo pipefail

E2E_PROGRAM=${1:?the program to run is the first argument}
E2E_NAME=$(basename "$0" .sh)
E2E_OUT=${E2E_OUT:-$PWD}          # screenshots and the program's output on failure
E2E_LIMIT=${E2E_LIMIT:-10}        # seconds for any one wait
E2E_QUIET=${E2E_QUIET:-0.5}       # seconds given to something that must not happen
E2E_STEP="start"
E2E_PID=
E2E_EXIT=
E2E_WIN=
E2E_MAIN=
E2E_TEXT=
E2E_CLIP=
E2E_FAULTS=()
E2E_CLIP_PIDS=()
E2E_ARGS=()                       # arguments given to the program by e2e_start
E2E_STARTED=$(date +%s%N)

source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/xsession.sh"

# ---------------------------------------------------------------------------
# Reporting

e2e_step() {
  E2E_STEP=$1
  echo "-- $E2E_STEP"
}

# Ends the scenario: names the step, saves a screenshot and the program's output.
e2e_fail() {
  echo "FAIL [$E2E_NAME] step \"$E2E_STEP\": $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    local shot="$E2E_OUT/$E2E_NAME-failure.png"
    import -window root "$shot" 2>/dev/null && echo "   screen at the failure: $shot" >&2
    echo "   windows of the program on $DISPLAY:" >&2
    e2e_list_viewable | sed 's/^/   | /' >&2
    xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || echo "   no window manager runs on $DISPLAY" >&2
  fi
  if [ -n "$E2E_PID" ] && ! kill -0 "$E2E_PID" 2>/dev/null; then
    wait "$E2E_PID"
    echo "   the program has ended, with exit code $?" >&2
    E2E_PID=
  fi
  if [ -s "$E2E_OUT/$E2E_NAME-program.log" ]; then
    echo "   program output:" >&2
    sed 's/^/   | /' "$E2E_OUT/$E2E_NAME-program.log" >&2
  fi
  exit 1
}

# e2e_expect ACTUAL EXPECTED WHAT
e2e_expect() {
  [ "$1" = "$2" ] || e2e_fail "$3: expected \"$2\", got \"$1\""
}

# e2e_fault_check DESCRIPTION COMMAND...
# A check that the program is known to fail: it is run and reported like any
# other, but the scenario goes on so that its remaining checks still run; the
# scenario fails at e2e_end. When the program is mended the check simply passes.
e2e_fault_check() {
  local what=$1
  shift
  if "$@"; then
    echo "   ok (the fault \"$what\" is mended)"
  else
    echo "FAIL [$E2E_NAME] step \"$E2E_STEP\": PROGRAM FAULT: $what" >&2
    E2E_FAULTS+=("$E2E_STEP: $what")
  fi
}

e2e_end() {
  local ms took
  ms=$((($(date +%s%N) - E2E_STARTED) / 1000000))
  took=$((ms / 1000)).$((ms % 1000 / 100))
  if ((${#E2E_FAULTS[@]})); then
    echo "FAIL [$E2E_NAME]: ${#E2E_FAULTS[@]} program fault(s), after $took s:" >&2
    printf '   %s\n' "${E2E_FAULTS[@]}" >&2
    exit 1
  fi
  echo "PASS [$E2E_NAME] in $took s"
  exit 0
}

# A fixed wait, only ever before checking that something did NOT happen.
e2e_quiet_period() {
  echo "   (waiting ${E2E_QUIET} s for any effect of $1)"
  sleep "$E2E_QUIET"
}

# e2e_within SECONDS COMMAND...: whether the command succeeds within the time.
# (The limit is printed with %.0f: mawk caps %d at 2^31 - 1, about 2.1 s.)
e2e_within() {
  local deadline
  deadline=$(($(date +%s%N) + $(awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000000000 }')))
  shift
  until "$@" >/dev/null; do
    (($(date +%s%N) <= deadline)) || return 1
    sleep 0.05
  done
}

e2e_not() {
  ! "$@"
}

# e2e_wait_until DESCRIPTION COMMAND...: waits until the command succeeds.
e2e_wait_until() {
  local what=$1
  shift
  e2e_within "$E2E_LIMIT" "$@" || e2e_fail "$what did not happen within $E2E_LIMIT s"
}

# ---------------------------------------------------------------------------
# The session and the program

e2e_begin() {
  trap e2e_cleanup EXIT
  xsession_start || e2e_fail "the X session did not start"
  # xsession_start sets traps of its own.
  trap e2e_cleanup EXIT
  trap 'e2e_fail "interrupted"' INT TERM
  echo "   display $DISPLAY"
}

# Ends every process started here: the program, clipboard owners, then the X
# session.
e2e_cleanup() {
  local p
  trap - EXIT INT TERM
  if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
    kill -TERM "$E2E_PID" 2>/dev/null
    for _ in $(seq 1 40); do kill -0 "$E2E_PID" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$E2E_PID" 2>/dev/null
    wait "$E2E_PID" 2>/dev/null
  fi
  # (A clipboard owner made silent is stopped: it takes the signal once continued.)
  for p in "${E2E_CLIP_PIDS[@]}"; do kill "$p" 2>/dev/null; kill -CONT "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  xsession_stop
}

# Starts the program in the background (E2E_PID) and waits until its main window
# is on screen and active (E2E_MAIN).
e2e_start() {
  [ -z "$E2E_PID" ] || e2e_fail "the program is already running"
  "$E2E_PROGRAM" "${E2E_ARGS[@]}" >"$E2E_OUT/$E2E_NAME-program.log" 2>&1 &
  E2E_PID=$!
  e2e_wait_window "Menu Principal"
  E2E_MAIN=$E2E_WIN
  e2e_wait_active "Menu Principal"
}

e2e_running() {
  [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null
}

# Waits until the program has ended (E2E_EXIT: its exit code).
e2e_wait_exit() {
  [ -n "$E2E_PID" ] || e2e_fail "the program is not running"
  e2e_wait_until "the end of the program" e2e_not e2e_running
  wait "$E2E_PID"
  E2E_EXIT=$?
  E2E_PID=
}

e2e_expect_running() {
  e2e_running || e2e_fail "the program ended ($1)"
}

# The program still answers as it should, whatever the scenario did to it: from
# the active main window, a window opens from the menu and closes again, and
# "&Sair" ends the program with exit code 0.
e2e_end_usable() {
  e2e_step "the program still opens and closes a window, and \"&Sair\" ends it with exit code 0"
  e2e_wait_active "Menu Principal"
  e2e_menu alt+p Return
  e2e_wait_window "Cadastro de Produtos"
  e2e_wait_active "Cadastro de Produtos"
  xdotool key alt+F4
  e2e_wait_until "the closing of \"Cadastro de Produtos\"" e2e_no_client "Cadastro de Produtos"
  e2e_wait_active "Menu Principal"
  xdotool key alt+s
  e2e_wait_exit
  e2e_expect "$E2E_EXIT" 0 "the exit code"
}

# ---------------------------------------------------------------------------
# Windows

e2e_regex_escape() {
  printf '%s' "$1" | sed 's/[][\.*^$?+(){}|/]/\\&/g'
}

e2e_title() {
  xdotool getwindowname "$1" 2>/dev/null
}

# The program's top-level windows that the window manager manages, in any state.
e2e_clients() {
  xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ','
}

e2e_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Prints "id<TAB>title" for each of the program's windows that is on screen.
e2e_list_viewable() {
  local w
  for w in $(e2e_clients); do
    e2e_viewable "$w" && printf '%s\t%s\n' "$w" "$(e2e_title "$w")"
  done
}

# Sets E2E_WIN to the on-screen window whose title is exactly TITLE, if any.
e2e_find_window() {
  local w
  E2E_WIN=
  # xdotool matches names case-insensitively: the title is compared again.
  for w in $(xdotool search --onlyvisible --name "^$(e2e_regex_escape "$1")\$" 2>/dev/null); do
    if [ "$(e2e_title "$w")" = "$1" ]; then E2E_WIN=$w; return 0; fi
  done
  return 1
}

# e2e_wait_window TITLE: waits until a window titled exactly TITLE is on screen.
e2e_wait_window() {
  local title=$1 deadline
  deadline=$(($(date +%s%N) + E2E_LIMIT * 1000000000))
  until e2e_find_window "$title"; do
    e2e_expect_running "while waiting for the window \"$title\""
    (($(date +%s%N) <= deadline)) || e2e_fail "no window \"$title\" within $E2E_LIMIT s"
    sleep 0.05
  done
}

# Sets E2E_WIN to the managed window titled exactly TITLE, on screen or not.
e2e_find_client() {
  local w
  E2E_WIN=
  for w in $(e2e_clients); do
    if [ "$(e2e_title "$w")" = "$1" ]; then E2E_WIN=$w; return 0; fi
  done
  return 1
}

e2e_no_client() {
  ! e2e_find_client "$1"
}

e2e_active_title() {
  xdotool getactivewindow getwindowname 2>/dev/null
}

e2e_is_active() {
  [ "$(e2e_active_title)" = "$1" ]
}

e2e_wait_active() {
  e2e_within "$E2E_LIMIT" e2e_is_active "$1" ||
    e2e_fail "the window \"$1\" was not active within $E2E_LIMIT s (active: \"$(e2e_active_title)\")"
}

# With no window manager nobody names an active window: the keyboard focus
# says where keys go.
e2e_focused_title() {
  xdotool getwindowfocus getwindowname 2>/dev/null
}

e2e_is_focused() {
  [ "$(e2e_focused_title)" = "$1" ]
}

e2e_wait_focused() {
  e2e_within "$E2E_LIMIT" e2e_is_focused "$1" ||
    e2e_fail "\"$1\" did not get the keyboard within $E2E_LIMIT s (it is with \"$(e2e_focused_title)\")"
}

# Sets E2E_X E2E_Y E2E_W E2E_H to a window's client area (absolute position and
# size), and E2E_FX E2E_FY E2E_FW E2E_FH to its frame's, from the window
# manager's frame extents.
e2e_geometry() {
  local info ext l r t b
  info=$(xwininfo -id "$1" 2>/dev/null) || e2e_fail "the window $1 is gone"
  E2E_X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  E2E_Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  E2E_W=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  E2E_H=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  ext=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  read -r l r t b <<<"${ext:-0 0 0 0}"
  E2E_FX=$((E2E_X - l))
  E2E_FY=$((E2E_Y - t))
  E2E_FW=$((E2E_W + l + r))
  E2E_FH=$((E2E_H + t + b))
}

# e2e_frame_at WINDOW X,Y: whether the window's frame is at that place.
e2e_frame_at() {
  e2e_geometry "$1"
  [ "$E2E_FX,$E2E_FY" = "$2" ]
}

# e2e_frame WINDOW: sets E2E_TEXT to the window's frame as WxH+X+Y.
e2e_frame() {
  e2e_geometry "$1"
  E2E_TEXT="${E2E_FW}x$E2E_FH+$E2E_FX+$E2E_FY"
}

# e2e_frame_is WINDOW WxH+X+Y: whether the window's frame is that (E2E_TEXT
# is left at what it is).
e2e_frame_is() {
  e2e_frame "$1"
  [ "$E2E_TEXT" = "$2" ]
}

# e2e_wm_state WINDOW: Normal, Iconic or Withdrawn.
e2e_wm_state() {
  xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'
}

e2e_net_wm_state() {
  xprop -id "$1" -notype _NET_WM_STATE 2>/dev/null
}

e2e_allowed_actions() {
  xprop -id "$1" -notype _NET_WM_ALLOWED_ACTIONS 2>/dev/null
}

# The id of the program's open drop-down menu (an unmanaged window), if any.
e2e_dropdown() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null); do
    if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

e2e_dropdown_other_than() {
  local d
  d=$(e2e_dropdown) && [ "$d" != "$1" ]
}

# e2e_menu ALT+LETTER [KEY...]: opens a drop-down of the menu bar, then presses
# the keys in it; Left and Right wait for the neighbouring drop-down to open.
e2e_menu() {
  local key open
  xdotool key "$1"
  e2e_wait_until "the drop-down menu of $1" e2e_dropdown
  shift
  for key in "$@"; do
    open=$(e2e_dropdown)
    xdotool key "$key"
    if [ "$key" = Left ] || [ "$key" = Right ]; then
      e2e_wait_until "the drop-down menu after $key" e2e_dropdown_other_than "$open"
    fi
  done
}

# e2e_click WINDOW X Y: a left click at a point of the window's client area.
e2e_click() {
  e2e_geometry "$1"
  xdotool mousemove "$((E2E_X + $2))" "$((E2E_Y + $3))" click 1
}

# Clicks the close box of the window's title bar (openbox's default theme puts it
# at the right end of the title bar).
e2e_click_close_box() {
  e2e_geometry "$1"
  xdotool mousemove "$((E2E_FX + E2E_FW - 11))" "$((E2E_FY + 10))" click 1
}

# ---------------------------------------------------------------------------
# Fields

# e2e_set_clipboard TEXT: puts the text into the clipboard, as another program
# that copied it would (E2E_CLIP: the xclip process that owns it, until another
# client takes the clipboard over).
e2e_set_clipboard() {
  printf '%s' "$1" | xclip -i -quiet -selection clipboard >/dev/null 2>&1 &
  E2E_CLIP=$!
  E2E_CLIP_PIDS+=("$E2E_CLIP")
  e2e_wait_until "\"$1\" in the clipboard" e2e_clipboard_is "$1"
}

# e2e_set_silent_clipboard TEXT: as e2e_set_clipboard, then the owner stops
# answering while it still holds the clipboard (a hung program).
e2e_set_silent_clipboard() {
  e2e_set_clipboard "$1"
  kill -STOP "$E2E_CLIP"
}

# Reads the text that Ctrl+C copies from the focused field (highlight it first)
# into E2E_TEXT, through the clipboard. A field that copies nothing ends the
# scenario when the time limit is over.
e2e_copy_field() {
  e2e_clipboard_after ctrl+c
}

# The same with Ctrl+X: E2E_TEXT is what the cut took from the field.
e2e_cut_field() {
  e2e_clipboard_after ctrl+x
}

e2e_clipboard_after() {
  local sentinel="e2e-sentinel-$RANDOM$RANDOM"
  e2e_set_clipboard "$sentinel"
  xdotool key "$1"
  e2e_wait_until "a copy from the field ($1)" e2e_not e2e_clipboard_is "$sentinel"
  E2E_TEXT=$(xclip -o -selection clipboard 2>/dev/null)
  kill "$E2E_CLIP" 2>/dev/null
  wait "$E2E_CLIP" 2>/dev/null
}

# e2e_expect_field EXPECTED WHAT: checks the text of the focused field, whose
# whole text is highlighted (as on entering it with Tab). An empty plain field
# copies nothing, so EXPECTED "" is checked by typing a mark at its end instead:
# the field held nothing if the mark is all of its text. The mark is then taken
# out again.
e2e_expect_field() {
  if [ -z "$1" ]; then
    xdotool key End
    xdotool type "#"
    xdotool key shift+Home
    e2e_copy_field
    [ "$E2E_TEXT" = "#" ] || e2e_fail "$2: expected an empty field, got \"${E2E_TEXT%#}\" before the mark \"#\""
    # The highlighted mark is taken out again.
    xdotool key BackSpace
  else
    e2e_copy_field
    e2e_expect "$E2E_TEXT" "$1" "$2"
  fi
}

# e2e_expect_fields WHAT EXPECTED...: checks the focused field and the fields
# that follow it in the Tab order, one EXPECTED text each (e2e_expect_field),
# moving on with Tab; the focus ends on the last of them.
e2e_expect_fields() {
  local what=$1 i=0
  shift
  while (($#)); do
    ((i == 0)) || xdotool key Tab
    e2e_expect_field "$1" "$what, field $((i + 1)) in the Tab order from the focused one"
    i=$((i + 1))
    shift
  done
}

# e2e_bind_letters LETTERS: gives each of these lower-case letters, and its
# capital, a key of its own on the keyboard map, so that xdotool type sends
# them as ordinary key presses. Without it xdotool maps a spare key for each
# letter while it types, a change that the program may read after the key
# itself, and capitals then arrive in lower case. Call it before e2e_start.
e2e_bind_letters() {
  local LC_ALL=C.UTF-8 letters=$1 codes letter i=0 args=()
  read -ra codes <<<"$(xmodmap -pke | awk 'NF == 3 && $2 > 8 {print $2}' | paste -sd ' ')"
  while [ -n "$letters" ]; do
    letter=${letters:0:1}
    letters=${letters:1}
    ((i < ${#codes[@]})) || e2e_fail "no spare key left for \"$letter\""
    args+=(-e "$(printf 'keycode %s = U%04X U%04X' "${codes[i]}" "'$letter" "'${letter^^}")")
    i=$((i + 1))
  done
  xmodmap "${args[@]}" || e2e_fail "the keyboard map did not take the letters \"$1\""
}

e2e_clipboard_is() {
  # (An owner that never answers would hold xclip for good: the time limit lets
  # the caller ask again, once another owner has taken over.)
  [ "$(timeout 2 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]
}
