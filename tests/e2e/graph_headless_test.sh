#!/bin/sh
# The graph menus through the real program: the type and the series ranges
# show in the menus, travel with the worksheet (with the named graphs), a
# new worksheet resets them, and inserting a row above a series moves it.
#
#   graph_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: graph_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

# Type Bar, series A over A1..A2, a named graph; saved, erased, retrieved.
"$planix" --headless --screen=s.txt --keys='1{Enter}{Down}2{Enter}{Up}/GTBDA.{Down}{Enter}QNCsales{Enter}{Esc}{Esc}/FSgr{Enter}/WEY/G{Snap}{Esc}{Esc}/FRgr{Enter}/GD'
[ -f GR.WKS ] || fail "/FS should write GR.WKS"
first=$(sed -n 1,25p s.txt)
echo "$first" | grep -q 'Type:X-Y' || fail "a new worksheet should reset the graph type: $first"
last=$(tail -n 25 s.txt)
echo "$last" | grep -q 'A:A1\.\.A2' || fail "the series range should come back from the file: $last"

# The named graph came back too: Use it after a reset of the type. Use then
# views it, which needs an X range: the error box is cleared with ESC.
"$planix" --headless --screen=u.txt --keys='/FRgr{Enter}/GTL{Snap}NUsales{Enter}{Snap}{Esc}{Snap}'
grep -q 'Define x-y ranges' u.txt || fail "Use should try to view the graph"
sed -n 1,25p u.txt | grep -q 'Type:LINE' || fail "the type should become Line"
tail -n 25 u.txt | grep -q 'Type:BAR' || fail "Use should bring the named graph's type back"

# Inserting a row above the series moves it.
"$planix" --headless --screen=i.txt --keys='/FRgr{Enter}/WIR{Enter}/GD'
grep -q 'A:A2\.\.A3' i.txt || fail "an inserted row should move the series: $(cat i.txt)"

# The view needs an X range and a series.
"$planix" --headless --screen=v.txt --keys='/GV'
grep -q 'Define x-y ranges' v.txt || fail "/GV without ranges should say so"
echo ok
