#!/bin/sh
# The display choices in a real terminal under tmux: the 50-row choice in a
# 100 x 50 terminal fills 50 rows at the top left, a split and F6 work on it
# and quitting restores the terminal; in an 80 x 25 terminal the same choice
# shows its top-left part with a note on the last row, and a resize to 50
# rows shows all of it.
#
#   windows_tmux_test.sh PATH/TO/planix
#
# Exit status 77 (skipped) when tmux is not installed.
set -u
export LC_ALL=C.UTF-8

. "$(dirname "$0")/tmux_lib.sh"

# start SESSION WIDTH HEIGHT
start() {
  T new-session -d -x "$2" -y "$3" -s "$1" \
    "cd $home && ./planix; echo PLANIX-EXIT=\$?; exec sleep 600"
}
quit() {
  T send-keys -t "$1" / q y
  if wait_ended "$1" && [ "$status" = 0 ]; then
    check_restored "$1" "$1"
  else
    fail "$1: /QY did not quit with status 0"
  fi
}

# 1. 50 rows in a 100 x 50 terminal: the frame on row 47, the function keys
# on 48, the status line on 49; nothing right of column 79.
start big 100 50
wait_for big "READY!" 20 || fail "no READY indicator"
T send-keys -t big / s d Down Enter Escape Escape
if wait_for big "^ ( 1)" 10 && wait_for big "READY!" 5; then
  [ "$(screen big | grep -n '^ ( 1)' | cut -d: -f1)" = 48 ] || fail "the frame is not on row 47"
  screen big | sed -n 49p | grep -q '^ F1:?' || fail "the function-key line is not on row 48"
  screen big | sed -n 50p | grep -q "READY!" || fail "the status line is not on row 49: $(screen big | sed -n 48,50p)"
  screen big | grep -q '^.\{80\}.*[^ ]' && fail "text right of column 80"
else
  fail "the 50-row display did not come up"
fi
# A split on the third line, then F6 to the lower pane.
T send-keys -t big Down Down / w w p h
wait_for big "^ A2:" 5 || fail "the split did not move the pointer to A2"
T send-keys -t big F6
wait_for big "^ A3:" 5 || fail "F6 did not go to the lower pane"
quit big

# 2. The same choice in an 80 x 25 terminal: the top-left part and a note,
# never a garbled screen; a resize to 50 rows shows the whole screen.
start small 80 25
wait_for small "READY!" 20 || fail "no READY indicator (small)"
T send-keys -t small / s d Down Enter Escape Escape
wait_for small "top-left part of the 80x50 screen" 10 || fail "no note that the screen is cut"
wait_for small "^ A1:" 5 || fail "the top-left part is not shown"
T resize-window -t small -x 80 -y 50
wait_for small "^ ( 1)" 10 || fail "the resize to 50 rows did not show the whole screen"
screen small | grep -q "top-left part" && fail "the note stays after the terminal is big enough"
quit small

[ "$failures" -eq 0 ] || exit 1
echo "windows tmux: all checks passed"
