#!/bin/sh
# Print with graphs through the real program: a named graph anchored beside
# its data in the print range is plotted on the printer (port File: t.prn)
# at its line, with the text of the page around it.
#
#   print_graphs_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: print_graphs_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

sheet="'Jan{Down}'Feb{Down}'Mar{Down}'Apr{Down}'May{Home}{Right}10{Down}20{Down}15{Down}30{Down}25{Home}"
graph="/GTBDX{Home}.{Down 4}{Enter}A{Home}{Right}.{Down 4}{Enter}QNCSALES{Enter}{Esc}{Esc}{Esc}"
# D2 becomes an anchor of SALES three columns wide and six rows high.
anchor="{F5}D2{Enter}/GNISALES{Enter}{Enter}{Esc}{Esc}{Esc}'SALES:3,6{Enter}{Home}"
print="/PRA1..H12{Enter}DC3DGGQ"
"$planix" --headless --screen=done.txt --keys="$sheet$graph$anchor$print{Snap}"
[ -s t.prn ] || fail "t.prn should hold the page: $(ls) $(cat done.txt)"
bytes=$(od -An -c t.prn | tr -d ' \n')
# The default density (letter quality) plots in ESC L graphics lines.
echo "$bytes" | grep -q '033L' || fail "the graph should be plotted in Epson graphics lines (ESC L)"
grep -a -q 'Jan' t.prn || fail "the text of the page should be printed"
grep -a -q 'May' t.prn || fail "every printed row should be there"
# The text of row 1 comes before the plot, which starts on the anchor's line.
first_text=$(grep -a -b -o 'Jan' t.prn | head -1 | cut -d: -f1)
first_plot=$(grep -a -b -o "$(printf '\033L')" t.prn | head -1 | cut -d: -f1)
[ "$first_text" -lt "$first_plot" ] || fail "row 1 ($first_text) should print before the plot ($first_plot)"

# Without an anchor the same job prints the text alone.
rm -f t.prn
"$planix" --headless --keys="$sheet$graph$print"
[ -s t.prn ] || fail "t.prn should hold the text page"
od -An -c t.prn | tr -d ' \n' | grep -q '033L' && fail "no graph is anchored: no graphics lines"
grep -a -q 'Apr' t.prn || fail "the text page should hold the rows"
echo ok
