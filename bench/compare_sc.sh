#!/bin/sh
# planix against sc on the sheets FLAT R and RUN R, measured in the same run
# with hyperfine: load + recalculate + quit, and per action (one F9, an edit
# of A1 with its dependents, a save) as the difference of a run that repeats
# the action N times (REPEATS, default 100; saves N/5) and one that only
# loads, divided by N: enough repeats that the noise of a whole run does not
# swamp a few milliseconds per action. Peak memory from
# /usr/bin/time. Run `build/bench/shell_sheets_bench --benchmark_filter=none`
# (or any of its benchmarks) first: it writes the sheets to build/bench/sheets.
#
#   bench/compare_sc.sh [ROWS ...]     (default: 1000 8192)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
planix="$here/build/planix"
sheets="$here/build/bench/sheets"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
n=${REPEATS:-100}
runs=${RUNS:-10}

mean() {  # hyperfine's mean in ms of command $1
  hyperfine -N -i -w 2 -r "$runs" --export-json "$out/h.json" "$1" >/dev/null 2>&1
  python3 -c "import json;print('%.2f'%(json.load(open('$out/h.json'))['results'][0]['mean']*1000))"
}
peak() {  # maximum resident set in MB of command "$@"
  /usr/bin/time -o "$out/t" -f %M "$@" >/dev/null 2>&1 || true
  python3 -c "print('%.1f'%(int(open('$out/t').read().split()[-1])/1024))"
}
repeat() {  # $1 repeated $2 times
  i=0; s=""; while [ $i -lt "$2" ]; do s="$s$1"; i=$((i + 1)); done; printf '%s' "$s"
}
pl() {  # a headless planix run with the keys $1
  printf '%s' "$planix --headless --screen=/dev/null --drive=D:$sheets --keys=$1"
}

for rows in ${@:-1000 8192}; do
  for kind in FLAT RUN; do
    name=$kind$rows
    load="/FRD:\\$name.WKS{Enter}"
    sc_base="$sheets/$name.sc"
    # sc: the same sheet with N more recalculations, edits of A1 or saves.
    cp "$sc_base" "$out/recalc.sc"; repeat 'recalc
' $n >>"$out/recalc.sc"
    cp "$sc_base" "$out/edit.sc"
    i=0; while [ $i -lt $n ]; do printf 'let A0 = %d\nrecalc\n' $((i % 7)) >>"$out/edit.sc"; i=$((i + 1)); done
    cp "$sc_base" "$out/save.sc"; repeat "put \"$out/saved.sc\"
" $((n / 5)) >>"$out/save.sc"

    p_lrq=$(mean "$(pl "$load{F9}/QY")")
    s_lrq=$(mean "sc -q $sc_base")
    p_load=$(mean "$(pl "$load")")
    p_f9=$(mean "$(pl "$load$(repeat '{F9}' $n)")")
    s_f9=$(mean "sc -q $out/recalc.sc")
    p_edit=$(mean "$(pl "$load$(repeat '5{Enter}' $n)")")
    s_edit=$(mean "sc -q $out/edit.sc")
    p_save=$(mean "$(pl "$load$(repeat '/FS{Enter}R' $((n / 5)))")")
    s_save=$(mean "sc -q $out/save.sc")
    p_peak=$(peak $planix --headless --screen=/dev/null --drive=D:$sheets "--keys=$load{F9}")
    s_peak=$(peak sc -q "$sc_base")
    python3 - "$name" "$p_lrq" "$s_lrq" "$p_load" "$p_f9" "$s_f9" "$p_edit" "$s_edit" \
      "$p_save" "$s_save" "$p_peak" "$s_peak" "$n" <<'EOF'
import sys
name, p_lrq, s_lrq, p_load, p_f9, s_f9, p_edit, s_edit, p_save, s_save, p_peak, s_peak, n = sys.argv[1:]
f = lambda x: float(x)
n = int(n)
per = lambda a, b, k: (f(a) - f(b)) / k
print(f"{name}: load+F9+quit planix {f(p_lrq):.1f} ms, sc {f(s_lrq):.1f} ms ({f(s_lrq)/f(p_lrq):.1f}x)")
print(f"{name}: one F9       planix {per(p_f9, p_load, n):.2f} ms, sc {per(s_f9, s_lrq, n):.2f} ms")
print(f"{name}: edit A1      planix {per(p_edit, p_load, n):.2f} ms, sc {per(s_edit, s_lrq, n):.2f} ms")
print(f"{name}: save         planix {per(p_save, p_load, n // 5):.2f} ms, sc {per(s_save, s_lrq, n // 5):.2f} ms")
print(f"{name}: peak memory  planix {p_peak} MB, sc {s_peak} MB")
EOF
  done
done
