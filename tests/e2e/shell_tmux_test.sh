#!/bin/sh
# The DOS shell on the real terminal, inside tmux: the shell command runs
# $SHELL on the main screen, under the "Type EXIT" banner, with the
# parameters as typed, the terminal comes
# back to planix (alternate screen, repainted sheet) when it ends, and is
# restored on quit.
#
#   shell_tmux_test.sh PATH/TO/planix
#
# Exit status 77 (skipped) when tmux is not installed.
set -u
. "$(dirname "$0")/tmux_lib.sh"

# The stand-in shell shows its arguments and waits for a line, like a shell
# waiting for EXIT.
cat > "$work/fakeshell" <<EOS
#!/bin/sh
echo "CHILD-ARGS=[\$*]"
read line
echo "\$line" > "$work/typed.txt"
EOS
chmod +x "$work/fakeshell"

T new-session -d -x 80 -y 25 -s main \
  "cd $home && env SHELL=$work/fakeshell ./planix; echo PLANIX-EXIT=\$?; exec sleep 600"
wait_for main "READY!" 20 || fail "no READY indicator"
T send-keys -t main / s s End " /E:1024 /C" Enter
if wait_for main "CHILD-ARGS=\[/E:1024 /C\]" 10; then
  [ "$(flag main alternate_on)" = 0 ] || fail "the child should run on the main screen"
  screen main | grep -q "^Type EXIT to Return ...DOS [0-9]* Bytes Free" ||
    fail "the command processor's banner is missing: $(screen main | head -2)"
  T send-keys -t main "exit" Enter
  wait_for main "READY!" 10 || fail "the sheet did not come back after the shell"
  [ "$(flag main alternate_on)" = 1 ] || fail "planix should take the alternate screen back"
  [ "$(cat "$work/typed.txt" 2>/dev/null)" = exit ] || fail "the child should read its own keys"
else
  fail "the shell did not run with the typed parameters: $(screen main | head -3)"
fi
T send-keys -t main / q y
if wait_for main "PLANIX-EXIT=" 10; then
  [ "$(flag main alternate_on)" = 0 ] || fail "quit: still on the alternate screen"
  [ "$(flag main cursor_flag)" = 1 ] || fail "quit: cursor left hidden"
else
  fail "/QY did not quit"
fi
[ "$failures" = 0 ] || exit 1
echo ok
