#!/bin/sh
# Start-up through the headless harness: READY with the function-key line; a
# missing or changed message file ends the program with status 1; F1 runs the
# help viewer with the help command line, and without vorda the error box names
# DOS error 2.
#
#   startup_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: startup_headless_test.sh PATH/TO/planix}
home=$(cd "$(dirname "$planix")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$planix" --headless --screen="$work/s.txt"
[ $? -eq 3 ] || fail "a finished script should end with status 3"
grep -q ' READY!' "$work/s.txt" || fail "no READY indicator"
# The labels of the function-key line, spread over the row.
grep -q 'F1:? *F2:Edit *F3:Macro *F4:Abs *F5:Goto *F6:Wind *F7:View *F9:Calc *F10:Graph' "$work/s.txt" ||
  fail "no function-key line"
[ "$(wc -l < "$work/s.txt")" -eq 25 ] || fail "the dump should have 25 rows"
while IFS= read -r line; do
  n=$(printf '%s' "$line" | LC_ALL=C.UTF-8 wc -m)
  [ "$n" -eq 80 ] || fail "a row is $n characters wide, not 80"
done < "$work/s.txt"

# "/QY" quits with status 0.
"$planix" --headless --screen="$work/q.txt" --keys='/QY'
[ $? -eq 0 ] || fail "quit should end with status 0"

# A copy of the program without its message file.
mkdir "$work/copy"
cp "$planix" "$home/vorda" "$home/PLANIX.hlp" "$home/PLANIX.prt" "$home/PLANIX.mnu" "$work/copy/"
"$work/copy/planix" --headless --screen="$work/m.txt"
[ $? -eq 1 ] || fail "a missing message file should end with status 1"
grep -q '^Require .*PLANIX.MSG!' "$work/m.txt" || fail "no Require line"

# One changed byte in the message file.
cp "$home/PLANIX.msg" "$work/copy/PLANIX.msg"
printf '\001' | dd of="$work/copy/PLANIX.msg" bs=1 seek=10 conv=notrunc 2>/dev/null
"$work/copy/planix" --headless --screen="$work/c.txt"
[ $? -eq 1 ] || fail "a changed message file should end with status 1"
grep -q '45' "$work/c.txt" || fail "no 45 line for a changed message file"

# F1 runs vorda with the help command line.
"$planix" --headless --screen="$work/h.txt" --events="$work/e.txt" --keys='{F1}'
grep -q '^exec .*vorda.* /D=.* /F=PLANIX.hlp' "$work/e.txt" || fail "no exec line for vorda: $(cat "$work/e.txt")"
home_dos=$(grep '^exec' "$work/e.txt" | sed 's/.* \/D=\([^ ]*\) .*/\1/')
case "$home_dos" in *\\) ;; *) fail "HomeDir should end in a backslash: $home_dos" ;; esac
grep -q ' READY!' "$work/h.txt" || fail "no READY after the help viewer"

# Without vorda: "Can't Execute[2]", and ESC returns to READY.
rm "$work/copy/vorda"
cp "$home/PLANIX.msg" "$work/copy/PLANIX.msg"
"$work/copy/planix" --headless --screen="$work/x.txt" --keys='{F1}{Snap}{Esc}'
grep -q "Can't Execute\[2\]" "$work/x.txt" || fail "no Can't Execute[2] box"
tail -n 25 "$work/x.txt" | grep -q ' READY!' || fail "ESC should return to READY"
tail -n 25 "$work/x.txt" | grep -q "Can't Execute" && fail "the error box should be gone after ESC"
echo "ok"
