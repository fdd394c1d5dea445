#!/bin/sh
# Numbers keep every digit through editing, formulas and files; functions
# whose exponent becomes infinite answer ERR instead of running forever; a
# time late in the day stays on its day.
#
#   numbers_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: numbers_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
# Screen row N (0-based) of the last snapshot in FILE.
row() { tail -n 25 "$2" | sed -n "$(($1 + 1))p"; }
run() { timeout 60 "$planix" --headless "$@" || [ $? -eq 3 ] || fail "planix ended with status $? for $*"; }

# F2 then Enter keeps an untouched value: A1 edited, A2 as typed, B1 = A1 - A2.
run --screen=e.txt --keys='123456.789012{Enter}{Down}123456.789012{Up}{F2}{Snap}{Enter}{Right}+A1-A2{Enter}{Snap}'
head -n 25 e.txt | sed -n 2p | grep -q '^ *123456\.789012 ' || fail "F2 should offer 123456.789012: $(head -n 25 e.txt | sed -n 2p)"
row 2 e.txt | grep -q '│123456\.7  *0 ' || fail "F2 Enter changed A1: $(row 2 e.txt)"

# A constant in a formula keeps the value typed, and renders with its digits
# (the retrieved sheet keeps its pointer on B1).
run --screen=c.txt --keys='123456789.12{Enter}{Right}+123456789.12-A1{Enter}{Snap}/FSnum{Enter}/WEY/FRnum{Enter}{Snap}'
row 2 c.txt | grep -q ' 0 ' || fail "+123456789.12-A1 should be 0: $(row 2 c.txt)"
row 0 c.txt | grep -q '^ B1: 1\.2345678912E+08-A1 ' || fail "the constant should keep its digits: $(row 0 c.txt)"
[ -f NUM.WKS ] || fail "/FS should write NUM.WKS"

# Text made of numbers reads back; infinite exponents are ERR; late times.
run --screen=f.txt --keys='@VAL(""&(1/3))-1/3{Enter}{Down}@RATE(1,1,0){Enter}{Down}+2^(1/0){Enter}{Down}@HOUR(0.999999){Enter}{Down}@MINUTE(0.999999){Enter}{Down}@SECOND(0.999999){Enter}{Snap}'
row 2 f.txt | grep -q '│ *0 ' || fail "text of 1/3 should read back: $(row 2 f.txt)"
row 3 f.txt | grep -q ' ERR ' || fail "@RATE(1,1,0) should be ERR: $(row 3 f.txt)"
row 4 f.txt | grep -q ' ERR ' || fail "2^(1/0) should be ERR: $(row 4 f.txt)"
row 5 f.txt | grep -q ' 23 ' || fail "@HOUR(0.999999) should be 23: $(row 5 f.txt)"
row 6 f.txt | grep -q ' 59 ' || fail "@MINUTE(0.999999) should be 59: $(row 6 f.txt)"
row 7 f.txt | grep -q ' 59 ' || fail "@SECOND(0.999999) should be 59: $(row 7 f.txt)"
echo ok
