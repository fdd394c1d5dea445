#!/bin/sh
# Graph output through the real program: /GP writes the current graph into
# a PIC file, and GO on the printer port File leaves the plot in t.prn.
#
#   graph_output_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: graph_output_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

sheet='Jan{Down}Feb{Down}Mar{Home}{Right}10{Down}20{Down}15{Home}'
ranges='DX{Home}.{Down}{Down}{Enter}A{Home}{Right}.{Down}{Down}{Enter}Q'
header=01000000010008004400000000""0c7f0906a701b0

# Output 2)PIC, GO, a name without extension: CHART.PIC, shown while it is
# written, from the header
# to the end command.
"$planix" --headless --screen=pic.txt --keys="$sheet/GTB${ranges}PO2Gchart{Enter}{Snap}QQ"
pic=$(ls | grep -i '^chart\.pic$') || fail "no PIC file written: $(ls)"
[ "$(head -c 20 "$pic" | od -An -tx1 | tr -d ' \n')" = "$header" ] ||
  fail "the PIC file should start with the header: $(head -c 20 "$pic" | od -An -tx1)"
[ "$(tail -c 1 "$pic" | od -An -tx1 | tr -d ' ')" = 60 ] || fail "the PIC file should end with 60h"
grep -q 'CHART.PIC . . .' pic.txt || fail "the file's name should be shown: $(cat pic.txt)"

# ESC at the name writes nothing.
rm -f "$pic"
"$planix" --headless --keys="$sheet/GTB${ranges}PO2G{Esc}QQ"
[ -z "$(ls | grep -i '\.pic$')" ] || fail "ESC should write no PIC file"

# Printer port File, draft: t.prn holds Epson graphics lines (ESC K).
"$planix" --headless --keys="$sheet/GTB${ranges}PIDQD3GQQ"
[ -s t.prn ] || fail "t.prn should hold the plot"
od -An -c t.prn | tr -d ' \n' | grep -q '033K' || fail "t.prn should hold ESC K graphics lines"

# No ranges: the refusal, and no file.
rm -f t.prn
"$planix" --headless --screen=none.txt --keys="/GPD3G{Snap}"
grep -q 'Define x-y ranges' none.txt || fail "a graph without ranges should be refused: $(cat none.txt)"
[ ! -e t.prn ] || fail "a refused plot should create no t.prn"
echo PASS
