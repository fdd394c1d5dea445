#!/bin/sh
# Copy, insert and delete through the menus of the real program: a formula
# copied down follows each row; an inserted row moves cells and their
# references; deleting the referenced row turns the reference into ERR.
#
#   structure_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: structure_headless_test.sh PATH/TO/planix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$planix" --headless --screen="$work/c.txt" --keys='5{Right}+A1*2{Enter}/C{Enter}{Down}.{Down 3}{Enter}{Left}{Down 2}9{Enter}{Snap}/WIR{Enter}{Home}'
row() { snap=$1; n=$2; awk -v want="$snap" 'BEGIN { RS = "\f\n" } NR == want { print }' "$work/c.txt" | sed -n "${n}p"; }
row 1 5 | grep -q ' 9 *18 ' || fail "the copied formula in B3 should follow A3: $(row 1 5)"
last() { tail -n 25 "$work/c.txt" | sed -n "$1p"; }
last 5 | grep -q '^▐   3│ *[▒♦↑↓]*$' || fail "row 3 should be the inserted empty row: $(last 5)"
last 6 | grep -q ' 9 *18 ' || fail "row 4 should hold the moved cells: $(last 6)"

# Deleting row 5 turns +A5 in A10 into ERR, with "+ERR" as its text.
"$planix" --headless --screen="$work/d.txt" --keys='{Down 4}3{Enter}{Down 5}+A5{Enter}{Up 5}/WDR{Enter}{Down 4}'
head -1 "$work/d.txt" | grep -q '^ A9: +ERR' || fail "the reference should become ERR: $(head -1 "$work/d.txt")"
sed -n 11p "$work/d.txt" | grep -q 'ERR' || fail "A9 should show ERR"
echo ok
