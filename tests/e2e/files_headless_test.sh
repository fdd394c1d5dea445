#!/bin/sh
# Worksheet files through the real program: /FS saves, /WEY erases, /FR
# retrieves the same sheet; saving over a file asks "Cancel Replace Backup"
# and Backup keeps the old bytes as .WKB; AUTOEXEC.WKS loads at start; a
# damaged file gives a message and leaves the sheet as it was.
#
#   files_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: files_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

"$planix" --headless --screen=s.txt --keys='Sales{Enter}{Down}42{Enter}{Down}+A2*2{Enter}/FSbook{Enter}/WEY{Snap}/FRbook{Enter}'
[ -f BOOK.WKS ] || fail "/FS should write BOOK.WKS"
sed -n 3p s.txt | grep -q 'Sales' && fail "/WEY should erase the sheet"
last=$(tail -n 25 s.txt)
echo "$last" | sed -n 3p | grep -q 'Sales' || fail "/FR should bring back the label"
echo "$last" | sed -n 5p | grep -q ' 84 ' || fail "/FR should bring back the formula's value"
# The pointer comes back where it was saved, on the formula.
echo "$last" | head -1 | grep -q '^ A3: +A2\*2' || fail "the formula text should come back: $(echo "$last" | head -1)"

# Save again under the same name: Backup keeps the old bytes.
cp BOOK.WKS old.bin
"$planix" --headless --keys='/FRbook{Enter}{Down}7{Enter}/FSbook{Enter}B'
[ -f BOOK.WKB ] || fail "Backup should write BOOK.WKB"
cmp -s BOOK.WKB old.bin || fail "BOOK.WKB should hold the old bytes"
cmp -s BOOK.WKS old.bin && fail "BOOK.WKS should hold the new sheet"

# The automatic worksheet.
cp BOOK.WKS AUTOEXEC.WKS
"$planix" --headless --screen=a.txt
sed -n 6p a.txt | grep -q ' 7 ' || fail "AUTOEXEC.WKS should load at start"
rm AUTOEXEC.WKS

# A damaged file: the message, and the sheet as it was.
head -c 40 BOOK.WKS > BAD.WKS
"$planix" --headless --screen=d.txt --keys='{F5}A6{Enter}99{Enter}/FRbad{Enter}{Snap}{Esc}'
grep -q 'Damaged\|Truncated' d.txt || fail "a damaged file should give a message"
tail -n 25 d.txt | sed -n 8p | grep -q ' 99 ' || fail "the sheet should stay as it was"
# Range names travel with the worksheet.
"$planix" --headless --screen=n.txt --keys='10{Enter}{Down}20{Enter}/RNCsales{Enter}.{Up}{Enter}{Down 2}@SUM(SALES){Enter}/FSnames{Enter}/WEY/FRnames{Enter}'
head -1 n.txt | grep -q '^ A4: @SUM(SALES)' || fail "the name should survive save and retrieve: $(head -1 n.txt)"
sed -n 6p n.txt | grep -q ' 30 ' || fail "@SUM(SALES) should give 30 after retrieve"
echo ok
