#!/bin/sh
# Every src/<layer>/ folder has a README.md, and every file a README names in
# backticks (a name ending in .h or .cpp) exists. A bare name is a file of
# the README's own folder; a name with a slash is a path from the top of the
# source tree or from src/. A "*" in a name is a pattern that must match.
set -uf
root=${PLANIX_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
status=0
checked=0

# Succeeds when the pattern (a path, possibly with "*") names an existing file.
exists() {
  set +f
  for candidate in $1; do
    if [ -f "$candidate" ]; then
      set -f
      return 0
    fi
  done
  set -f
  return 1
}

set +f
dirs=$(printf '%s\n' "$root"/src/*/)
set -f
for dir in $dirs; do
  layer=$(basename "$dir")
  readme="$dir/README.md"
  if [ ! -f "$readme" ]; then
    echo "src/$layer: no README.md"
    status=1
    continue
  fi
  # shellcheck disable=SC2016 # the backticks are literal
  names=$(grep -o '`[^`]*`' "$readme" | tr -d '`' | grep -E '\.(h|cpp)$' | sort -u)
  for name in $names; do
    checked=$((checked + 1))
    case "$name" in
      */*) exists "$root/$name" || exists "$root/src/$name" ;;
      *) exists "$dir$name" ;;
    esac || {
      echo "src/$layer/README.md: names $name, which does not exist"
      status=1
    }
  done
done

if [ "$checked" -eq 0 ]; then
  echo "no file names found in the READMEs: the check itself is broken"
  status=1
fi
exit $status
