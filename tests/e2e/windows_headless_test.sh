#!/bin/sh
# Windows, panes and display settings through the real program: new windows
# and their cascade, the seventh window refused, the splits, the number of
# panels, the 50-row display, a screen colour, and three windows saved with a
# sheet and retrieved again.
#
#   windows_headless_test.sh PATH/TO/planix
set -u
export LC_ALL=C.UTF-8
planix=${1:?usage: windows_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
snap() { awk -v n="$2" 'BEGIN { RS = "\f\n" } NR == n { printf "%s", $0 }' "$1"; }
# run NAME KEYS [OPTIONS...]: the screens in NAME.txt, the events in NAME.ev
run() {
  name=$1 keys=$2
  shift 2
  "$planix" --headless --screen="$work/$name.txt" --events="$work/$name.ev" --keys="$keys" "$@"
}
beeps() { grep -c '^beep$' "$work/$1.ev"; }
# line NAME SNAP ROW: row ROW (1-based) of the SNAPth screen
line() { snap "$work/$1.txt" "$2" | sed -n "$3p"; }
# at NAME SNAP ROW COL TEXT: TEXT stands at 0-based column COL of that row
at() {
  line "$1" "$2" "$3" | grep -q "^.\{$4\}$(printf '%s' "$5" | sed 's/[][\\.*^$]/\\&/g')"
}

# Three windows cascaded on 25 x 80: frames (7,2,77,20), (13,3,78,21) and
# (19,4,79,22), each frame's label at its bottom-left corner; the last is
# current.
run cascade '/WWAAC{Esc}{Esc}{Esc}{Snap}'
at cascade 1 2 77 '┐' || fail "window 1 should end at column 77: $(line cascade 1 2)"
at cascade 1 3 78 '┐' || fail "window 2 should end at column 78: $(line cascade 1 3)"
at cascade 1 4 79 '┐' || fail "window 3 should end at column 79: $(line cascade 1 4)"
at cascade 1 21 0 ' ( 1)' || fail "window 1's frame should be on row 20: $(line cascade 1 21)"
at cascade 1 22 6 ' ( 2)' || fail "window 2's frame should be on row 21: $(line cascade 1 22)"
at cascade 1 23 12 ' ( 3)' || fail "window 3's frame should be on row 22: $(line cascade 1 23)"
line cascade 1 24 | grep -q '^ F1:?' || fail "the function-key line should stay on row 23"

# F6 in a window without panes goes to the next window, F7 cycles on.
run next '/WWA{Esc}{Esc}{Esc}{F6}{Snap}{F7}{Snap}'
line next 1 23 | grep -q '^ ( 1)│▌' || fail "F6 should bring window 1 to the front: $(line next 1 23)"
line next 2 23 | grep -q '^ ( 1)│ ( 2)│▌' || fail "F7 should bring window 2 back: $(line next 2 23)"

# The mouse: dragging the bottom-right corner sizes the window; a click in
# another window makes it current.
run drag '{Press 79,22}{Move 60,15}{Move 60,15}{Release}{Snap}'
line drag 1 16 | grep -q '^ ( 1)│▌' || fail "the frame should follow the drag to row 15: $(line drag 1 16)"
at drag 1 2 60 '┐' || fail "the frame should follow the drag to column 60: $(line drag 1 2)"
run click '/WWAC{Esc}{Esc}{Esc}{Click 2,5}{Snap}'
line click 1 22 | grep -q '^ ( 1)│▌' || fail "a click in window 1 should make it current: $(line click 1 22)"

# The seventh window is refused; the six stay.
run seven '/WWAAAAAA{Snap}{Esc}{Esc}{Esc}{Esc}{Snap}'
snap "$work/seven.txt" 1 | grep -q 'Max Windows Exceeded' || fail "no 'Max Windows Exceeded'"
at seven 2 23 30 ' ( 6)' || fail "six windows should remain: $(line seven 2 23)"

# A horizontal split with the pointer on the pane's third line: two rows
# above, the pointer up on A2, the lower pane from row 3 with its letters.
run hsplit '{Down 2}/WWPH{Snap}'
line hsplit 1 1 | grep -q '^ A2:' || fail "the pointer should move up to A2: $(line hsplit 1 1)"
line hsplit 1 4 | grep -q '^▐   2│' || fail "the upper pane should end with row 2"
line hsplit 1 5 | grep -q '^\[  A \]' || fail "the lower pane's letters should be on row 4"
line hsplit 1 6 | grep -q '^▐   3│' || fail "the lower pane should start with row 3"

# A vertical split in the first column beeps and splits nothing; in column C
# it gives two panes side by side.
run vsplit '/WWPV{Snap}{Right 2}/WWPV{Snap}'
[ "$(beeps vsplit)" -ge 1 ] || fail "a vertical split in column A should beep"
[ "$(line vsplit 1 2 | grep -o '\[' | wc -l)" -eq 1 ] || fail "nothing should split in column A"
line vsplit 2 2 | grep -q '^\[  A \].......A│.......B│ \[' || fail "the left pane should hold A and B: $(line vsplit 2 2)"
line vsplit 2 1 | grep -q '^ C1:' || fail "the pointer should stay on C1 in the right pane"

# Three panels: 8192 div 3 = 2730 rows each, so row 2732 is row 2 of panel B.
run panels '/WP3{Enter}{F5}A2732{Enter}{Snap}'
line panels 1 1 | grep -q '^ B:A2:' || fail "row 2732 should be B:A2 with 3 panels: $(line panels 1 1)"

# The 50-row display (VGA): 50 rows dumped, the frame, function-key and
# status lines moved to the bottom; back to 25 rows afterwards.
run tall '/SD{Down}{Enter}{Esc}{Esc}{Snap}/SD{Enter}{Esc}{Esc}{Snap}'
[ "$(snap "$work/tall.txt" 1 | wc -l)" -eq 50 ] || fail "the 50-row display should dump 50 rows"
line tall 1 48 | grep -q '^ ( 1)' || fail "the frame should be on row 47: $(line tall 1 48)"
line tall 1 49 | grep -q '^ F1:?' || fail "the function-key line should be on row 48"
line tall 1 50 | grep -q 'READY' || fail "the status line should be on row 49"
[ "$(snap "$work/tall.txt" 2 | wc -l)" -eq 25 ] || fail "entry A should give 25 rows again"
line tall 2 23 | grep -q '^ ( 1)' || fail "the window should fit 25 rows again: $(line tall 2 23)"
# Entry D without EGA/VGA is refused.
run noega '/SD{Down 3}{Enter}{Snap}' --video=cga
snap "$work/noega.txt" 1 | grep -q 'EGA/VGA Video card Not Found' || fail "entry D should need EGA/VGA"

# A colour: Value one foreground further (07h to 08h) shows in the sheet's
# cells; a typed colour out of 0..255 beeps and keeps it.
"$planix" --headless --attrs="$work/before.attr" --keys='{Esc}'
"$planix" --headless --attrs="$work/after.attr" --events="$work/colour.ev" \
  --keys='/SCV{Right}{Enter}V999{Enter}Q'
cell() { sed -n "$2p" "$1" | cut -c"$(($3 * 2 + 1))-$(($3 * 2 + 2))"; }
[ "$(cell "$work/before.attr" 5 20)" = 07 ] || fail "a cell should start in 07h: $(cell "$work/before.attr" 5 20)"
[ "$(cell "$work/after.attr" 5 20)" = 08 ] || fail "the Value colour should now be 08h: $(cell "$work/after.attr" 5 20)"
[ "$(grep -c '^beep$' "$work/colour.ev")" -ge 1 ] || fail "colour 999 should beep"

# Three windows saved with the sheet come back exactly on retrieve.
run save '/WWAAC{Esc}{Esc}{Esc}{Down 3}/FSthree{Enter}{Snap}'
run load '/FRthree{Enter}{Snap}'
[ "$(snap "$work/save.txt" 1)" = "$(snap "$work/load.txt" 1)" ] || fail "the retrieved windows differ"
# Saved on 50 rows, retrieved on 25: the windows are fitted with a beep.
run big '/SD{Down}{Enter}{Esc}{Esc}{Down 40}/FSbig{Enter}'
run small '/FRbig{Enter}{Snap}'
[ "$(beeps small)" -ge 1 ] || fail "windows taller than the screen should beep"
line small 1 23 | grep -q '^ ( 1)' || fail "the window should be fitted to 25 rows: $(line small 1 23)"

echo "windows headless: all checks passed"
