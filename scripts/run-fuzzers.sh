#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for a bounded number
# of inputs, starting from its seed corpus under fuzz/corpus/<target>/.
set -eu
RUNS=${FUZZ_RUNS:-20000}
[ -f fuzz/CMakeLists.txt ] || { echo "no fuzz targets"; exit 0; }
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
for f in build-fuzz/fuzz/*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="fuzz/corpus/$name"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "== fuzz $name ($RUNS runs)"
  "$f" -runs="$RUNS" -max_len=4096 "$work" >"$work.log" 2>&1 || { tail -40 "$work.log"; exit 1; }
  rm -rf "$work" "$work.log"
done
