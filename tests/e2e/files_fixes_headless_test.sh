#!/bin/sh
# Worksheet files as a user meets them: a retrieved sheet keeps its cell
# pointer (by /FR and by /AUTO=, and saving again writes it back); the
# auto-start question is asked once after /FR; an absolute reference stays a
# reference for LibreOffice (checked only where soffice is installed); host
# names with letters beyond ASCII are UTF-8 on disk and found again; a
# start-up failure is written to standard error too.
#
#   files_fixes_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: files_fixes_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }

# The pointer and the window's position come back.
"$planix" --headless --keys='{F5}C7{Enter}/FSP{Enter}/QY'
# Record 7 (window 1): opcode 7, length 31, pointer column 2, row 6.
hex P.WKS | grep -q '07001f0002000600' || fail "the window record should hold C7"
for run in "--keys=/FRP{Enter}" "/AUTO=P.WKS"; do
  "$planix" --headless --screen=s.txt "$run"
  head -1 s.txt | grep -q '^ C7:' || fail "$run should put the pointer on C7: $(head -1 s.txt)"
done
"$planix" --headless --keys='/FRP{Enter}/FSQ{Enter}'
cmp -s P.WKS Q.WKS || fail "saving a retrieved sheet again should write the same bytes"
"$planix" --headless --screen=s.txt --keys='{F5}Z100{Enter}{Up 3}/FSS{Enter}/WEY/FRS{Enter}'
"$planix" --headless --screen=t.txt --keys='{F5}Z100{Enter}{Up 3}'
cmp -s s.txt t.txt || fail "a scrolled window should come back as it was saved"

# A sheet with an auto-start macro "\0": /FR asks once; N leaves it, and the
# keys after it are typed into the sheet.
"$planix" --headless --keys='/RNC\0{Enter}{Enter}/FSAUT{Enter}/QY'
"$planix" --headless --screen=a.txt --keys='/FRAUT{Enter}{Snap}N{Snap}x{Enter}'
asked=$(grep -c '│ Yes ' a.txt)
[ "$asked" -eq 1 ] || fail "the auto-start question should show once, not $asked times"
tail -n 25 a.txt | head -1 | grep -q "^ A1: 'x" || fail "the keys after N should reach the sheet"

# LibreOffice's Lotus reader keeps $A$1 a reference.
"$planix" --headless --keys='1{Enter}{Down}2{Enter}{F5}B3{Enter}+$A$1{Enter}/FSABS{Enter}'
if command -v soffice >/dev/null 2>&1; then
  HOME="$work" soffice --headless --infilter=Lotus --convert-to csv ABS.WKS >/dev/null 2>&1 ||
    fail "soffice could not convert ABS.WKS"
  [ "$(sed -n 3p ABS.csv)" = ",1" ] || fail "LibreOffice should read B3 as 1: $(sed -n 3p ABS.csv)"
else
  echo "soffice not installed: the LibreOffice check is skipped"
fi

# Names beyond ASCII: Ü is CP437 9Ah in the program, UTF-8 C3 9C on disk.
"$planix" --headless --keys='5{Enter}/FSÜNI{Enter}/QY'
[ -f 'ÜNI.WKS' ] || fail "/FSÜNI should write ÜNI.WKS: $(ls)"
mkdir sub
cp 'ÜNI.WKS' 'sub/äpfel.wks'
"$planix" --headless --screen=u.txt --keys='/FRÜNI{Enter}'
sed -n 3p u.txt | grep -q ' 5 ' || fail "/FRÜNI should retrieve ÜNI.WKS"
# A lower-case host name, found by the upper-cased name the program makes.
"$planix" --headless --screen=u.txt --keys='/FRsub\äpfel{Enter}'
sed -n 3p u.txt | grep -q ' 5 ' || fail "/FRsub\\äpfel should find sub/äpfel.wks"

# A start-up failure also goes to standard error, where it outlives the screen.
home=$(cd "$(dirname "$planix")" && pwd)
mkdir copy
cp "$planix" "$home/PLANIX.mnu" copy/
./copy/planix --headless 2>err.txt
[ $? -eq 1 ] || fail "a missing message file should end with status 1"
grep -q '^Require .*PLANIX\.MSG!$' err.txt || fail "no Require line on standard error: $(cat err.txt)"
cp "$home/PLANIX.msg" copy/
rm copy/PLANIX.mnu
./copy/planix --headless 2>err.txt
[ $? -eq 1 ] || fail "a missing menu file should end with status 1"
grep -q 'Menu file not found' err.txt || fail "no menu file message on standard error: $(cat err.txt)"
"$planix" --headless --keys='/QY' 2>err.txt
[ -s err.txt ] && fail "a normal run should write nothing to standard error: $(cat err.txt)"
echo ok
