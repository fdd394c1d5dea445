#!/bin/sh
# A query through the menus of the real program (/Data Query): records
# NAME, AMOUNT in A1..B4, the criterion +B2>100 under AMOUNT in D1..D2,
# the output name NAME in F1. Extract writes Jan and June below F1; FindRec
# shows Jan in the " FOUND" form: Enter only moves to its next field, PgDn
# goes on to June, and after ESC and Quit the pointer stays on June's record.
#
#   data_query_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: data_query_headless_test.sh PATH/TO/planix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

records="'NAME{Right}'AMOUNT{Down}{Left}'Jan{Right}150{Down}{Left}'Jun{Right}50{Down}{Left}'June{Right}300{Enter}"
criteria="{Home}{Right 3}'AMOUNT{Down}+B2>100{Right 2}{Up}'NAME{Home}"
"$planix" --headless --screen="$work/q.txt" \
  --keys="$records$criteria/DQIA1..B4{Enter}CD1..D2{Enter}OF1{Enter}E{Snap}/DQF{Snap}{Enter}{Snap}{PgDn}{Snap}{Esc}Q{Snap}"
snap() { awk -v want="$1" 'BEGIN { RS = "\f\n" } NR == want { print }' "$work/q.txt"; }
snap 1 | sed -n 4p | grep -q ' 1  *Jan ' || fail "F2 should hold Jan: $(snap 1 | sed -n 4p)"
snap 1 | sed -n 5p | grep -q ' 50  *June ' || fail "F3 should hold June: $(snap 1 | sed -n 5p)"
snap 2 | grep -q 'FOUND #1 of 4' || fail "the first match should be record 1"
snap 2 | grep -q 'NAME  : Jan ' || fail "the form should show Jan"
snap 2 | head -1 | grep -q '^  PGUP:Last,   PGDN:Next, ' || fail "the form's key line: $(snap 2 | head -1)"
snap 2 | grep -q 'dB-FORM' || fail "the mode indicator should read dB-FORM"
snap 3 | grep -q 'FOUND #1 of 4' || fail "Enter should stay in record 1"
snap 4 | grep -q 'FOUND #3 of 4' || fail "the second match should be record 3"
snap 5 | head -1 | grep -q '^ B4:' || fail "the pointer should be on B4: $(snap 5 | head -1)"
echo ok
