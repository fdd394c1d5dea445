#!/bin/sh
# The file browser, erase, the directory commands, merge and linked files
# as a user meets them: a retrieve chosen from the list, a directory entered
# and left, erase asking first and refusing a device, a merge adding into
# the sheet, and @LINK taking a changed file's value with /FU.
#
#   files_browse_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: files_browse_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
# Row N (1-based) of the last screen in a --screen file.
row() { tail -n 25 "$1" | sed -n "$2p"; }

"$planix" --headless --keys='5{Down}7{Down}+A1*2{Enter}/FSsrc{Enter}/QY'
"$planix" --headless --keys='1{Enter}/FSother{Enter}/QY'
mkdir SUB
[ -f SRC.WKS ] && [ -f OTHER.WKS ] || fail "the sheets should be saved"

# Retrieve from the list: the entries are "..", OTHER, SRC, SUB.
"$planix" --headless --screen=r.txt --keys='/FR{Down 3}{Snap}{Enter}'
grep -q '==== FILES:   3 of   4 - NAME' r.txt || fail "the browser should list 4 entries"
grep -q 'SUB\\  *<DIR>' r.txt || fail "SUB should be listed as a directory"
row r.txt 3 | grep -q ' 5 ' || fail "SRC.WKS should be retrieved: $(row r.txt 3)"

# Into SUB and back to "..": the shared directory follows the browser.
"$planix" --headless --screen=d.txt --keys='/FR{Down}{End}{Enter}{Snap}{Enter}{Snap}{Esc}'
grep -q "Path : .*SUB\\\\ " d.txt || fail "Enter on SUB should go into it"
grep -q 'SRC     .WKS' d.txt || fail "Enter on .. should come back"

# Erase asks first: ESC keeps the file, Enter erases it; NUL is refused.
"$planix" --headless --screen=e.txt --keys='/FEW{Down 2}{Enter}{Snap}{Esc}'
grep -q 'Confirm ERASE File >> .*OTHER.WKS' e.txt || fail "erase should ask first"
[ -f OTHER.WKS ] || fail "ESC should keep the file"
"$planix" --headless --keys='/FEW{Down 2}{Enter}{Enter}/QY'
[ -f OTHER.WKS ] && fail "Enter should erase the file"
"$planix" --headless --screen=n.txt --keys='/FEONUL{Enter}{Snap}{Esc}'
grep -q 'Unable to Erase .*NUL' n.txt || fail "erase should refuse NUL"

# The directory listing shows the free space; change of directory checks.
"$planix" --headless --screen=l.txt --keys='/FLO{Snap}{Esc}/FDNOWHERE{Enter}{Snap}{Esc}'
grep -q 'Free: *[0-9]* Bytes ( *[0-9.]*), Total: *[0-9]* Bytes' l.txt || fail "no free-space line"
grep -q 'Directory Not Found' l.txt || fail "a missing directory should be refused"

# Merge with Sum at A1 over 10: 15; the formula arrives as its value.
"$planix" --headless --screen=m.txt --keys='10{Enter}/FCAVSsrc{Enter}{Snap}'
row m.txt 3 | grep -q ' 15 ' || fail "Sum should give 15: $(row m.txt 3)"
row m.txt 5 | grep -q ' 10 ' || fail "the formula's value should arrive: $(row m.txt 5)"

# @LINK: N/A until fetched, the value after /FU; after the linked file
# changed, retrieving the linking sheet fetches the new value; a missing
# linked file says so.
"$planix" --headless --screen=k.txt --keys='{Down 5}@LINK("SRC>A1"){Enter}{Snap}/FU{Snap}/FSlinker{Enter}'
head -n 25 k.txt | sed -n 8p | grep -q 'N/A' || fail "an unfetched link should show N/A"
sed -n 34p k.txt | grep -q ' 5 ' || fail "/FU should fetch the value"
"$planix" --headless --keys='/FRsrc{Enter}{Home}99{Enter}/FSsrc{Enter}R/QY'
"$planix" --headless --screen=k.txt --keys='/FRlinker{Enter}'
row k.txt 8 | grep -q ' 99 ' || fail "a retrieve should fetch the changed value: $(row k.txt 8)"
"$planix" --headless --screen=k.txt --keys='@LINK("GONE>A1"){Enter}/FU{Snap}'
grep -q 'File Not Found' k.txt || fail "a missing linked file should say so"
echo ok
