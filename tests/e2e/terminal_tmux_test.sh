#!/bin/sh
# Drives the real terminal front end of planix inside tmux: code page 437 is
# drawn as its pictures in colour, control keys reach the program raw, a child
# program gets the terminal and gives it back, a resize repaints, and the
# terminal is restored (main screen, mouse reporting off, cursor shown) both
# on quit and on a fatal signal; a start-up failure leaves its message
# readable, TERM=dumb is refused and a vt100 is cleared on quit.
#
#   terminal_tmux_test.sh PATH/TO/planix
#
# Exit status 77 (skipped) when tmux is not installed.
set -u

. "$(dirname "$0")/tmux_lib.sh"

# The program runs in a shell that stays after it, so the pane still shows
# the terminal as the program left it; its pid goes to a file for kill.
start() {
  T new-session -d -x 80 -y 25 -s "$1" \
    "sh -c 'echo \$\$ > $work/$1.pid; cd $home && exec ./planix'; echo PLANIX-EXIT=\$?; exec sleep 600"
}
# start_in SESSION DIR [ENV...]: the same with a program folder and settings.
start_in() {
  name=$1 dir=$2
  shift 2
  T new-session -d -x 80 -y 25 -s "$name" \
    "cd $dir && env $* ./planix; echo PLANIX-EXIT=\$?; exec sleep 600"
}

# 1. Start-up, pictures, colour, raw control keys, a child program, resize, quit.
start main
wait_for main "┌" 10 || fail "the start-up box is not drawn in box characters"
wait_for main "READY!" 20 || fail "no READY indicator"
T capture-pane -p -e -t main | grep -q '\[[0-9;]*38;5;' ||
  T capture-pane -p -e -t main | grep -q '\[3[0-7]m' || fail "no colours drawn"

# Ctrl+C (key 3, F9) and Ctrl+Z (26, F6) are keys, not signals.
T send-keys -t main C-c
T send-keys -t main C-z
sleep 0.5
screen main | grep -q "PLANIX-EXIT=" && fail "Ctrl+C or Ctrl+Z stopped the program"
wait_for main "READY!" 5 || fail "not READY after Ctrl+C and Ctrl+Z"

# Ctrl+\ is key 28, which is F1: the help viewer runs as a child program on
# the terminal, and ESC comes back to a repainted sheet.
T send-keys -t main 'C-\'
if wait_for main "READY!" 10 absent; then
  T send-keys -t main Escape
  wait_for main "READY!" 10 || fail "the screen did not come back after the help viewer"
else
  fail "Ctrl+\\ did not start the help viewer"
fi

T resize-window -t main -x 100 -y 30
sleep 0.5
wait_for main "READY!" 5 || fail "not repainted after a resize"

T send-keys -t main / q y
if wait_ended main; then
  [ "$status" = 0 ] || fail "quit gave status $status"
  check_restored main "quit"
else
  fail "/QY did not quit"
fi

# 2. A fatal signal restores the terminal before the program dies of it.
for sig in TERM INT HUP; do
  start "sig$sig"
  if wait_for "sig$sig" "READY!" 20; then
    kill -s "$sig" "$(cat "$work/sig$sig.pid")"
    if wait_ended "sig$sig"; then
      [ "$status" -gt 128 ] || fail "SIG$sig: status $status, not death by the signal"
      check_restored "sig$sig" "SIG$sig"
    else
      fail "SIG$sig did not end the program"
    fi
  else
    fail "no READY before SIG$sig"
  fi
done

# 3. A start-up failure is still readable once the terminal is given back:
# the message goes to standard error after the alternate screen is left.
mkdir "$work/copy"
cp "$planix" "$home/PLANIX.mnu" "$work/copy/"
start_in nomsg "$work/copy"
if wait_ended nomsg; then
  [ "$status" = 1 ] || fail "a missing message file gave status $status, not 1"
  screen nomsg | grep -q '^Require .*PLANIX\.MSG!' || fail "no Require line after the exit"
  check_restored nomsg "missing message file"
else
  fail "a missing message file did not end the program"
fi

# 4. A terminal without cursor addressing is refused with a reason.
start_in dumb "$home" TERM=dumb
if wait_ended dumb; then
  [ "$status" = 2 ] || fail "TERM=dumb gave status $status, not 2"
  screen dumb | grep -q 'cannot place the cursor' || fail "TERM=dumb: no reason given"
else
  fail "TERM=dumb did not end the program"
fi

# 5. A terminal without an alternate screen is cleared on quit.
start_in vt100 "$home" TERM=vt100
if wait_for vt100 "READY!" 20; then
  T send-keys -t vt100 / q y
  if wait_ended vt100; then
    [ "$status" = 0 ] || fail "TERM=vt100: quit gave status $status"
    screen vt100 | grep -q 'READY!\|F1:?' && fail "TERM=vt100: the sheet stayed on the screen"
  else
    fail "TERM=vt100: /QY did not quit"
  fi
else
  fail "TERM=vt100: no READY indicator"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "terminal front end: all checks passed"
