#!/bin/sh
# Keystroke macros run by the real program: each case writes macro cells,
# names the first one \A, runs it with Alt+A and looks at the screen (the
# error box, or a cell shown on the control panel after going to it).
#
#   macro_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: macro_headless_test.sh PATH/TO/planix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

# cell ADDRESS TEXT: the keys that put the label TEXT into ADDRESS.
cell() { printf "{F5}%s{Enter}'%s{Enter}" "$1" "$(printf '%s' "$2" | sed 's/{/{{/g')"; }
# name NAME ADDRESS: names the cell.
name() { printf '{F5}%s{Enter}/RNC%s{Enter}{Enter}' "$2" "$1"; }
# show ADDRESS: goes to the cell, so the control panel's first line shows it.
show() { printf '{F5}%s{Enter}' "$1"; }
run() { "$planix" --headless --screen="$work/s.txt" --keys="$1"; }
panel() { head -1 "$work/s.txt"; }
screen_has() { grep -q -- "$1" "$work/s.txt"; }

# case NAME SETUP AFTER CHECK: SETUP writes the cells (A5 is \A), AFTER are
# the keys typed once Alt+A started it, CHECK a pattern of the screen.
case_() {
  label=$1 setup=$2 after=$3 want=$4
  run "$setup$(name '\A' A5){Alt+A}$after"
  screen_has "$want" || { echo "--- $label"; cat "$work/s.txt"; fail "$label: want '$want'"; }
}

case_ "keys with a repeat count" "$(cell A5 '{GOTO}B1~{DN 3}~')" "" '^ B4: '
case_ "a FOR loop sums and leaves the counter at 3" \
  "$(cell A5 '{FOR D1,1,3,1}{LET D2,D2+D1}{NEXT}')" "$(show D1)" '^ D1: 3 '
case_ "the loop's sum" "$(cell A5 '{FOR D1,1,3,1}{LET D2,D2+D1}{NEXT}')" "$(show D2)" '^ D2: 6 '
case_ "a call returns after the command" \
  "$(cell A5 '{CALL A10}{LET D1,D2+1}')$(cell A10 '{LET D2,5}{RET}')" "$(show D1)" '^ D1: 6 '
case_ "a braced range name is a call" \
  "$(cell A5 '{SUB}{LET D1,D2*2}')$(cell A10 '{LET D2,4}{RET}')$(name SUB A10)" "$(show D1)" '^ D1: 8 '
case_ "a blank cell ends the macro" \
  "$(cell A5 '{LET D1,1}')$(cell A7 '{LET D2,2}')" "$(show D2)" '^ D2: *$'
case_ "a self-call overflows the stack" "$(cell A5 '{CALL A5}')" "" 'Stack Overflow, Nesting>20'
case_ "RET at level 0" "$(cell A5 '{RET}')" "" 'Stack Underflow, Level<1'
case_ "a lone NEXT" "$(cell A5 '{NEXT}')" "" 'NEXT without FOR'
case_ "six open loops" \
  "$(cell A5 '{FOR D1,1,2,1}{FOR D2,1,2,1}{FOR D3,1,2,1}{FOR D4,1,2,1}{FOR D5,1,2,1}{FOR D6,1,2,1}')" \
  "" 'FOR LOOPS>5'
case_ "an unknown name" "$(cell A5 '{DN}{FOO}')" "" 'Syntax Error:A5'
case_ "an unterminated brace" "$(cell A5 '{LET D1,5')" "" 'Syntax Error:A5'
case_ "a missing argument keeps the keys after it" \
  "$(cell A5 '{LET D1}{LET D2,3}')" "" 'Syntax Error:A5'
case_ "a CALL to a deleted name" \
  "$(cell A5 '{CALL GONE}')$(name GONE A10)/RNDGONE{Enter}" "" 'Syntax Error:A5'
case_ "an endless branch broken by ESC" "$(cell A5 '{BRANCH A5}')" "{Interrupt}" 'Break! A5'
case_ "ESCOFF still breaks on a second ESC" \
  "$(cell A5 '{ESCOFF}')$(cell A6 '{BRANCH A6}')" "{Interrupt}{Interrupt}" 'Break! A6'
case_ "the input pause takes typed keys up to Enter" \
  "$(cell A5 '{GOTO}D1~{?}{LET D2,D1+1}')" "42{Enter}$(show D2)" '^ D2: 43 '
case_ "GETNUMBER stores a typed number" \
  "$(cell A5 '{GETNUMBER "How many?",D1}')" "12.5{Enter}$(show D1)" '^ D1: 12.5 '
case_ "GET stores one key as a label" "$(cell A5 '{GET D1}')" "x$(show D1)" "^ D1: 'x"
case_ "MENUCALL chooses by hotkey" \
  "$(cell A5 '{MENUCALL B10}{LET D2,9}')$(cell B10 First)$(cell C10 Second)$(cell B12 '{LET D1,1}{RET}')$(cell C12 '{LET D1,2}{RET}')$(cell D12 '{LET D1,3}{RET}')" \
  "S$(show D1)" '^ D1: 2 '
case_ "MENUCALL returns after the command" \
  "$(cell A5 '{MENUCALL B10}{LET D2,9}')$(cell B10 First)$(cell C10 Second)$(cell B12 '{RET}')$(cell C12 '{RET}')" \
  "S$(show D2)" '^ D2: 9 '
