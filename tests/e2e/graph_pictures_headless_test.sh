#!/bin/sh
# Named graphs as pictures through the real program, read back from --png
# dumps of the EGA screen: a bar graph anchored beside its data at the pixels
# its anchor gives, following an edit of its data and gone once scrolled
# partly out; and on the print preview, a graph anchored in a row of page 3
# drawn on page 3 only, inside the box of its columns and rows.
#
#   graph_pictures_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: graph_pictures_headless_test.sh PATH/TO/planix}
command -v python3 >/dev/null 2>&1 || { echo "no python3"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
home=$(cd "$(dirname "$planix")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
pixels() { python3 "$here/png_colours.py" "$@"; }
count() { pixels "$1" | awk -v c="$2" '$1 == c { n = $2 } END { print n + 0 }'; }
mkdir "$work/home"
cp "$planix" "$home/PLANIX.hlp" "$home/PLANIX.prt" "$home/PLANIX.mnu" "$home/PLANIX.msg" "$work/home/"
run() { (cd "$work" && "$work/home/planix" --headless "$@") || [ $? -eq 3 ] || fail "the run $*"; }

# A configuration whose last screen choice is 5 (EGA 640 x 350, 16 colours).
run --keys='/SU'
printf '\005\000' | dd of="$work/home/PLANIX.cfg" bs=1 seek=988 conv=notrunc 2>/dev/null

# Five months in A1..A5, values in B1..B5; the bar graph SALES over them.
# The default colours: the outer area 8, series A 10.
sheet="'Jan{Down}'Feb{Down}'Mar{Down}'Apr{Down}'May{Home}{Right}10{Down}20{Down}15{Down}30{Down}25{Home}"
graph="/GTBDX{Home}.{Down 4}{Enter}A{Home}{Right}.{Down 4}{Enter}QNCSALES{Enter}{Esc}{Esc}{Esc}"
# insert CELL COLUMNS,ROWS: Name Insert makes CELL an anchor of SALES, its
# label typed over for the size wanted.
insert() { echo "{F5}$1{Enter}/GNISALES{Enter}{Enter}{Esc}{Esc}{Esc}'SALES:$2{Enter}"; }

# 1. Beside its data: D1, four columns of 9 characters and 8 rows. The grid
# text starts at screen column 6 and sheet row 1 is screen row 2, so the
# picture covers x 264..550 (4 * 72 - 1 wide) and y 28..138 (8 * 14 - 1).
beside="$sheet$graph$(insert D1 4,8){Home}"
run --png="$work/a.png" --keys="$beside"
[ "$(pixels "$work/a.png" 8)" = "264 550 28 138" ] ||
  fail "the picture's area: $(pixels "$work/a.png" 8), not 264 550 28 138"
set -- $(pixels "$work/a.png" 10)
[ "$1" -gt 264 ] && [ "$2" -lt 550 ] && [ "$3" -gt 28 ] && [ "$4" -lt 138 ] ||
  fail "the bars should lie inside the picture: $*"
bars=$(count "$work/a.png" 10)
[ "$bars" -gt 1000 ] || fail "the bars are hardly drawn: $bars pixels"

# An edit of the data redraws the picture: April from 30 down to 5.
run --png="$work/b.png" --keys="$beside{Right}{Down 3}5{Enter}"
edited=$(count "$work/b.png" 10)
[ "$edited" -lt "$bars" ] || fail "April's bar did not shrink: $bars then $edited pixels"

# Scrolled so that its first row is out of the window: not drawn at all.
run --png="$work/c.png" --keys="$beside{Down 20}"
[ "$(pixels "$work/c.png" 8)" = none ] || fail "a picture partly scrolled out was drawn"

# 2. The preview: 66-line pages with the default margins hold 56 rows, so
# row 120 is on page 3, print line 12. The box is 36 characters from the
# page's left (margin 4 + 2 + 27 for A..C) of 320/85 canvas units, at the
# canvas row of print line 13 and 8 lines of 38/8 high.
preview="$sheet$graph$(insert D120 4,8){F5}A200{Enter}'end{Enter}{Home}/PRA1..H200{Enter}V"
for page in 1 2 3 4; do
  keys=$preview
  i=1
  while [ $i -lt $page ]; do keys="$keys{PgDn}"; i=$((i + 1)); done
  run --png="$work/p$page.png" --screen="$work/p$page.txt" --keys="$keys"
  tail -n 1 "$work/p$page.txt" | grep -q "Pg:$page" || fail "the preview is not on page $page"
  if [ $page -eq 3 ]; then
    set -- $(pixels "$work/p3.png" 10)
    [ $# -eq 4 ] && [ "$1" -ge 284 ] && [ "$2" -lt 420 ] && [ "$3" -ge 65 ] && [ "$4" -lt 103 ] ||
      fail "page 3: the graph should lie in its box x 284..419, y 65..102: $*"
    [ "$(count "$work/p3.png" 10)" -gt 200 ] || fail "page 3: the graph is hardly drawn"
  else
    [ "$(pixels "$work/p$page.png" 10)" = none ] || fail "page $page shows the graph of page 3"
  fi
done
exit 0
