#!/bin/sh
# Child programs through the real program: the DOS shell runs $SHELL with the
# typed parameters; a missing shell gives "Can't Execute[2] PROGRAM"; an
# add-in listed by name in HomeDir writes entries back through its exchange
# file and they are stored as typed; the fifth add-in is refused; the
# add-in functions of PLANIX.FUN in HomeDir parse and evaluate to ERR.
#
#   shell_addin_headless_test.sh PATH/TO/planix
set -u
planix=${1:?usage: shell_addin_headless_test.sh PATH/TO/planix}
case "$planix" in /*) ;; *) planix="$PWD/$planix" ;; esac
home=$(cd "$(dirname "$planix")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
# The work folder is HomeDir (drive H:), with the program's own files.
cp "$home"/PLANIX.mnu "$home"/PLANIX.msg "$home"/PLANIX.prt . || exit 1
run() { PLANIX='H:\' "$planix" --headless --drive=H:"$work" "$@"; }

cat > fakeshell <<EOS
#!/bin/sh
printf '%s\n' "\$@" > "$work/args.txt"
EOS
chmod +x fakeshell
SHELL="$work/fakeshell" run --keys='/SS{End} /E:1024 *.*{Enter}'
[ "$(cat args.txt 2>/dev/null)" = "$(printf '/E:1024\n*.*')" ] ||
  fail "the shell should get the typed parameters: $(cat args.txt 2>/dev/null)"

run --screen=e.txt --keys='/SS{BS 20}c:\nodir\nosuch.com{Enter}{Snap}'
grep -q "Can't Execute\[[23]\] C:\\\\NODIR\\\\NOSUCH.COM" e.txt ||
  fail "a missing program should be reported in upper case"

cat > stats <<'EOS'
#!/bin/sh
f=${1#/D=}
printf '\030\000\006A1|123\010B1|+A1*2\005C1|hi' | dd of="$f" conv=notrunc 2>/dev/null
EOS
chmod +x stats
run --screen=a.txt --keys='/SAMCstats{Enter}/SARS{Enter}{Right}'
head -1 a.txt | grep -q '^ B1: +A1\*2' || fail "B1 should hold the formula: $(head -1 a.txt)"
sed -n 3p a.txt | grep -q '123      246 hi' || fail "the add-in's entries: $(sed -n 3p a.txt)"

run --screen=m.txt --keys='/SAMCa{Enter}/SAMCb{Enter}/SAMCc{Enter}/SAMCd{Enter}/SAMC{Snap}'
grep -q 'Max AddIns = 4' m.txt || fail "the fifth add-in should be refused"

printf '\003\000\004CUBE\001\000\000\000\000\313\313\313' > PLANIX.FUN
run --screen=f.txt --keys='@cube(2){Enter}'
head -1 f.txt | grep -q '^ A1: @CUBE(2)' || fail "@CUBE should render back: $(head -1 f.txt)"
sed -n 3p f.txt | grep -q 'ERR' || fail "@CUBE(2) should give ERR"
echo ok
