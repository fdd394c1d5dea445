#!/bin/sh
# Sorting through the menus of the real program (/Data Sort): keys 3, 'b,
# 1, 'A and an empty cell with their neighbours in column B; ascending gives
# 1, 3, the empty key, A, b, descending the reverse, each neighbour moving
# with its key; a formula outside the block (D5: +A2) keeps the address it
# names and shows the new A2.
#
#   data_sort_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: data_sort_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

sheet="3{Down}'b{Down}1{Down}'A{Home}{Right}10{Down}20{Down}30{Down}40{Down}50{Enter}"
outside="{Right 2}+A2{Enter}{Home}"
"$planix" --headless --screen="$work/s.txt" \
  --keys="$sheet$outside/DSDA1..B5{Enter}PA1{Enter}{Enter}G{Snap}/DSP{Enter}{BS}D{Enter}G{Snap}"
# Rows 1..5 of the sheet are lines 3..7 of snapshot $1 of file $2 (default
# s.txt): key, neighbour, D.
rows() { awk -v want="$1" 'BEGIN { RS = "\f\n" } NR == want { print }' "$work/${2:-s.txt}" | sed -n 3,7p | sed 's/^[^│]*│//' | cut -c1-40 | tr -s ' ' | sed 's/^ //; s/ $//' | tr '\n' '/'; }
got=$(rows 1)
[ "$got" = "1 30/3 10/50/A 40/b 20 3/" ] || fail "ascending: $got"
got=$(rows 2)
[ "$got" = "b 20/A 40/50/3 10/1 30 A/" ] || fail "descending: $got"

# The ranges travel with the worksheet: set, saved, erased (Go then does
# nothing), retrieved, and Go sorts.
"$planix" --headless --screen="$work/f.txt" \
  --keys="$sheet/DSDA1..B5{Enter}PA1{Enter}{Enter}Q/FSbook{Enter}/WEY/DSGQ{Snap}/FRbook{Enter}/DSG{Snap}"
got=$(rows 1 f.txt)
[ "$got" = "/////" ] || fail "/WEY should unset the ranges and empty the sheet: $got"
got=$(rows 2 f.txt)
[ "$got" = "1 30/3 10/50/A 40/b 20/" ] || fail "after retrieve: $got"
echo ok
