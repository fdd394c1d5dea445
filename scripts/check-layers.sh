#!/bin/sh
# Fails when a source file includes a header of a layer it may not use.
# Layers, lowest first: platform <- store <- formula <- files <- commands
# <- data, graph <- print <- ui <- macro <- shell; help uses only platform.
set -eu
cd "$(dirname "$0")/../src"
allowed() {
  case "$1" in
    platform) echo "platform" ;;
    store) echo "store platform" ;;
    formula) echo "formula store platform" ;;
    files) echo "files formula store platform" ;;
    commands) echo "commands files formula store platform" ;;
    data) echo "data commands files formula store platform" ;;
    graph) echo "graph commands files formula store platform" ;;
    print) echo "print data graph commands files formula store platform" ;;
    ui) echo "ui print data graph commands files formula store platform" ;;
    macro) echo "macro ui print data graph commands files formula store platform" ;;
    shell) echo "shell macro ui print data graph commands files formula store platform" ;;
    help) echo "help platform" ;;
    *) echo "" ;;
  esac
}
status=0
for dir in */; do
  layer=${dir%/}
  ok=$(allowed "$layer")
  if [ -z "$ok" ]; then
    echo "src/$layer: not a known layer (add it to scripts/check-layers.sh)"
    status=1
    continue
  fi
  for used in $(grep -rhoE '^#include "[a-z_]+/' "$layer" | sed 's/#include "//; s/\/$//' | sort -u); do
    case " $ok " in
      *" $used "*) ;;
      *)
        grep -rlE "^#include \"$used/" "$layer" | sed "s|^|src/|; s|\$|: $layer may not include $used/|"
        status=1
        ;;
    esac
  done
done
exit $status
