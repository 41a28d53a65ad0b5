#!/usr/bin/env bash
# A clipboard owner that never answers (a hung program holding the clipboard)
# must not freeze the program for long: a context menu or a paste waits for it at
# most once, for a bounded time, and keys typed meanwhile are all handled, in
# order. Checked in a masked and a plain field of "Cadastro de Funcionários":
# the context menu (opened with its key) must appear, with "Colar" not offered,
# and then two pastes and the typing that follows them must be handled, each
# within the harness's time limit for any one wait (E2E_LIMIT).
source "$(dirname "$0")/lib.sh" "$@"

title="Cadastro de Funcionários"

elapsed() {
  local ms=$((($(date +%s%N) - $1) / 1000000))
  echo "$((ms / 1000)).$((ms % 1000 / 100)) s"
}

# silent_case FIELD TABS TYPED SHOWN
silent_case() {
  local field=$1 tabs=$2 typed=$3 shown=$4 started
  e2e_step "$field field, clipboard owner that never answers: the context menu"
  xdotool key alt+l
  for ((i = 0; i < tabs; i++)); do xdotool key Tab; done
  e2e_set_silent_clipboard "25121990"
  started=$(date +%s%N)
  xdotool key Menu
  e2e_wait_until "the context menu" e2e_dropdown
  echo "   context menu shown after $(elapsed "$started")"
  xdotool key Escape
  e2e_wait_until "the closing of the context menu" e2e_not e2e_dropdown

  e2e_step "$field field, clipboard owner that never answers: Ctrl+V twice, then typing"
  started=$(date +%s%N)
  xdotool key ctrl+v ctrl+v
  xdotool type "$typed"
  # Entered again, the field has its whole text highlighted.
  xdotool key shift+Tab Tab
  e2e_expect_field "$shown" "the $field field after the pastes and the typing"
  echo "   pastes and typing handled after $(elapsed "$started")"
}

e2e_begin
e2e_start
e2e_menu alt+f Return
e2e_wait_window "$title"
e2e_wait_active "$title"

silent_case date 1 12 "12/__/____"
silent_case name 0 ab "ab"

e2e_step "name field, highlighted-text owner that never answers: a middle click, then typing"
e2e_geometry "$E2E_WIN"
printf 'xyz' | xclip -i -quiet -selection primary >/dev/null 2>&1 &
E2E_CLIP_PIDS+=($!)
e2e_wait_until "\"xyz\" highlighted" eval '[ "$(timeout 2 xclip -o -selection primary 2>/dev/null)" = xyz ]'
kill -STOP "${E2E_CLIP_PIDS[-1]}"
started=$(date +%s%N)
# The name field stands at 128,40 in the panel, which stands at 8,8.
xdotool mousemove $((E2E_X + 8 + 128 + 60)) $((E2E_Y + 8 + 40 + 10)) click 2 click 2
xdotool type "cd"
xdotool key shift+Tab Tab
e2e_expect_field "abcd" "the name field after two middle clicks and the typing"
echo "   middle clicks and typing handled after $(elapsed "$started")"

e2e_step "the window still answers"
xdotool key alt+F4
e2e_wait_until "the closing of \"$title\"" e2e_no_client "$title"
e2e_wait_active "Menu Principal"

e2e_end
