#!/bin/sh
# Printing through the real program: a range to a print file, byte for byte;
# the same bytes on LPT1 mapped to a host file and fed to a spooler; a
# missing spooler reported; the print settings saved with the worksheet.
#
#   print_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: print_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

sheet='Sales{Enter}{Down}42{Enter}{Down}+A2*2{Enter}'
# Options: header "Page #|@", margins left 2, page length 12, top 1, bottom 1;
# setup string ESC E. Then the range A1..A3.
setup='/POHPage #|@{Enter}ML2{Enter}MP12{Enter}MT1{Enter}MB1{Enter}S\027E{Enter}{Esc}RA1..A3{Enter}'
# Page width 78: "Page 1" left in 39 characters, the date right in 39.
printf '\033P\033E\r\n  %-39s%39s\r\n\r\n\r\n  Sales\r\n        42\r\n        84\r\n' 'Page 1' '01-Feb-03' > expected
"$planix" --headless --time=2003-02-01T09:00:00 --screen=s.txt \
  --keys="$sheet$setup"'DFout{Enter}GC{Esc}{Esc}'
cmp -s OUT.PRN expected || { od -c OUT.PRN | head -20; fail "the print file should hold the expected bytes"; }
grep -q 'Error' s.txt && fail "no error box expected"

# LPT1 as a host file receives the same bytes.
"$planix" --headless --time=2003-02-01T09:00:00 --lpt1="file:$work/lpt1.out" \
  --keys="$sheet$setup"'G{Esc}'
cmp -s lpt1.out expected || fail "LPT1 (file:) should receive the same bytes"

# A spooler gets them on its standard input.
printf 'cat > "%s/spooled"\n' "$work" > spool.sh
"$planix" --headless --time=2003-02-01T09:00:00 --lpt1="spool:sh $work/spool.sh" \
  --keys="$sheet$setup"'G{Esc}'
cmp -s spooled expected || fail "the spooler should receive the same bytes"
"$planix" --headless --screen=c.txt --lpt1="spool:cat" --keys="$sheet$setup"'G{Snap}{Esc}'
grep -q 'Printer I/O Error' c.txt && fail "spool:cat should take the job"

# A spooler that does not exist: reported, no hang.
"$planix" --headless --screen=m.txt --lpt1="spool:no-such-spooler-here" \
  --keys="$sheet$setup"'G{Snap}{Esc}'
grep -q 'Printer I/O Error' m.txt || fail "a missing spooler should be reported"

# The print settings travel with the worksheet: after a retrieve the print
# menu shows the range again and Go prints the same page.
"$planix" --headless --keys="$sheet$setup"'Q/FSbook{Enter}'
[ -f BOOK.WKS ] || fail "/FS should write BOOK.WKS"
"$planix" --headless --time=2003-02-01T09:00:00 --screen=r.txt \
  --keys='/FRbook{Enter}/P{Snap}DFagain{Enter}GC{Esc}'
grep -q 'Range A1..A3' r.txt || fail "the print range should come back with the worksheet"
cmp -s AGAIN.PRN expected || fail "the retrieved settings should print the same bytes"
echo ok
