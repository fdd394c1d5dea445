#!/bin/sh
# The window front end under a virtual X server: without a display it says
# so and exits 1; on one it opens, a click and typed keys reach the program,
# the top of the window shows the same pixels as the headless PNG of the
# same keys (each enlarged to a 2 x 2 block), and closing the window asks
# the quit question instead of ending the program.
#
#   window_xvfb_test.sh PATH/TO/planix
# Exit status 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -u
planix=${1:?usage: window_xvfb_test.sh PATH/TO/planix}
case $planix in /*) ;; *) planix=$(pwd)/$planix ;; esac
work=$(mktemp -d)
xvfb_pid=""
win_pid=""
cleanup() {
  [ -n "$win_pid" ] && kill "$win_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -n "${PLANIX_KEEP:-}" ] && cp "$work"/*.png "$PLANIX_KEEP" 2>/dev/null
  exit 1
}

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$planix" --window 2>"$work/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "without a display the status should be 1, not $status"
grep -q "no display" "$work/err.txt" || fail "without a display it should say so: $(cat "$work/err.txt")"

for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool not installed"; exit 77; }
done

# A free display number, from the server itself.
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

cd "$work" || exit 1
# In a sanitizer build the display libraries' own leaks (D-Bus, the X
# drivers SDL loads and unloads) would turn the exit status into 1; the
# program's leaks are checked by the headless runs.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$planix" --window >"$work/out.txt" 2>&1 &
win_pid=$!
wid=""
i=0
while [ -z "$wid" ] && [ $i -lt 100 ]; do
  sleep 0.1
  wid=$(xdotool search --name '^planix$' 2>/dev/null | head -1)
  i=$((i + 1))
done
[ -n "$wid" ] || fail "no window appeared: $(cat "$work/out.txt")"
# The first ROWS text rows of the window (2 x 2 blocks) against a headless
# PNG, from text column FROM (0 unless given); retried while the program
# catches up, so a loaded machine only waits.
same_top() {
  rows=$1 want=$2 from=${3:-0}
  deadline=$(($(date +%s) + 25))
  while [ "$(date +%s)" -lt $deadline ]; do
    if import -window "$wid" "$work/shot.png" 2>/dev/null &&
       convert "$work/shot.png" -crop $((1280 - from * 16))x$((rows * 28))+$((from * 16))+0 +repage \
         -sample 50% "$work/top_w.png" &&
       convert "$want" -crop $((640 - from * 8))x$((rows * 14))+$((from * 8))+0 +repage "$work/top_h.png" &&
       [ "$(compare -metric AE "$work/top_w.png" "$work/top_h.png" null: 2>&1)" = "0" ]; then
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# Past the start-up banner: the window shows the READY screen (from column
# 1: the mouse pointer starts on column 0, row 0).
"$planix" --headless --keys='' --png="$work/ready.png"
same_top 2 "$work/ready.png" 1 || fail "the window should show the READY screen of the PNG"
size=$(convert "$work/shot.png" -format '%wx%h' info:)
[ "$size" = "1280x700" ] || fail "the window should show 640x350 at twice the size, not $size"

# Cell B3 is column 20, row 4. A real pointer event: xdotool's --window
# sends synthetic ones, which are not taken.
xdotool mousemove --window "$wid" $((20 * 16 + 8)) $((4 * 28 + 14))
sleep 0.3
xdotool click 1
sleep 0.3
xdotool type --window "$wid" --delay 30 '123+4'
xdotool key --window "$wid" Return
# The control panel, the column border and rows 1 and 2: B3's cursor and the
# mouse pointer (which the PNG leaves out) are on row 4.
"$planix" --headless --keys='{Click 20,4}123+4{Enter}' --png="$work/typed.png"
same_top 4 "$work/typed.png" || fail "the click and the keys should show as in the PNG"

# Closing the window asks the quit question; No keeps the program running.
if command -v cc >/dev/null 2>&1 && [ -f /usr/include/X11/Xlib.h ]; then
  cat >"$work/close.c" <<'CEOF'
#include <X11/Xlib.h>
#include <stdlib.h>
/* Asks a window to close as a window manager does: WM_DELETE_WINDOW. */
int main(int argc, char** argv) {
  Display* d = XOpenDisplay(NULL);
  if (d == NULL || argc < 2) return 1;
  XEvent e = {0};
  e.xclient.type = ClientMessage;
  e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
  XCloseDisplay(d);
  return 0;
}
CEOF
  if cc -o "$work/close" "$work/close.c" -lX11 2>/dev/null; then
    "$work/close" "$wid" || fail "could not send the close request"
    sleep 0.3
    kill -0 "$win_pid" 2>/dev/null || fail "closing the window ended the program without asking"
    "$planix" --headless --keys='{Click 20,4}123+4{Enter}/Q' --png="$work/asked.png"
    same_top 2 "$work/asked.png" || fail "after closing, the window should show the quit question"
    xdotool key --window "$wid" y
    i=0
    while kill -0 "$win_pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    kill -0 "$win_pid" 2>/dev/null && fail "Yes to the quit question should end the program"
    wait "$win_pid"
    status=$?
    win_pid=""
    [ "$status" -eq 0 ] || fail "quitting should end with status 0, not $status"
  fi
fi
echo ok
