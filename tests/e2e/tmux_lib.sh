# Shared by the *_tmux_test.sh scripts, sourced as
#   . "$(dirname "$0")/tmux_lib.sh"
# with the script's arguments still in "$@" (the path of planix). Exits 77
# (skipped) when tmux is not installed. Leaves: $planix, $home (its folder),
# $work (a scratch folder removed on exit, holding the tmux server's socket),
# $failures, and a running server with a "keeper" session, so options set
# with T set-option -g hold for every session started after.

planix=${1:?usage: $(basename "$0") PATH/TO/planix}
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipping the terminal test"
  exit 77
fi
if [ ! -x "$planix" ]; then
  echo "no program at $planix"
  exit 1
fi
home=$(cd "$(dirname "$planix")" && pwd)
work=$(mktemp -d)

# The server's socket lives in the scratch folder, so nothing is left behind.
T() { tmux -S "$work/tmux.sock" -f /dev/null "$@"; }
cleanup() {
  T kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

screen() { T capture-pane -p -t "$1"; }
flag() { T display-message -p -t "$1" "#{$2}"; }

# wait_for SESSION REGEX SECONDS [absent]: until the screen shows (or, with
# "absent", no longer shows) the pattern.
wait_for() {
  i=0
  while [ "$i" -lt $(($3 * 10)) ]; do
    if screen "$1" | grep -q -- "$2"; then
      [ "${4:-}" != absent ] && return 0
    else
      [ "${4:-}" = absent ] && return 0
    fi
    sleep 0.1
    i=$((i + 1))
  done
  echo "--- screen of $1 while waiting for '$2' ${4:-}:"
  screen "$1"
  return 1
}

# wait_ended SESSION: the program ended (the session's command line echoes
# PLANIX-EXIT=status after it); its status is left in $status.
wait_ended() {
  wait_for "$1" "PLANIX-EXIT=" 10 || return 1
  status=$(screen "$1" | sed -n 's/.*PLANIX-EXIT=\([0-9]*\).*/\1/p' | head -n 1)
}

# check_restored SESSION WHAT: the pane of a program that has ended shows the
# terminal as it left it: main screen, mouse reporting off, cursor shown.
check_restored() {
  [ "$(flag "$1" alternate_on)" = 0 ] || fail "$2: still on the alternate screen"
  [ "$(flag "$1" mouse_any_flag)" = 0 ] || fail "$2: mouse reporting left on"
  [ "$(flag "$1" cursor_flag)" = 1 ] || fail "$2: cursor left hidden"
}

T new-session -d -s keeper "sleep 600"
if infocmp tmux-256color >/dev/null 2>&1; then
  T set-option -g default-terminal tmux-256color
fi
