#!/bin/sh
# Graphics screens in a real terminal under tmux: F10 shows the current graph
# as coloured half-block characters, the print preview likewise, and a key
# brings the sheet back; quitting restores the terminal. The sheet, drawn on
# the EGA graphics screen, shows as text, and a named graph over it in half
# blocks.
#
#   graph_tmux_test.sh PATH/TO/planix
#
# Exit status 77 (skipped) when tmux is not installed.
set -u
export LC_ALL=C.UTF-8

. "$(dirname "$0")/tmux_lib.sh"

# A program folder of its own whose configuration's last screen choice is 5
# (EGA 640 x 350, 16 colours): the sheet is drawn on the graphics screen.
mkdir "$work/home"
cp "$planix" "$home/PLANIX.hlp" "$home/PLANIX.prt" "$home/PLANIX.mnu" "$home/PLANIX.msg" "$work/home/"
(cd "$work" && "$work/home/planix" --headless --keys='/SU' >/dev/null 2>&1)
printf '\005\000' | dd of="$work/home/PLANIX.cfg" bs=1 seek=988 conv=notrunc 2>/dev/null
T new-session -d -x 80 -y 25 -s g "cd $work/home && ./planix; echo PLANIX-EXIT=\$?; exec sleep 600"
wait_for g "READY!" 20 || fail "no READY indicator"

# half_blocks WHAT: the pane is all half blocks, drawn in several colours.
half_blocks() {
  if wait_for g "▀▀▀▀▀▀▀▀" 10; then
    screen g | grep -q "READY!" && fail "$1: the sheet's text is still shown"
    colours=$(T capture-pane -p -e -t g | grep -o '[34]8;5;[0-9]*' | sed 's/^.8;5;//' | sort -u | wc -l)
    [ "$colours" -ge 3 ] || fail "$1: only $colours colours in the half blocks"
  else
    fail "$1: no half blocks"
  fi
}

# Three months and their values; a bar graph of them viewed with F10.
T send-keys -t g -l "'Jan"
T send-keys -t g Down
T send-keys -t g -l "'Feb"
T send-keys -t g Down
T send-keys -t g -l "'Mar"
T send-keys -t g Home Right
T send-keys -t g -l 10
T send-keys -t g Down
T send-keys -t g -l 20
T send-keys -t g Down
T send-keys -t g -l 15
T send-keys -t g Home
T send-keys -t g -l "/GTBDX"
T send-keys -t g Home . Down Down Enter
T send-keys -t g A Home Right . Down Down Enter Q Escape Escape
wait_for g "READY!" 10 || fail "not READY after setting the graph"
T send-keys -t g F10
half_blocks "F10"
T send-keys -t g x
wait_for g "READY!" 10 || fail "a key did not bring the sheet back from the graph"
screen g | grep -q "Jan" || fail "the sheet's text is not shown again"

# The print preview of the same rows.
T send-keys -t g -l "/PRA1..B3"
T send-keys -t g Enter V
half_blocks "the preview"
T send-keys -t g Escape
wait_for g "Range A1..B3" 10 || fail "ESC did not end the preview"
T send-keys -t g Escape Escape
wait_for g "READY!" 10 || fail "not READY after the print menu"

# The named graph over D1..H1 as Name Insert leaves it.
T send-keys -t g -l "/GNCSALES"
T send-keys -t g Enter Escape Escape Escape Right Right Right
T send-keys -t g -l "/GNISALES"
T send-keys -t g Enter Enter Escape Escape Escape Home
wait_for g "READY!" 10 || fail "not READY after inserting the picture"
# Text cells stay text, the picture's cells are half blocks.
if wait_for g "▀▀▀" 10; then
  screen g | grep -q "READY!" || fail "EGA sheet: the status line is not text"
  screen g | grep -q "Jan  *10" || fail "EGA sheet: the data is not text"
  [ "$(screen g | grep -c '▀▀▀')" -le 12 ] || fail "EGA sheet: half blocks beyond the picture"
else
  fail "EGA sheet: the picture is not drawn in half blocks"
fi

T send-keys -t g / q y
if wait_ended g; then
  [ "$status" = 0 ] || fail "quit gave status $status"
  check_restored g "quit"
else
  fail "/QY did not quit"
fi
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "graph screens in the terminal: all checks passed"
