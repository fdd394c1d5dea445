#!/bin/sh
# What a new user trips over first, through the real program: the menu
# description row, a retried range address, F1's range names in the edit
# line, an entry that runs out of memory, the 240-character label, a copy
# with nothing to copy, and a submenu item without a routine of its own.
#
#   newcomer_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: newcomer_headless_test.sh PATH/TO/planix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
snap() { awk -v n="$2" 'BEGIN { RS = "\f\n" } NR == n { printf "%s", $0 }' "$1"; }
# run NAME KEYS: the final screen in NAME.txt, the events in NAME.ev
# run NAME KEYS [OPTIONS...]
run() {
  name=$1 keys=$2
  shift 2
  "$planix" --headless --screen="$work/$name.txt" --events="$work/$name.ev" --keys="$keys" "$@"
}
beeps() { grep -c '^beep$' "$work/$1.ev"; }
row() { tail -n 25 "$work/$1.txt" | sed -n "$2p"; }

# The current item's description stands on the top row, and follows the bar.
run desc '/{Snap}{Down}{Snap}{Esc}'
snap "$work/desc.txt" 1 | head -n 1 | grep -q '^Global settings, insert' ||
  fail "Worksheet's description is not on row 0"
snap "$work/desc.txt" 2 | head -n 1 | grep -q '^Format, label, erase' ||
  fail "Range's description is not on row 0"

# A rejected address beeps, and the retry replaces it: B2 is erased.
run retry '5{Down}6{Right}7{Left}{Up}/REq{Enter}b2{Enter}'
[ "$(beeps retry)" -eq 1 ] || fail "a bad address should beep once"
row retry 4 | grep -q '^▐   2│ *6 ' || fail "/RE q then b2 should keep A2"
row retry 4 | grep -q '7' && fail "/RE q then b2 should erase B2"
run retry2 '/REq{Enter}{Snap}b'
snap "$work/retry2.txt" 1 | sed -n 2p | grep -q 'range is : q ' || fail "the rejected text is not shown"
row retry2 2 | grep -q 'range is : b  ' || fail "the retry should replace the rejected text"

# F1 after "+" lists the range names; the chosen one is inserted.
run names '/RNCTOTALS{Enter}A1..B2{Enter}/RNCALPHA{Enter}{Enter}{Down 3}+{F1}{Snap}{Down}{Enter}{Enter}'
snap "$work/names.txt" 1 | grep -q ' SELECT Range' || fail "F1 shows no range name list"
snap "$work/names.txt" 1 | grep -q 'TOTALS' || fail "the list lacks TOTALS"
row names 1 | grep -q 'A4: +TOTALS' || fail "the chosen name is not inserted"

# The formula of the report stores, and the gauge stays up.
run bigrange '+A1*2/CB1..Z8192{Enter}'
head -n 1 "$work/bigrange.txt" | grep -q '^ A1: +A1\*2/CB1\.\.Z8192' || fail "A1 should hold the formula"
row bigrange 25 | grep -q 'Free:100%' || fail "the memory gauge should read 100%"

# An entry that runs out of memory is given up; the gauge reads again and
# the next entry works. A copy of a label fills a 64 KiB heap (no expanded
# memory) to A1536; the formula then has no room for the row index of E4000.
run memory "'x{Enter}/C{Enter}A2..A8192{Enter}{Esc}{Right}+A1*2/@SUM(C1..E4000)+Z9{Enter}{Snap}{Esc}{Right}5{Enter}" --heap=65536 --ems-pages=0
snap "$work/memory.txt" 1 | grep -q 'Unable to Allocate Cell' || fail "no 'Unable to Allocate Cell'"
row memory 3 | grep -q '^▐   1│x  *5 ' || fail "B1 should be empty and C1 hold 5"
row memory 25 | grep -q 'Free: 16%' || fail "the memory gauge should read 16% again"

# 240 typed characters of a label: the last one beeps, 239 are stored.
long=$(awk 'BEGIN { while (n++ < 240) printf "x" }')
run label "$long{Enter}{F2}{Home}"
[ "$(beeps label)" -eq 1 ] || fail "the 240th character of a label should beep"
row label 2 | grep -q "^ '$(awk 'BEGIN { while (n++ < 70) printf "x" }')" ||
  fail "F2 should show the stored label"

# A copy whose only place is its source beeps and changes nothing.
run copy '1{Right}2{Left}/C{BS}A1..B1{Enter}{BS}A1..C20{Enter}'
[ "$(beeps copy)" -eq 1 ] || fail "a copy with nothing to copy should beep"

# Worksheet Global Protect opens Enable/Disable at once; Enable protects.
run protect '5{Enter}/WGPE7{Enter}{Snap}'
grep -q 'Not available yet' "$work/protect.txt" && fail "/WGP stops on 'Not available yet'"
grep -q 'Protected Cell' "$work/protect.txt" || fail "/WGPE should switch protection on"
echo ok
