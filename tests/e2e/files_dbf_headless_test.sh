#!/bin/sh
# dBASE and text exchange through the real program: /FXD writes a range as a
# DBF file (read back by python3-dbfread when installed), /FID imports it
# with its formats, /FIV splits a text file into values, /FIL lists the
# directory into cells.
#
#   files_dbf_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: files_dbf_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

table='Name{Right}Amount{Right}When{Down}{Left 2}apple{Right}12.5{Right}@DATE(90,12,31){Down}{Left 2}pear{Right}-3{Right}@DATE(2026,1,2)'
formats='{Home}{Right}/RFF2{Enter}{Enter}{Right}/RFD4{Enter}{Home}'
"$planix" --headless --screen=s.txt --keys="$table$formats/FXDout{Enter}.{Right 2}{Down 2}{Enter}/WEY/FIDout{Enter}{Snap}"
[ -f OUT.DBF ] || fail "/FXD should write OUT.DBF"
if /usr/bin/python3 -c 'import dbfread' 2>/dev/null; then
  got=$(/usr/bin/python3 -c "
import dbfread
t = dbfread.DBF('OUT.DBF')
print([(f.name, f.type, f.decimal_count) for f in t.fields])
for r in t: print(list(r.values()))")
  want="[('NAME', 'C', 0), ('AMOUNT', 'N', 2), ('WHEN', 'D', 0)]
['apple', 12.5, datetime.date(1990, 12, 31)]
['pear', -3.0, datetime.date(2026, 1, 2)]"
  [ "$got" = "$want" ] || fail "dbfread should read the export: $got"
fi
last=$(tail -n 25 s.txt)
echo "$last" | sed -n 3p | grep -q 'NAME     AMOUNT   WHEN' || fail "/FID should put the field names in row 1"
echo "$last" | sed -n 4p | grep -q 'apple       12.50 12/31/90' || fail "/FID should import formats: $(echo "$last" | sed -n 4p)"
echo "$last" | sed -n 5p | grep -q 'pear        -3.00 01/02/26' || fail "/FID should import the second record"

printf '12 "abc" 3.5\r\n1,,2\n10-3\n' > DATA.PRN
"$planix" --headless --screen=t.txt --keys='/FIVdata{Enter}{Snap}/WEY/FIL*.PRN{Enter}'
sed -n 3p t.txt | grep -q '12 abc           3.5' || fail "/FIV should split the line: $(sed -n 3p t.txt)"
sed -n 5p t.txt | grep -q '10       -3' || fail "/FIV should split 10-3"
tail -n 25 t.txt | sed -n 3p | grep -q 'DATA.PRN  *0  *24 ' || fail "/FIL should list the file: $(tail -n 25 t.txt | sed -n 3p)"
echo ok