case_ "MENUCALL after ESC goes right of the last item" \
  "$(cell A5 '{MENUCALL B10}')$(cell B10 First)$(cell C10 Second)$(cell B12 '{LET D1,1}')$(cell C12 '{LET D1,2}')$(cell D12 '{LET D1,3}')" \
  "{Esc}$(show D1)" '^ D1: 3 '
case_ "PICK sorts the labels" \
  "$(cell D5 pear)$(cell D6 apple)$(cell D7 fig)$(cell A5 '{PICK D5..D7,E1}')" "{Enter}$(show E1)" "^ E1: 'apple"
case_ "a PICK list shows its title" \
  "$(cell D5 pear)$(cell A5 '{PICK D5..D7,E1}')" "" 'Pick a Choice'
case_ "IF 0 skips the rest of the cell" \
  "$(cell A5 '{IF 0}{LET D1,1}')$(cell A6 '{LET D2,2}')" "$(show D1)" '^ D1: *$'
case_ "IF 2 goes on" "$(cell A5 '{IF 2}{LET D1,1}')" "$(show D1)" '^ D1: 1 '
case_ "WHILE calls until the condition fails" \
  "$(cell A5 '{LET D1,0}{WHILE D1<4,A10}{LET D2,D1}')$(cell A10 '{LET D1,D1+1}{RET}')" \
  "$(show D2)" '^ D2: 4 '
case_ "LET of a text enters it as typed" "$(cell A5 '{LET D1,hello}')" "$(show D1)" "^ D1: 'hello"
case_ "BLANK erases a range" \
  "$(cell D1 x)$(cell A5 '{BLANK D1}')" "$(show D1)" '^ D1: *$'
case_ "WRITE on the screen at GOTOXY" "$(cell A5 '{CLRSCR}{GOTOXY 85,3}{WRITE "Total"}{GET D1}')" "" '^    Total'

# Text files: exact bytes out, CR LF lines in.
run "$(cell A5 '{OPEN 1,2,"OUT.TXT"}{WRITELN 1,"abc"}{WRITE 1,"x"}{CLOSE 1}')$(name '\A' A5){Alt+A}"
[ "$(od -An -c OUT.TXT | tr -s ' ')" = " a b c \r \n x" ] || fail "OUT.TXT: $(od -An -c OUT.TXT)"
printf '12\r\nabc\r\n' > IN.TXT
run "$(cell A5 '{OPEN 1,1,"IN.TXT"}{READ 1,D1}{READ 1,D2}{CLOSE 1}')$(name '\A' A5){Alt+A}$(show D1){Snap}$(show D2)"
grep -q '^ D1: 12 ' "$work/s.txt" || fail "the first READ should enter 12"
tail -n 25 "$work/s.txt" | head -1 | grep -q "^ D2: 'abc" || fail "the second READ should enter abc"
# A directory or a device never opens: the status says why, the macro goes on.
mkdir DIR.TXT
run "$(cell A5 '{OPEN 1,1,"DIR.TXT"}{LET D1,STATUS}{OPEN 2,2,"COM1"}{LET D2,STATUS}')$(name '\A' A5){Alt+A}$(show D1){Snap}$(show D2)"
grep -q '^ D1: [1-9]' "$work/s.txt" || fail "OPEN of a directory should fail: $(head -1 "$work/s.txt")"
tail -n 25 "$work/s.txt" | head -1 | grep -q '^ D2: [1-9]' || fail "OPEN of COM1 should fail"
# A 1 MB line is cut to 240 characters, which a label holds with its prefix.
awk 'BEGIN { for (i = 0; i < 1048576; i++) printf "y"; printf "\r\nz\r\n" }' > BIG.TXT
run "$(cell A5 '{OPEN 1,1,"BIG.TXT"}{READ 1,D1}{READ 1,D2}{LET D3,@LENGTH(D1)}')$(name '\A' A5){Alt+A}$(show D3){Snap}$(show D2)"
grep -q '^ D3: 239 ' "$work/s.txt" || fail "a long line should be cut to 240: $(head -1 "$work/s.txt")"
tail -n 25 "$work/s.txt" | head -1 | grep -q "^ D2: 'z" || fail "the line after a long one"

# SIGINT breaks even an ESCOFF loop, and the program lives on to show it.
"$planix" --headless --screen="$work/s.txt" \
  --keys="$(cell A5 '{ESCOFF}{BRANCH A5}')$(name '\A' A5){Alt+A}" &
pid=$!
sleep 1
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 3 ] || fail "SIGINT during a macro should not end the program (status $status)"
screen_has 'Break! A5' || fail "SIGINT should break the macro: $(cat "$work/s.txt")"

# F3 runs a cell by its address; the indicator shows the macro.
run "$(cell A5 '{LET D1,7}')$(show A1){F3}A5{Enter}$(show D1)"
grep -q '^ D1: 7 ' "$work/s.txt" || fail "F3 should run A5: $(head -1 "$work/s.txt")"
run "$(cell A5 '{?}')$(name '\A' A5){Alt+A}"
grep -q 'INPUT?' "$work/s.txt" || fail "the input pause should show INPUT?"
# Alt+Q without \Q beeps.
"$planix" --headless --events="$work/e.txt" --keys='{Alt+Q}'
grep -q '^beep' "$work/e.txt" || fail "Alt+Q without a macro should beep"
"$planix" --headless --events="$work/e.txt" --keys="$(cell A5 '{TONE 440,100}')$(name '\A' A5){Alt+A}"
grep -q '^tone 440 100' "$work/e.txt" || fail "TONE should log the tone"
echo ok
