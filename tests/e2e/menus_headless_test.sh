#!/bin/sh
# The menu bar through the real program: "/" opens the main menu with its
# fixed words, ESC restores the screen exactly, "/QN" stays, "/QY" quits with
# status 0, a missing menu file ends the program with status 1, and the first
# commands run from their menus.
#
#   menus_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: menus_headless_test.sh PATH/TO/planix}
home=$(cd "$(dirname "$planix")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
snap() { awk -v n="$2" 'BEGIN { RS = "\f\n" } NR == n { printf "%s", $0 }' "$1"; }

"$planix" --headless --screen="$work/m.txt" --attrs="$work/before.txt" --keys='{Snap}/{Snap}{Esc}'
snap "$work/m.txt" 2 > "$work/menu.txt"
for word in Worksheet Range Copy Move File Print Graph Data System Quit; do
  grep -q "$word" "$work/menu.txt" || fail "the main menu lacks $word"
done
snap "$work/m.txt" 1 > "$work/s1.txt"
tail -n 25 "$work/m.txt" > "$work/s3.txt"
cmp -s "$work/s1.txt" "$work/s3.txt" || fail "ESC should restore the screen exactly"
"$planix" --headless --attrs="$work/after.txt" --keys='/{Esc}'
"$planix" --headless --attrs="$work/fresh.txt"
cmp -s "$work/after.txt" "$work/fresh.txt" || fail "ESC should restore the attributes exactly"

"$planix" --headless --screen="$work/n.txt" --keys='/QN'
[ $? -eq 3 ] || fail "/QN should not quit"
grep -q ' READY!' "$work/n.txt" || fail "/QN should return to READY"
"$planix" --headless --keys='/QY'
[ $? -eq 0 ] || fail "/QY should quit with status 0"

mkdir "$work/copy"
cp "$planix" "$home/vorda" "$home/PLANIX.hlp" "$home/PLANIX.msg" "$home/PLANIX.prt" "$work/copy/"
"$work/copy/planix" --headless --screen="$work/x.txt"
[ $? -eq 1 ] || fail "a missing menu file should end with status 1"
grep -q 'Menu file not found' "$work/x.txt" || fail "no 'Menu file not found'"

# Range format Fixed 3, then erase the sheet with /WEY.
"$planix" --headless --screen="$work/f.txt" --keys='3.14159{Enter}/RFF3{Enter}{Enter}{Snap}/WEY'
snap "$work/f.txt" 1 | sed -n 3p | grep -q ' 3.142 ' || fail "Fixed 3 should show 3.142"
tail -n 25 "$work/f.txt" | sed -n 3p | grep -q '3.142' && fail "/WEY should erase the sheet"
echo ok
