#!/bin/sh
# The print preview through the real program, read back from --png pictures
# (EGA, 640 x 350): line 66 of a 66-line page, a condensed 240-column range,
# the Half view, PgDn past the last page, and "/WIN" refusing the preview.
#
#   print_preview_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: print_preview_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
command -v python3 >/dev/null 2>&1 || { echo "SKIP: no python3 to read the pictures"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

# ink FILE X1 Y1 X2 Y2: the number of black pixels in the rectangle.
cat > ink.py <<'PY'
import struct, sys, zlib
path, x1, y1, x2, y2 = sys.argv[1], *map(int, sys.argv[2:6])
data = open(path, 'rb').read()
pos, idat, plte = 8, b'', b''
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
    elif kind == b'PLTE':
        plte = body
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
bpp = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
if depth < 8:
    bpp = 1
stride = (w * depth * (bpp if ctype != 3 else 1) + 7) // 8 if depth < 8 else w * bpp
rows, prev, at = [], bytearray(stride), 0
for y in range(h):
    f = raw[at]; line = bytearray(raw[at + 1:at + 1 + stride]); at += 1 + stride
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b = prev[i]; c = prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line); prev = line
def rgb(x, y):
    line = rows[y]
    if ctype == 3:
        if depth == 8: k = line[x]
        else:
            per = 8 // depth; k = (line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)
        return tuple(plte[k * 3:k * 3 + 3])
    return tuple(line[x * bpp:x * bpp + 3])
print(sum(1 for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if rgb(x, y) == (0, 0, 0)))
PY
ink() { python3 ink.py "$@"; }

# 60 rows on one page without margins: the footer is print line 66, device
# row 317 (canvas 8 + 65 * 38 div 8 = 316).
rows=''
i=1
while [ $i -le 60 ]; do rows="$rows'R$i{Down}"; i=$((i + 1)); done
margins='/POMT0{Enter}MB0{Enter}FFOOTFOOT{Enter}QRA1..A60{Enter}'
"$planix" --headless --video=ega --png=p66.png --keys="{Home}$rows$margins"'V' || [ $? -eq 3 ] || fail "run"
[ "$(ink p66.png 295 317 340 320)" -gt 10 ] || fail "the footer should stand on device rows 317..320"
[ "$(ink p66.png 160 321 480 323)" -eq 0 ] || fail "nothing should be drawn below line 66"
[ "$(ink p66.png 160 309 480 316)" -eq 0 ] || fail "lines 64 and 65 should be empty"

# Condensed, right margin 240: the text runs far right and stops before the
# page's edge.
wide=''
for c in A B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do wide="$wide'$c$c$c$c$c$c$c$c$c{Right}"; done
"$planix" --headless --video=ega --png=wide.png \
  --keys="{Home}$wide"'/POMR240{Enter}PCQRA1..AA1{Enter}V' || [ $? -eq 3 ] || fail "run"
[ "$(ink wide.png 440 31 472 34)" -gt 4 ] || fail "the condensed line should reach the right of the page"
[ "$(ink wide.png 477 31 481 34)" -eq 0 ] || fail "the condensed line should stop before the page edge"

# The Half view (F1): the page spans device x 48..592; R1 (line 6) at row 53.
"$planix" --headless --video=ega --png=half.png --keys="{Home}$rows"'/PRA1..A60{Enter}V{F1}' \
  || [ $? -eq 3 ] || fail "run"
[ "$(ink half.png 60 53 80 60)" -gt 6 ] || fail "the Half view should show R1 large at row 53"
[ "$(ink half.png 60 22 80 26)" -eq 0 ] || fail "the Half view should not show the Full view's R1"

# PgDn past the last page (two pages) shows the last page, as PgDn once does.
"$planix" --headless --video=ega --png=pg2.png --keys="{Home}$rows$rows"'/PRA1..A70{Enter}V{PgDn}' \
  || [ $? -eq 3 ] || fail "run"
"$planix" --headless --video=ega --png=pg9.png --screen=pg9.txt \
  --keys="{Home}$rows$rows"'/PRA1..A70{Enter}V{PgDn}{PgDn}{PgDn}' || [ $? -eq 3 ] || fail "run"
cmp -s pg2.png pg9.png || fail "PgDn past the last page should keep the last page"
grep -q 'Pg:2 ' pg9.txt || fail "the status line should show Pg:2"
"$planix" --headless --video=ega --png=pg1.png --keys="{Home}$rows$rows"'/PRA1..A70{Enter}V' \
  || [ $? -eq 3 ] || fail "run"
cmp -s pg1.png pg2.png && fail "page 2 should differ from page 1"

# ESC gives the sheet back; "/WIN" refuses the preview.
"$planix" --headless --screen=back.txt --keys="{Home}'x{Enter}/PRA1{Enter}V{Esc}" || [ $? -eq 3 ] || fail "run"
grep -q 'PRINT' back.txt || fail "ESC should give back the print menu"
"$planix" --headless /WIN --screen=win.txt --keys="{Home}'x{Enter}/PRA1{Enter}V" || [ $? -eq 3 ] || fail "run"
grep -q 'View Not Permitted Under Windows' win.txt || fail "/WIN should refuse the preview"
echo "PASS"
