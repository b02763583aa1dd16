#!/usr/bin/env bash
# A real drag between two Tunevine processes on one virtual X display: two rows selected in
# the first window are dragged with the mouse onto the second window, which appends them
# through its drop road, while the first marks them copied; then a row of the first window
# dragged onto its own list moves there.
#
#   two_window_drag_test.sh PROGRAM
#
# Needs Xvfb and xdotool (Debian packages xvfb and xdotool); where they are missing or no X
# server starts, the test is skipped (exit 77) and says why. Each window reports its rows
# through the file named by TUNEVINE_TEST_STATE_FILE (see src/gui/app/test_state_file.h).
# With TUNEVINE_TEST_SHOTS set to a folder, screenshots of each step are left there
# (ImageMagick's import).
set -u

program=${1:?give the tunevine program}

skip() {
  echo "SKIPPED: $*"
  exit 77
}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian packages xvfb and xdotool)"
done

work=$(mktemp -d)
started=()
stop_all() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap stop_all EXIT

report() {
  local name
  for name in one two; do
    echo "--- $name window's state"
    cat "$work/$name.state" 2>/dev/null
    echo "--- $name window's output"
    cat "$work/$name.log" 2>/dev/null
  done
}
fail() {
  echo "FAILED: $*"
  report
  exit 1
}

shot() {
  if [ -n "${TUNEVINE_TEST_SHOTS:-}" ] && command -v import >/dev/null; then
    mkdir -p "$TUNEVINE_TEST_SHOTS"
    import -window root "$TUNEVINE_TEST_SHOTS/$1.png"
  fi
}

# Waits up to the given seconds for a command to succeed.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The virtual display: Xvfb writes its display number to fd 3 once it takes clients.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
started+=("$xvfb")
display_ready() {
  grep -q '^[0-9]' "$work/display" || ! kill -0 "$xvfb" 2>/dev/null
}
wait_for 10 display_ready
grep -q '^[0-9]' "$work/display" ||
  skip "no X server could be started: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# The windows keep their settings in the test's own folder, never the user's.
export XDG_CONFIG_HOME="$work/config"

mkdir "$work/music"
list="$work/list.m3u"
printf '#EXTM3U\r\n' >"$list"
for name in a b c; do
  printf 'x' >"$work/music/$name.mp3"
  printf '%s\r\n' "$work/music/$name.mp3" >>"$list"
done

TUNEVINE_TEST_STATE_FILE="$work/one.state" "$program" "$list" >"$work/one.log" 2>&1 &
one=$!
started+=("$one")
TUNEVINE_TEST_STATE_FILE="$work/two.state" "$program" >"$work/two.log" 2>&1 &
two=$!
started+=("$two")

window_of() {
  timeout 20 xdotool search --sync --all --onlyvisible --pid "$1" --name 'Tunevine' | head -n 1
}
one_window=$(window_of "$one")
two_window=$(window_of "$two")
[ -n "$one_window" ] && [ -n "$two_window" ] || fail "the two windows did not appear"

# field STATE KIND INDEX COLUMN: a field of a line of a window's state file.
field() {
  awk -F '\t' -v kind="$2" -v index_="$3" -v column="$4" \
    '$1 == kind && (kind == "window" || $2 == index_) { print $column }' "$work/$1.state" 2>/dev/null
}
rows_of() {
  awk -F '\t' '$1 == "row" { print $3, $4, $7 }' "$work/$1.state" 2>/dev/null
}
at_x() {
  [ "$(field "$1" window - 2)" = "$2" ]
}
# No window manager places them: side by side, the second to the right of the first. A
# window just shown may still set its own place once, so the move is repeated until it holds.
place() {
  local tries
  for tries in 1 2 3 4 5; do
    xdotool windowmove "$2" "$3" 0
    wait_for 2 at_x "$1" "$3" && return 0
  done
  return 1
}
place one "$one_window" 0 || fail "the first window could not be placed"
place two "$two_window" 800 || fail "the second window could not be placed"
has_rows() {
  [ "$(rows_of "$1" | wc -l)" = "$2" ]
}
wait_for 20 has_rows one 3 || fail "the first window did not open the list"
shot 1-started

click_row() {
  xdotool mousemove "$(field one row "$1" 5)" "$(field one row "$1" 6)" sleep 0.2 click 1
}
click_row 0
xdotool keydown ctrl
click_row 1
xdotool keyup ctrl
selected() {
  [ "$(rows_of one | awk '{ print $2 }' | tr -d '\n')" = "110" ]
}
wait_for 10 selected || fail "the first two rows were not selected"
shot 2-selected

# drag_with_mouse FROM_X FROM_Y TO_X TO_Y SHOT: press, move there in small steps, release.
drag_with_mouse() {
  local i steps=30
  # Longer than a double-click after the last click, so the press is a press of its own.
  sleep 0.6
  xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1 sleep 0.2
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))
    sleep 0.05
  done
  sleep 0.5
  shot "$5"
  xdotool mouseup 1
}

# From a selected row onto the middle of the second window's list.
drag_with_mouse "$(field one row 1 5)" "$(field one row 1 6)" \
  $(($(field two window - 2) + 375)) $(($(field two window - 3) + 300)) 3-dragging
two_has_rows() {
  [ "$(rows_of two)" = "rsUntouched 0 $work/music/a.mp3
rsUntouched 0 $work/music/b.mp3" ]
}
one_marked() {
  [ "$(rows_of one)" = "rsCopied 1 $work/music/a.mp3
rsCopied 1 $work/music/b.mp3
rsUntouched 0 $work/music/c.mp3" ]
}
wait_for 15 two_has_rows || fail "the second window did not append the dragged files"
wait_for 15 one_marked || fail "the first window did not mark the dragged rows copied"
shot 4-dropped

# The first window is itself again: a click selects its last row alone. Dragged onto its own
# list, over the upper half of its first row, that row moves there: the list takes its own
# rows back as a move, copies nothing and adds nothing, and the second window hears nothing.
click_row 2
only_last_selected() {
  [ "$(rows_of one | awk '{ print $2 }' | tr -d '\n')" = "001" ]
}
wait_for 10 only_last_selected || fail "the first window took no click after the drag"
drag_with_mouse "$(field one row 2 5)" "$(field one row 2 6)" \
  "$(field one row 0 5)" $(($(field one row 0 6) - 4)) 5-dragging-onto-itself
one_moved() {
  [ "$(rows_of one)" = "rsUntouched 1 $work/music/c.mp3
rsCopied 0 $work/music/a.mp3
rsCopied 0 $work/music/b.mp3" ]
}
wait_for 10 one_moved || fail "the row dragged onto its own list did not move to the first place"
shot 6-moved
two_has_rows || fail "the second window changed on a drag that did not reach it"
echo "PASSED: the second window appended a.mp3 and b.mp3; the first marked them rsCopied, and"
echo "moved c.mp3 dragged onto its own first row there without copying it"
report
