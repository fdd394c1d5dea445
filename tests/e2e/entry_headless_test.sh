#!/bin/sh
# The whole path, typed through the real program: numbers, a formula that
# follows its reference, POINT mode, F9 in the edit line, and manual
# recalculation with F9 under "/NR".
#
#   entry_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: entry_headless_test.sh PATH/TO/planix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
row() { sed -n "$(($1 + 1))p" "$2"; }

"$planix" --headless --screen="$work/a.txt" --keys='21{Right}+A1*2{Enter}{Snap}{Left}5{Enter}'
first=$(row 2 "$work/a.txt")
echo "$first" | grep -q ' 21 *42 ' || fail "B1 should show 42 after +A1*2: $first"
last=$(tail -n 25 "$work/a.txt" | sed -n 3p)
echo "$last" | grep -q ' 5 *10 ' || fail "B1 should follow A1 to 10: $last"

# In A3, "+A1+" then Down points at A4; Enter stores and stays on A3.
"$planix" --headless --screen="$work/p.txt" --keys='{Down 2}+A1+{Down}{Snap}{Enter}'
grep -q ' POINT' "$work/p.txt" || fail "no POINT indicator"
grep -q '+A1+A4' "$work/p.txt" || fail "the edit line should read +A1+A4"
tail -n 25 "$work/p.txt" | head -1 | grep -q '^ A3: +A1+A4' || fail "the pointer should stay on A3"

# F9 in the edit line evaluates in place; Enter stores the number.
"$planix" --headless --screen="$work/f.txt" --keys='+2*3{F9}{Snap}{Enter}'
head -n 25 "$work/f.txt" | grep -q '^6 *$' || head -n 25 "$work/f.txt" | grep -q ' 6 ' || fail "F9 should show 6"
tail -n 25 "$work/f.txt" | head -1 | grep -q '^ A1: 6 ' || fail "A1 should hold the number 6"

# Manual recalculation: the dependent changes only after F9.
"$planix" --headless --screen="$work/m.txt" --keys='1{Right}+A1{Enter}{Left}7{Enter}{Snap}{F9}' /NR
row 2 "$work/m.txt" | grep -q ' 7 *1 ' || fail "under /NR B1 should keep 1 until F9: $(row 2 "$work/m.txt")"
tail -n 25 "$work/m.txt" | sed -n 3p | grep -q ' 7 *7 ' || fail "F9 should bring B1 to 7"
echo ok
