#!/bin/sh
# Regression, goal seek and a matrix inverse through the menus of the real
# program: /Data Regression over x = 1..5, y = 2 4 5 4 5 writes its eleven
# rows from D1; /Data Matrix Invert of [[2,0],[0,4]] writes the inverse at
# D14; /Data Goal on B20 = A20^2 with goal 4 leaves 2 in A20 (within the
# tolerance: General shows 2.000000 in the column's nine characters).
#
#   data_analysis_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: data_analysis_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

xy="1{Down}2{Down}3{Down}4{Down}5{Enter}{Home}{Right}2{Down}4{Down}5{Down}4{Down}5{Enter}{Home}"
matrix="{F5}A14{Enter}2{Right}0{Down}4{Left}0{Enter}"
goal="{F5}A20{Enter}1{Right}+A20*A20{Enter}"
"$planix" --headless --screen="$work/s.txt" \
  --keys="$xy/DRXA1..A5{Enter}YB1..B5{Enter}OD1{Enter}$matrix/DMIA14..B15{Enter}D14{Enter}$goal/DGIA20{Enter}OB20{Enter}D4{Enter}{Enter}{F5}A1{Enter}{Snap}"
# Sheet row N is screen line N + 2 of the snapshot; the text after the
# row's frame, blanks squeezed.
row() { sed -n "$(($1 + 2))p" "$work/s.txt" | sed 's/^[^│]*│//' | tr -s ' ' | sed 's/^ //; s/ *[^ ]$//'; }
[ "$(row 1)" = "1 2 Intercept 2.2" ] || fail "row 1: $(row 1)"
[ "$(row 3)" = "3 5 R^2 0.6" ] || fail "row 3: $(row 3)"
[ "$(row 7)" = "Count 5" ] || fail "row 7: $(row 7)"
[ "$(row 11)" = "SlopeErr 0.282842" ] || fail "row 11: $(row 11)"
[ "$(row 14)" = "2 0 0.5 0" ] || fail "inverse row 1: $(row 14)"
[ "$(row 15)" = "0 4 0 0.25" ] || fail "inverse row 2: $(row 15)"
[ "$(row 20)" = "2.000000 4.000000" ] || fail "goal seek: $(row 20)"
echo ok
