#!/bin/sh
# The worksheet display through the real program: a long label spills into
# an empty neighbour and is cut by a number; a number too wide for its column
# shows stars; End Right, End Down, Home, PgDn and Tab give the panel
# addresses of the sheet's corners and pages.
#
#   display_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: display_headless_test.sh PATH/TO/planix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$planix" --headless --screen="$work/s.txt" --keys='Seventeen letters{Enter}{Snap}{Right}7{Enter}'
first=$(awk 'BEGIN { RS = "\f\n" } NR == 1 { print }' "$work/s.txt" | sed -n 3p)
echo "$first" | grep -q 'Seventeen letters' || fail "the label should spill into B1: $first"
last=$(tail -n 25 "$work/s.txt" | sed -n 3p)
echo "$last" | grep -q 'Seventeen letters' && fail "a number in B1 should cut the spill: $last"
echo "$last" | grep -q 'Seventeen' || fail "A1 should still show its first characters: $last"

"$planix" --headless --screen="$work/w.txt" --keys='12345{Enter}/WCS3{Enter}'
sed -n 3p "$work/w.txt" | grep -q '│\*\*\*' || fail "12345 in width 3 should show ***: $(sed -n 3p "$work/w.txt")"

for case in '{End}{Right}: IV1:' '{End}{Down}: A8192:' '{End}{Right}{End}{Down}: IV8192:' \
            '{Down 5}{Home}: A1:' '{PgDn}: A21:' '{Tab}: I1:'; do
  keys=${case%%:*}
  want=${case#*:}
  "$planix" --headless --screen="$work/k.txt" --keys="$keys"
  head -1 "$work/k.txt" | grep -q "^$want" || fail "$keys should show '$want': $(head -1 "$work/k.txt")"
done
echo ok
