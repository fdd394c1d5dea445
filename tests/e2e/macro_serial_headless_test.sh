#!/bin/sh
# The serial macro commands on COM1 mapped to one end of a socat pty pair:
# IOLABEL sends its text and stores the peer's reply; a silent peer gives
# the time-out; without --com1 IOINIT reports the missing port.
#
#   macro_serial_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: macro_serial_headless_test.sh PATH/TO/planix}
command -v socat >/dev/null 2>&1 || { echo "socat not installed"; exit 77; }
work=$(mktemp -d)
peer=""
trap '[ -n "$peer" ] && kill "$peer" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

cell() { printf "{F5}%s{Enter}'%s{Enter}" "$1" "$(printf '%s' "$2" | sed 's/{/{{/g')"; }
macro() { printf '%s{F5}A5{Enter}/RNC\\A{Enter}{Enter}{Alt+A}' "$(cell A5 "$1")"; }
# peer COMMAND: a pty at $work/com1 whose other side is COMMAND.
start_peer() {
  rm -f "$work/com1"
  socat PTY,link="$work/com1",raw,echo=0 SYSTEM:"$1" 2>/dev/null &
  peer=$!
  i=0
  while [ ! -e "$work/com1" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  [ -e "$work/com1" ] || fail "socat made no pty"
}

start_peer "head -c 2 > $work/got.txt; printf 'XY\\r'; sleep 2"
"$planix" --headless --com1="$work/com1" --screen="$work/s.txt" \
  --keys="$(macro '{IOINIT COM1:9600:N:8:1}{IOLABEL "AB",D1}')"'{F5}D1{Enter}'
head -1 "$work/s.txt" | grep -q "^ D1: 'XY" || fail "the reply should be stored: $(head -1 "$work/s.txt")"
[ "$(cat "$work/got.txt")" = "AB" ] || fail "the peer should get AB: $(cat "$work/got.txt")"
kill "$peer" 2>/dev/null; wait "$peer" 2>/dev/null; peer=""

start_peer "cat > /dev/null"
"$planix" --headless --com1="$work/com1" --screen="$work/s.txt" \
  --keys="$(macro '{IOINIT COM1:1200:E:7:1:230:20}{IOLABEL "AB",D1}{GET D9}')"
grep -q 'TimeOut' "$work/s.txt" || fail "a silent peer should time out: $(cat "$work/s.txt")"
kill "$peer" 2>/dev/null; wait "$peer" 2>/dev/null; peer=""

"$planix" --headless --screen="$work/s.txt" --keys="$(macro '{IOINIT COM1:9600}')"
grep -q 'COM1 not available' "$work/s.txt" || fail "IOINIT without --com1 should report it"
echo ok
