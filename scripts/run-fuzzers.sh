#!/bin/sh
# Runs every libFuzzer target of a sanitizer build for a time budget, each
# starting from its corpus under fuzz/corpus/<target>/. The run works on a
# copy, so the repository's corpus changes only with --merge.
#
#   scripts/run-fuzzers.sh [--merge] [BUILD_DIR]     (BUILD_DIR: build-asan)
#
#   FUZZ_SECONDS  time per target, in seconds (30; with --merge 180)
#   FUZZ_JOBS     targets fuzzed side by side (the number of processors)
#   FUZZ_TARGETS  the targets to run, by name (all of them)
#   --merge       then adds to fuzz/corpus/<target>/ the inputs found that
#                 reach code the corpus did not (libFuzzer -merge=1 counting
#                 edges only, -use_counters=0, which keeps the corpus small;
#                 new inputs are named by their SHA-1)
#
# An input that crashes, trips a sanitizer or runs longer than 5 s stops its
# target: the script prints the log's end, the input's path and the input
# itself in base64 (a CI log is enough to reproduce it), runs the other
# targets, and exits 1.
set -eu
cd "$(dirname "$0")/.."
self="$(pwd)/scripts/run-fuzzers.sh"

if [ "${1:-}" = "--one" ]; then
  # One target: --one MODE BINARY OUTDIR (run in parallel by the main part).
  mode=$2 bin=$3 out=$4
  name=$(basename "$bin")
  seeds="fuzz/corpus/$name"
  mkdir -p "$out/corpus" "$out/artifacts"
  [ -d "$seeds" ] && cp -R "$seeds"/. "$out/corpus"/
  echo "== fuzz $name (${FUZZ_SECONDS}s)"
  if ! "$bin" -max_total_time="$FUZZ_SECONDS" -timeout=5 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$out/artifacts/" \
      "$out/corpus" >"$out/log" 2>&1; then
    echo "!! fuzz $name FAILED; log $out/log, artifacts in $out/artifacts/"
    tail -60 "$out/log"
    for a in "$out"/artifacts/*; do
      [ -f "$a" ] || continue
      echo "-- $a ($(wc -c <"$a") bytes), base64:"
      head -c 65536 "$a" | base64
    done
    exit 1
  fi
  grep -E '^#[0-9]+.*DONE' "$out/log" | tail -1 | sed "s/^/   $name: /"
  if [ "$mode" = merge ]; then
    mkdir -p "$seeds"
    before=$(ls "$seeds" | wc -l)
    "$bin" -merge=1 -use_counters=0 -timeout=5 -max_len=4096 "$seeds" "$out/corpus" >"$out/merge.log" 2>&1 ||
      { tail -20 "$out/merge.log"; exit 1; }
    echo "   $name: corpus $before -> $(ls "$seeds" | wc -l) files"
  fi
  exit 0
fi

mode=check
if [ "${1:-}" = "--merge" ]; then
  mode=merge
  shift
fi
build=${1:-build-asan}
if [ "$mode" = merge ]; then
  FUZZ_SECONDS=${FUZZ_SECONDS:-180}
else
  FUZZ_SECONDS=${FUZZ_SECONDS:-30}
fi
export FUZZ_SECONDS
jobs=${FUZZ_JOBS:-$(nproc)}
[ -d "$build/fuzz" ] || { echo "no fuzz targets in $build/fuzz (build the asan or fuzz preset)"; exit 1; }

targets=""
for f in "$build"/fuzz/*_fuzz; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  if [ -n "${FUZZ_TARGETS:-}" ]; then
    case " $FUZZ_TARGETS " in *" $name "*) ;; *) continue ;; esac
  fi
  targets="$targets $f"
done
[ -n "$targets" ] || { echo "no fuzz targets to run"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/planix-fuzz.XXXXXX")
echo "fuzzing$(for f in $targets; do printf ' %s' "$(basename "$f")"; done)"
echo "  ${FUZZ_SECONDS}s each, $jobs at a time, in $work"
failed=0
# One line per target; xargs runs $jobs of them at once and fails if any does.
# Each target's report is kept apart and printed whole once all have run.
for f in $targets; do echo "$f"; done |
  xargs -P "$jobs" -I{} sh -c 'n=$(basename "$2"); exec "$0" --one "$1" "$2" "$3/$n" >"$3/$n.report" 2>&1' \
    "$self" "$mode" {} "$work" || failed=1
for f in $targets; do cat "$work/$(basename "$f").report"; done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing failed: the inputs are kept under $work"
  exit 1
fi
rm -rf "$work"
