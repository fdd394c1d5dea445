#!/bin/sh
# Every chart type of the type menu drawn from one small sheet (X = 1..5,
# four series), kept as golden pictures: the count of pixels of each colour
# in the VGA screen's PNG. A change to any chart's drawing shows here; after
# looking at the new pictures, regenerate on purpose with
#   REGENERATE=1 sh chart_types_headless_test.sh build/planix
# (the PNGs are kept in $KEEP when it is set).
#
#   chart_types_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: chart_types_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
here=$(cd "$(dirname "$0")" && pwd)
golden="$here/golden/chart_types.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

column() {  # the keys that type $2.. down a column, then go home; $1 = moves right
  keys=""
  for v in "$@"; do [ -z "$keys" ] && keys="$v" || keys="$keys{Down}$v"; done
  printf '%s{Home}' "$keys"
}
sheet="$(column 1 2 3 4 5){Right}$(column 10 20 15 30 25){Right}{Right}$(column 5 8 12 6 9)"
sheet="$sheet{Right}{Right}{Right}$(column 7 14 11 18 16){Right}{Right}{Right}{Right}$(column 3 6 9 4 7)"
range() {  # the keys that point column $1 (0 = A) rows 1..5
  r="{Home}"; i=0
  while [ $i -lt "$1" ]; do r="$r{Right}"; i=$((i + 1)); done
  printf '%s.{Down}{Down}{Down}{Down}{Enter}' "$r"
}
ranges="X$(range 0)A$(range 1)B$(range 2)C$(range 3)D$(range 4)"
names="X-Y Bar Pie Stack Line Cume Hloc Radar Area Delta Polar Strip Wall"

type=0
for name in $names; do
  down=""; i=0
  while [ $i -lt $type ]; do down="$down{Down}"; i=$((i + 1)); done
  "$planix" --headless --video=vga --png="$type.png" --keys="$sheet/GT{Home}$down{Enter}D${ranges}QV"
  python3 "$here/png_colours.py" "$type.png" | sed "s/^/$name /" >>counts.txt
  type=$((type + 1))
done
[ -n "${KEEP:-}" ] && cp ./*.png "$KEEP"/
if [ -n "${REGENERATE:-}" ]; then
  cp counts.txt "$golden"
  echo "regenerated $golden"
  exit 0
fi
if ! diff "$golden" counts.txt >diff.txt; then
  echo "FAIL: chart pictures differ from the golden counts (type colour count):"
  cat diff.txt
  exit 1
fi
echo ok
