#!/bin/sh
# Mouse paths of READY mode through the real program: a click on "F9:Calc"
# of the function-key line recalculates as F9 does; a click in the grid moves
# the pointer; dragging a column border far to the left leaves width 0.
#
#   mouse_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: mouse_headless_test.sh PATH/TO/planix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$planix" --headless --screen="$work/s.txt"
fnline=$(sed -n 24p "$work/s.txt")
f9=$(printf '%s\n' "$fnline" | awk '{ print index($0, "F9:Calc") - 1 }')
[ "$f9" -gt 0 ] || fail "no F9:Calc label"

"$planix" --headless --screen="$work/c.txt" --keys="1{Right}+A1{Enter}{Left}7{Enter}{Snap}{Click $f9,23}" /NR
sed -n 3p "$work/c.txt" | grep -q ' 7 *1 ' || fail "under /NR B1 should wait for a recalculation"
tail -n 25 "$work/c.txt" | sed -n 3p | grep -q ' 7 *7 ' || fail "clicking F9:Calc should recalculate"

# A click on the cell under screen column 30, row 5 (C4 with the default widths).
"$planix" --headless --screen="$work/p.txt" --keys='{Click 30,5}'
head -1 "$work/p.txt" | grep -q '^ C4:' || fail "a click should move the pointer to C4: $(head -1 "$work/p.txt")"

# Drag the border of column B (its letters at screen column 21) far left.
"$planix" --headless --screen="$work/w.txt" --keys='{Press 21,1}{Move 0,1}{Release}'
sed -n 2p "$work/w.txt" | grep -q '\.B' && fail "column B should have width 0: $(sed -n 2p "$work/w.txt")"
sed -n 2p "$work/w.txt" | grep -q '\.C' || fail "column C should still show"
echo ok
