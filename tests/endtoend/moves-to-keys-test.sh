#!/bin/bash
# moves-to-keys: the presses of a few placements on a ten-piece list (scrolling window, an infinite piece),
# --help, and one-line failures.
# usage: moves-to-keys-test.sh <moves-to-keys.py>
set -u
tool="$1"
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

"$tool" --help >"$work/help" && grep -q "^Turns a stage" "$work/help" || fail "--help"
printf '# first\nplace 3 2 1\nplace 9 0 0\nundo\nplace 1 1 1\n' >"$work/ok.moves"
"$tool" "$here/fixtures/stg9.txt" "$work/ok.moves" 100 >"$work/out" || fail "a good solution: exit $?"
# Piece 3 is the fourth: three Downs, grab, two Rights and a Down, drop. The infinite piece stays, so piece 9
# is the tenth: six more Downs (the window scrolls). Undo is X and brings piece 9 back; piece 1
# is then seven rows up.
expected="100 press down
104 press down
108 press down
112 press z
116 press right
120 press right
124 press down
128 press z
552 press down
556 press down
560 press down
564 press down
568 press down
572 press down
576 press z
580 press left
584 press left
588 press up
592 press z
1016 press x
1440 press up
1444 press up
1448 press up
1452 press up
1456 press up
1460 press up
1464 press up
1468 press z
1472 press right
1476 press down
1480 press z
# done 1904"
[ "$(cat "$work/out")" = "$expected" ] || fail "presses: $(diff <(echo "$expected") "$work/out")"

printf 'jump 1 1\n' >"$work/bad.moves"
"$tool" "$here/fixtures/stg9.txt" "$work/bad.moves" 0 >/dev/null 2>"$work/err"
[ $? = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] || fail "an unknown move: not one line and exit 1"
printf 'place 42 0 0\n' >"$work/far.moves"
"$tool" "$here/fixtures/stg9.txt" "$work/far.moves" 0 >/dev/null 2>"$work/err"
[ $? = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] || fail "a piece that is not there: not one line and exit 1"
"$tool" "$work/none.txt" "$work/ok.moves" 0 >/dev/null 2>"$work/err"
[ $? = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] || fail "a missing stage file: not one line and exit 1"
"$tool" >/dev/null 2>&1
[ $? = 2 ] || fail "no arguments: not exit 2"
"$tool" "$work/ok.moves" >/dev/null 2>&1
[ $? = 2 ] || fail "one argument: not exit 2"

[ "$failures" = 0 ] && echo "moves-to-keys: all checks passed"
exit $((failures > 0))
