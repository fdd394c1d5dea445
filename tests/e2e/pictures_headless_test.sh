#!/bin/sh
# Pictures over the sheet on the EGA graphics screen: a four-plane PCX file
# of a known pattern (written by the writer below), a tall one cut at the
# window's bottom frame, and one written by ImageMagick when it is installed,
# each at the pixels its anchor cell gives; checked in the --png dump.
#
#   pictures_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: pictures_headless_test.sh PATH/TO/planix}
command -v python3 >/dev/null 2>&1 || { echo "no python3"; exit 77; }
home=$(cd "$(dirname "$planix")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/s.txt"; exit 1; }
mkdir "$work/home"
cp "$planix" "$home/PLANIX.hlp" "$home/PLANIX.prt" "$home/PLANIX.mnu" "$home/PLANIX.msg" "$work/home/"
run() { (cd "$work" && "$work/home/planix" --headless --screen="$work/s.txt" "$@"); }

# A configuration whose last screen choice is 5 (EGA 640 x 350, 16 colours).
run --keys='/SU'
[ -f "$work/home/PLANIX.cfg" ] || fail "no configuration file"
printf '\005\000' | dd of="$work/home/PLANIX.cfg" bs=1 seek=988 conv=notrunc 2>/dev/null

cat > "$work/pcx.py" <<'PY'
import struct, sys, zlib

def encode(w, h, planes, colour):
    """Version 5, run-length encoded, one bit per pixel in 1 or 4 planes."""
    bpl = (w + 7) // 8
    bpl += bpl % 2
    head = bytearray(128)
    head[0:4] = bytes([10, 5, 1, 1])
    struct.pack_into('<HHHH', head, 4, 0, 0, w - 1, h - 1)
    head[65] = planes
    struct.pack_into('<HH', head, 66, bpl, 1)
    out = bytearray(head)
    for y in range(h):
        for p in range(planes):
            line = bytearray(bpl)
            for x in range(w):
                c = colour(x, y)
                if (c != 0 if planes == 1 else (c >> p) & 1):
                    line[x // 8] |= 0x80 >> (x % 8)
            i = 0
            while i < bpl:
                j = i
                while j < bpl and j - i < 63 and line[j] == line[i]:
                    j += 1
                if j - i == 1 and line[i] < 0xC0:
                    out.append(line[i])
                else:
                    out += bytes([0xC0 | (j - i), line[i]])
                i = j
    return bytes(out)

def stripes(x, y):
    return (x // 8 + y // 7) % 16

def read_png(path):
    """Rows of RGB tuples; 8-bit RGB(A) or palette images of 1 to 8 bits."""
    data = open(path, 'rb').read()
    pos, idat, palette = 8, b'', []
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, n, 3)]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    channels = {2: 3, 3: 1, 6: 4}[ctype]
    bpp = max(1, channels * depth // 8)
    stride = (w * channels * depth + 7) // 8
    raw = zlib.decompress(idat)
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if ctype == 3:
            per = 8 // depth
            row = [palette[(line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)]
                   for x in range(w)]
        else:
            row = [tuple(line[x * channels:x * channels + 3]) for x in range(w)]
        rows.append(row)
        prev = line
    return rows

def check_pattern(rows, x0, y0, w, h, colour, skip_rows):
    """Equal colours in the pattern are equal pixels and different ones differ."""
    seen, back = {}, {}
    for y in range(skip_rows, h):
        for x in range(w):
            c, px = colour(x, y), rows[y0 + y][x0 + x]
            if seen.setdefault(c, px) != px or back.setdefault(px, c) != c:
                sys.exit('pattern broken at %d,%d' % (x, y))

cmd = sys.argv[1]
if cmd == 'write':
    open(sys.argv[2], 'wb').write(encode(120, 70, 4, stripes))
    open(sys.argv[3], 'wb').write(encode(24, 400, 4, lambda x, y: 13))
    with open(sys.argv[4], 'w') as pbm:
        pbm.write('P1\n40 21\n')
        for y in range(21):
            pbm.write(' '.join('1' if stripes(x, y) & 1 else '0' for x in range(40)) + '\n')
elif cmd == 'check':
    rows = read_png(sys.argv[2])
    # C3: 18 characters into the grid that starts at column 6; screen row 4.
    # The pointer is on C3: the picture lies over it.
    check_pattern(rows, 24 * 8, 4 * 14, 120, 70, stripes, 0)
    # H3 holds the tall picture: drawn down to the bottom frame row (22), not into it.
    x, magenta = 69 * 8, rows[4 * 14 + 20][69 * 8 + 3]
    if rows[22 * 14 - 1][x] != magenta:
        sys.exit('tall picture: missing above the frame')
    if any(rows[y][x + i] == magenta for y in range(22 * 14, 350) for i in range(24)):
        sys.exit('tall picture: drawn below the frame')
elif cmd == 'magick':
    rows = read_png(sys.argv[2])
    # A12: the grid's first column, screen row 13; either palette order.
    x0, y0 = 6 * 8, 13 * 14
    colours = {}
    for y in range(21):
        for x in range(40):
            colours.setdefault(stripes(x, y) & 1, set()).add(rows[y0 + y][x0 + x])
    if len(colours[0]) != 1 or len(colours[1]) != 1 or colours[0] == colours[1]:
        sys.exit('ImageMagick picture: %r' % colours)
PY

(cd "$work" && python3 pcx.py write LOGO.PCX TALL.PCX magick.pbm) || fail "writing the fixtures"

# Graph Name Insert makes C3 a picture anchor; its label is then typed over.
keys="{F5}C3{Enter}/GNIMAIN{Enter}{Enter}{Esc}{Esc}{Esc}'#LOGO.PCX:4,6{Enter}"
keys="$keys{F5}H3{Enter}/GNIMAIN{Enter}{Enter}{Esc}{Esc}{Esc}'#TALL.PCX:1,2{Enter}{F5}C3{Enter}"
run --png="$work/p.png" --keys="$keys" || [ $? -eq 3 ] || fail "the run"
grep -q "C3 \[V\]: '#LOGO.PCX:4,6" "$work/s.txt" || fail "the anchor label"
(cd "$work" && python3 pcx.py check p.png) || fail "the pictures in the PNG dump"

# The same file scrolled half out of the window is not drawn at all.
run --png="$work/q.png" --keys="$keys{F5}C25{Enter}" || [ $? -eq 3 ] || fail "the scrolled run"
(cd "$work" && python3 pcx.py check q.png 2>/dev/null) && fail "a picture partly scrolled out was drawn"

# A PCX file written by ImageMagick (a two-colour PNG made into one plane).
if command -v convert >/dev/null 2>&1; then
  (cd "$work" && convert magick.pbm PNG8:magick.png && convert magick.png MAGICK.PCX) ||
    fail "ImageMagick could not write the file"
  keys="{F5}A12{Enter}/GNIMAIN{Enter}{Enter}{Esc}{Esc}{Esc}'#MAGICK.PCX:5,2{Enter}{F5}H20{Enter}"
  run --png="$work/m.png" --keys="$keys" || [ $? -eq 3 ] || fail "the ImageMagick run"
  (cd "$work" && python3 pcx.py magick m.png) || fail "the ImageMagick picture"
fi
exit 0
