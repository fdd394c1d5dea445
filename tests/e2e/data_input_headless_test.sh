#!/bin/sh
# Data input and the record form through the menus of the real program.
# Records NAME, QTY in A1..B3 (Ann 5, Bob 7) with B2..B3 unprotected: /Data
# Input over A1..B3 puts the pointer on B2 (" INPUT? "), entries go into the
# unprotected cells only, Down wraps from B3 back to B2, and ESC puts the
# pointer back on D6 where it was. /Data Form (/DO) then pages: PgDn to record 2,
# Ctrl-PgDn to the " ADD ? " row, where a new record is typed, Ctrl-PgUp
# back to record 1, PgUp stays there.
#
#   data_input_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: data_input_headless_test.sh PATH/TO/planix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

records="'NAME{Right}'QTY{Down}{Left}'Ann{Right}5{Down}{Left}'Bob{Right}7{Enter}"
unprotect="/RPNB2..B3{Enter}{Home}{Right 3}{Down 5}"
input="/DIA1..B3{Enter}{Snap}9{Enter}{Down}{Right}{Snap}8{Enter}{Down}{Snap}{Esc}{Snap}"
"$planix" --headless --screen="$work/i.txt" --keys="$records$unprotect$input"
snap() { awk -v want="$1" 'BEGIN { RS = "\f\n" } NR == want { print }' "$work/$2"; }
snap 1 i.txt | head -1 | grep -q '^ B2:' || fail "the pointer should start on B2: $(snap 1 i.txt | head -1)"
snap 1 i.txt | grep -q '│ INPUT? │' || fail "the indicator should read INPUT?"
snap 1 i.txt | sed -n 2p | grep -q 'Define' && fail "the range prompt should be cleared"
snap 2 i.txt | head -1 | grep -q '^ B2:' || fail "Down then Right from B2 should wrap back to B2: $(snap 2 i.txt | head -1)"
snap 3 i.txt | head -1 | grep -q '^ B3:' || fail "Down should go to B3: $(snap 3 i.txt | head -1)"
snap 3 i.txt | sed -n 4p | grep -q 'Ann  *8 ' || fail "B2 should hold 8: $(snap 3 i.txt | sed -n 4p)"
snap 4 i.txt | head -1 | grep -q '^ D6:' || fail "ESC should put the pointer back on D6: $(snap 4 i.txt | head -1)"
snap 4 i.txt | sed -n 5p | grep -q 'Bob  *7 ' || fail "B3 should be untouched: $(snap 4 i.txt | sed -n 5p)"

form="/DOA1..B3{Enter}{Snap}{PgDn}{Snap}{Ctrl+PgDn}{Snap}'Cy{Enter}3{Enter}{Snap}{Ctrl+PgUp}{PgUp}{Snap}{Esc}"
"$planix" --headless --screen="$work/f.txt" --keys="$records$form"
snap 1 f.txt | grep -q 'RECORD #1 of 3' || fail "the form should open on record 1"
snap 1 f.txt | grep -q 'NAME: Ann' || fail "record 1 is Ann: $(snap 1 f.txt | grep NAME)"
snap 1 f.txt | head -1 | grep -q 'CPgUP:Top   CPgDN:Bot   ESC:Quit' || fail "the form's key line"
snap 2 f.txt | grep -q 'RECORD #2 of 3' || fail "PgDn should show record 2"
snap 3 f.txt | grep -q 'RECORD #3 ADD ? ' || fail "Ctrl-PgDn should show the ADD row"
snap 4 f.txt | grep -q 'RECORD #4 ADD ? ' || fail "Enter past the new record's last field: the next ADD row"
snap 4 f.txt | sed -n 6p | grep -q 'Cy  *3 ' || fail "the new record should be in row 4: $(snap 4 f.txt | sed -n 6p)"
snap 5 f.txt | grep -q 'RECORD #1 of 4' || fail "Ctrl-PgUp then PgUp should stay on record 1"
echo ok
