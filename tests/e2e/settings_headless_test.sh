#!/bin/sh
# Search, justify, the recorder, the characters menu, the status screen and
# saving the configuration, driven through the real program's menus. The
# program runs from a copy of its home directory, so the configuration it
# saves lands there.
#
#   settings_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: settings_headless_test.sh PATH/TO/planix}
home=$(cd "$(dirname "$planix")" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/s.txt"; exit 1; }
mkdir "$work/home"
cp "$planix" "$home/PLANIX.hlp" "$home/PLANIX.prt" "$home/PLANIX.mnu" "$home/PLANIX.msg" "$work/home/"
run() { (cd "$work" && "$work/home/planix" --headless --screen="$work/s.txt" "$@"); }
has() { grep -q -- "$1" "$work/s.txt"; }

# Find with U finds "Grand TOTAL" from "total"; the count is shown.
run --keys="'Grand TOTAL{Enter}{Home}/RSFtotal{Enter}U{Enter}{Snap}"
has ' Found 1 occurances \.\.\.' || fail "find: the count"

# Replace "a" by "bb" over three labels, without pausing.
run --keys="'a{Enter}{Down}'xa{Enter}{Down}'aab{Enter}{Home}/RSRa{Enter}bb{Enter}U{Enter}{Enter}{F5}A3{Enter}{Snap}"
has "^ A3: 'bbbbb " || fail "replace: every a of the third label"
has ' Found 4 occurances' && fail "replace: the message stays until a key"

# A replacement that would pass 240 characters is skipped, the cell is not
# searched again, and the command ends.
long=$(printf 'x%.0s' $(seq 1 238))
run --keys="'${long}{Enter}{Home}/RSRx{Enter}yyyy{Enter}U{Enter}{Snap}{Enter}{Snap}"
has ' Found 1 occurances' || fail "replace near 240: counted once, then left"
has " A1: 'xxxx" || fail "replace near 240: the cell unchanged"

# Justify at width 12.
run --keys="'one two three four five six{Enter}{Home}/RSJ{Down}{Down}{Enter}12{Enter}N{Enter}{F5}A2{Enter}{Snap}"
has "^ A2: 'three four " || fail "justify: the second line"

# The text editor: a line typed onto, one added; the number below untouched.
run --keys="'hello{Enter}{Down}5{Enter}{Home}/RSW{End} world{Snap}{Down}{Down}new line{Esc}{F5}A3{Enter}{Snap}"
has 'F2-Ruler  F7-RAGGED' || fail "editor: the top line"
has '^hello world ' || fail "editor: the edited line on the screen"
has "^ A3: 'new line " || fail "editor: the new line written back"

# The recorder: Down x3, Enter becomes {DN 3}~ in the output cell.
run --keys="/WLC{Down}{Down}{Down}{Enter}/WLCD1{Enter}{F5}D1{Enter}{Snap}"
has "^ D1: '{DN 3}~ " || fail "recorder: the macro text"

# ";" as the argument separator; the worksheet saved with it opens elsewhere.
run --keys="/WGCA;{Enter}{Esc}{Esc}{Esc}{Esc}2{Enter}{Down}3{Enter}{Down}@SUM(A1;A2){Enter}/FSSEMI{Enter}{Snap}"
has '^ A3: @SUM(A1;A2) ' || fail "argument separator: the formula"
if command -v soffice >/dev/null 2>&1 && [ -f "$work/SEMI.WKS" ]; then
  (cd "$work" && cp SEMI.WKS semi.wk1 && HOME="$work" timeout 120 soffice --headless \
      --convert-to csv semi.wk1 >/dev/null 2>&1)
  if [ -f "$work/semi.csv" ]; then
    sed -n 3p "$work/semi.csv" | grep -q '^5' || { cat "$work/semi.csv"; fail "the saved file's A3"; }
  fi
fi

# Zero display blank is a worksheet flag: a new worksheet shows zeros again.
run --keys="0{Enter}/WGZN{Snap}/WEY0{Enter}{Snap}"
grep -a '^▐   1│' "$work/s.txt" | head -1 | grep -q '│  *0 ' && fail "zero display: 0 still shown"
grep -a '^▐   1│' "$work/s.txt" | tail -1 | grep -q '│       0 ' || fail "zero display: not reset by a new worksheet"

# The status screen names the adapter of --video.
run --video=ega --keys="/WS{Snap}{Enter}"
has 'VIDEO :   EGA 640x350x16' || fail "status: the adapter"
has 'Windows : 1' || fail "status: the windows"

# Saving the configuration: 1172 bytes, read back at the next start.
run --keys="/WGCC{BS}EUR{Enter}{Esc}{Esc}{Esc}{Esc}/SU{Snap}"
[ -f "$work/home/PLANIX.cfg" ] || fail "update: no configuration file"
size=$(wc -c < "$work/home/PLANIX.cfg")
[ "$size" -eq 1172 ] || fail "update: $size bytes"
run --keys="/WGCC{Snap}"
has 'CURRENCY: EUR' || fail "update: the currency after a restart"

# A configuration path that cannot be written: "Disk Error".
run --keys="/SU{Snap}" '/CFG=C:\NODIR\PLANIX.CFG'
has 'Disk Error' || fail "update: no error for a path that cannot be written"

# A home directory that cannot be written: "Disk Error", the old file whole.
if [ "$(id -u)" != 0 ]; then
  cp "$work/home/PLANIX.cfg" "$work/before.cfg"
  chmod a-w "$work/home"
  run --keys="/WGCC{BS}GBP{Enter}{Esc}{Esc}{Esc}{Esc}/SU{Snap}"
  has 'Disk Error' || fail "read-only home: the error"
  cmp -s "$work/before.cfg" "$work/home/PLANIX.cfg" || fail "read-only home: the old file changed"
  chmod u+w "$work/home"
fi
echo "settings headless: ok"
