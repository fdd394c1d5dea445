#!/bin/sh
# The auto-start macro \0 of a retrieved worksheet runs only after a "No Yes"
# question answered from the keyboard, or with --trust-macros.
#
#   macro_autostart_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: macro_autostart_headless_test.sh PATH/TO/planix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

# AUTO.WKS: \0 at A5 puts 7 into D1.
"$planix" --headless --keys="{F5}A5{Enter}'{{LET D1,7}{Enter}/RNC\\0{Enter}{Enter}/FSAUTO{Enter}" >/dev/null
[ -f AUTO.WKS ] || fail "the worksheet should be saved"
shown() { grep -q "$1" "$work/s.txt"; }

"$planix" --headless --screen="$work/s.txt" --keys="/FRAUTO{Enter}"
shown 'No' && shown 'Yes' || fail "retrieving should ask the question: $(cat "$work/s.txt")"
"$planix" --headless --screen="$work/s.txt" --keys="/FRAUTO{Enter}N{Esc}{Esc}{Esc}{F5}D1{Enter}"
head -1 "$work/s.txt" | grep -q '^ D1: *$' || fail "No should run nothing: $(head -1 "$work/s.txt")"
"$planix" --headless --screen="$work/s.txt" --keys="/FRAUTO{Enter}Y{Esc}{Esc}{Esc}{F5}D1{Enter}"
head -1 "$work/s.txt" | grep -q '^ D1: 7 ' || fail "Yes should run \\0: $(head -1 "$work/s.txt")"
"$planix" --headless --trust-macros --screen="$work/s.txt" --keys="/FRAUTO{Enter}{Esc}{Esc}{Esc}{F5}D1{Enter}"
head -1 "$work/s.txt" | grep -q '^ D1: 7 ' || fail "--trust-macros should run \\0 at once"
# A macro that retrieves the sheet cannot answer for the user: its Y is not
# taken, and the question waits for the keyboard.
"$planix" --headless --screen="$work/s.txt" \
  --keys="{F5}B1{Enter}'/FRAUTO~Y{Enter}/RNC\\A{Enter}{Enter}{Alt+A}"
shown '│ Yes' || fail "the question should wait for the user: $(cat "$work/s.txt")"
echo ok
