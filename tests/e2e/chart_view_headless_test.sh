#!/bin/sh
# Viewing charts through the real program: F10 and /GV draw the current
# graph on the graphics screen until a key is pressed, and the PNG of the
# screen shows the chart (checked by where the series colours lie, not by a
# golden picture).
#
#   chart_view_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: chart_view_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
here=$(cd "$(dirname "$0")" && pwd)
pixels() { python3 "$here/png_colours.py" "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

# Five months in A, two series in B and C; X, A and B ranges set.
sheet='Jan{Down}Feb{Down}Mar{Down}Apr{Down}May{Home}{Right}10{Down}20{Down}15{Down}30{Down}25{Home}{Right}{Right}5{Down}8{Down}12{Down}6{Down}9{Home}'
ranges='DX{Home}.{Down}{Down}{Down}{Down}{Enter}A{Home}{Right}.{Down}{Down}{Down}{Down}{Enter}B{Home}{Right}{Right}.{Down}{Down}{Down}{Down}{Enter}Q'
# The default colours: series A 10 on 4, series B 7 on 4.
a=10
b=4

# Bar: both series drawn, A's bars to the left of B's (the last group ends
# with B, the only series with no colour 10).
"$planix" --headless --png=bar.png --keys="$sheet/GTB${ranges}V"
set -- $(pixels bar.png $a)
a_left=$1 a_right=$2
set -- $(pixels bar.png $b)
b_right=$2
[ "$a_left" -lt 140 ] && [ "$a_right" -lt "$b_right" ] ||
  fail "bar A should stand left of B ($a_left..$a_right, B to $b_right)"
pixels bar.png | awk -v a=$a -v b=$b '($1 == a || $1 == b) && $2 < 5000 { exit 1 }' ||
  fail "bar series should fill their bars: $(pixels bar.png | tr '\n' ' ')"

# Line: A's marks and line run from the first category to the last
# (centres a tenth and nine tenths across the plot).
"$planix" --headless --png=line.png --keys="$sheet/GTL${ranges}V"
set -- $(pixels line.png $a)
[ "$1" -gt 100 ] && [ "$1" -lt 200 ] && [ "$2" -gt 500 ] && [ $(($2 - $1)) -gt 350 ] ||
  fail "line A should span Jan..May: $*"

# Pie: five slices in five colours (plus outer, value and title colours).
"$planix" --headless --png=pie.png --keys="$sheet/GTP${ranges}V"
colours=$(pixels pie.png | wc -l)
[ "$colours" -ge 8 ] || fail "pie should show its slices in their colours: $(pixels pie.png | tr '\n' ' ')"

# F10 draws the same picture, on the screen the adapter offers (EGA 640x350).
"$planix" --headless --png=f10.png --keys="$sheet/GTB${ranges}{Esc}{Esc}{F10}"
cmp -s bar.png f10.png || fail "F10 should draw what /GV draws"
"$planix" --headless --video=ega --png=ega.png --keys="$sheet/GTB${ranges}{Esc}{Esc}{F10}"
python3 -c "import struct,sys; d=open('ega.png','rb').read(); sys.exit(struct.unpack('>II', d[16:24]) != (640, 350))" ||
  fail "the EGA view should be 640x350"

# Any key returns to the sheet; the key is not typed into it.
"$planix" --headless --screen=back.txt --keys="$sheet/GTB${ranges}{Esc}{Esc}{F10}x{Snap}"
grep -q 'READY' back.txt || fail "a key should return to the sheet: $(cat back.txt)"

# Refusals: no ranges, no graphics adapter, the windows host.
"$planix" --headless --screen=none.txt --keys='/GV'
grep -q 'Define x-y ranges' none.txt || fail "/GV without ranges: $(cat none.txt)"
"$planix" --headless --video=mda --screen=mda.txt --keys="$sheet/GTB${ranges}{Esc}{Esc}{F10}"
grep -q 'Invalid Monitor, Graphics disabled' mda.txt || fail "no adapter: $(cat mda.txt)"
"$planix" --headless /WIN --screen=win.txt --keys="$sheet/GTB${ranges}{Esc}{Esc}{F10}"
grep -q 'Graphics Mode Not Permitted in Windows' win.txt || fail "/WIN: $(cat win.txt)"
echo ok
