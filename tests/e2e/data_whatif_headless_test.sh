#!/bin/sh
# What-if tables, fill, parse and the distribution through the menus of the
# real program (/Data Table, Fill, Parse, Distribution):
#   - a one-input table of +A1*2 and +A1*3 over 1..3 gives 2 4 6 and 3 6 9,
#     and A1 reads as before (a long number, or nothing when it was empty);
#   - the table range and input cell follow an inserted row, and the table
#     run again with its offered ranges picks up a changed input value;
#   - ESC stops a table, the input cell put back;
#   - a two-input multiplication table;
#   - the ranges travel with the worksheet and the option box shows them;
#   - FILL B1..C3 from 10 by 5, and a fill of dates by @DATE and 7;
#   - PARSE of a label into a number, a number and a label;
#   - the distribution of 1 2 2 3 5 into the bins 2 and 4, with and
#     without /NW.
#
#   data_whatif_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: data_whatif_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

# Snapshot $1 of file $2: the control panel's first line, trimmed.
panel() { awk -v want="$1" 'BEGIN { RS = "\f\n" } NR == want { print }' "$work/$2" | sed -n 1p | sed 's/ *$//'; }
# Sheet rows $3..$4 of snapshot $1 of file $2, cells squeezed, rows joined by "/".
rows() {
  awk -v want="$1" 'BEGIN { RS = "\f\n" } NR == want { print }' "$work/$2" |
    sed -n "$(($3 + 2)),$(($4 + 2))p" | sed 's/^[^│]*│//' | cut -c1-54 | tr -s ' ' |
    sed 's/^ //; s/ $//' | tr '\n' '/'
}

table="{Right 2}+A1*2{Right}+A1*3{Enter}{Home}{Down}{Right}1{Down}2{Down}3{Enter}{Home}"
run="/DT1B1..D4{Enter}A1{Enter}{Home}"

# A long number in A1, then an empty A1.
"$planix" --headless --screen="$work/n.txt" --keys="123456789.12$table{Snap}$run{Snap}"
before=$(panel 1 n.txt)
[ "$before" = " A1: 1.2345678912E+08" ] || fail "number before: $before"
[ "$(panel 2 n.txt)" = "$before" ] || fail "number after: $(panel 2 n.txt)"
got=$(rows 2 n.txt 2 4)
[ "$got" = "1 2 3/2 4 6/3 6 9/" ] || fail "one-input results: $got"

"$planix" --headless --screen="$work/e.txt" \
  --keys="$table$run{Snap}/WIR{Enter}{Up}{Right}{Down 2}10{Enter}/DT1{Enter}{Enter}{Home}{Snap}"
[ "$(panel 1 e.txt)" = " A1:" ] || fail "empty A1 after: $(panel 1 e.txt)"
got=$(rows 1 e.txt 1 4)
[ "$got" = "0 0/1 2 3/2 4 6/3 6 9/" ] || fail "empty input: $got"
got=$(rows 2 e.txt 1 5)
[ "$got" = "/0 0/10 20 30/2 4 6/3 6 9/" ] || fail "after the inserted row: $got"

# ESC at the first poll: no result, A1 as it was, C1 and D1 from it again.
"$planix" --headless --screen="$work/i.txt" --keys="7$table/DT1B1..D4{Enter}A1{Enter}{Interrupt}{Home}{Snap}"
got=$(rows 1 i.txt 1 4)
[ "$got" = "7 14 21/1/2/3/" ] || fail "stopped table: $got"

# Two inputs: C3 +A1*A2, 1..3 down from C4, 10 20 30 along from D3.
two="{Right 2}{Down 2}+A1*A2{Down}1{Down}2{Down}3{Up 3}{Right}10{Right}20{Right}30{Enter}{Home}"
"$planix" --headless --screen="$work/t.txt" \
  --keys="$two/DT2C3..F6{Enter}A1{Enter}A2{Enter}{Home}{Snap}/FSbook{Enter}/WEY/FRbook{Enter}/DT{Snap}"
got=$(rows 1 t.txt 3 6)
[ "$got" = "0 10 20 30/1 10 20 30/2 20 40 60/3 30 60 90/" ] || fail "two inputs: $got"
awk 'BEGIN { RS = "\f\n" } NR == 2 { print }' "$work/t.txt" | grep -q "1-Column.*C3\.\.F6" ||
  fail "the retrieved table range is not offered"

# FILL, PARSE and a fill of dates.
"$planix" --headless --screen="$work/f.txt" \
  --keys="/DFB1..C3{Enter}10{Enter}5{Enter}{Home}{Snap}'1 2 abc{Enter}/DPA1{Enter}/DFA2..A4{Enter}@DATE(99,1,31){Enter}7{Enter}/RFDD1A2..A4{Enter}{Snap}"
got=$(rows 1 f.txt 1 3)
[ "$got" = "10 25/15 30/20 35/" ] || fail "fill: $got"
got=$(rows 2 f.txt 1 4)
[ "$got" = "1 2 abc/31-Jan-99 15 30/07-Feb-99 20 35/14-Feb-99/" ] || fail "parse and dates: $got"

# The distribution: values in A, bins in C, counts in D, shares in E.
dist="1{Down}2{Down}2{Down}3{Down}5{Home}{Right 2}2{Down}4{Enter}{Home}/DDA1..A5{Enter}C1..C2{Enter}{Snap}"
"$planix" --headless --screen="$work/d.txt" --keys="$dist"
got=$(rows 1 d.txt 1 3)
[ "$got" = "1 2 1 0.2/2 4 3 0.6/2 1 0.2/" ] || fail "distribution: $got"
"$planix" --headless --screen="$work/w.txt" --keys="$dist" /NW
got=$(rows 1 w.txt 1 3)
[ "$got" = "1 2 3 0.6/2 4 1 0.2/2 1 0.2/" ] || fail "distribution /NW: $got"
echo ok
