#!/bin/sh
# vzstage on the fixture stages: the JSON of check, the trace of play (stable from run to run), and the
# one-line failures. Fixtures are kept in UTF-8 and turned into the game's Shift-JIS here.
set -eu
VZSTAGE=$1
FIXTURES=$2
VZPXML=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

mkdir "$WORK/dic"
for f in "$FIXTURES"/*.utf8.txt; do
    iconv -f UTF-8 -t CP932 "$f" > "$WORK/$(basename "$f" .utf8.txt).txt"
done
for f in "$FIXTURES"/dic/*.utf8.csv; do
    iconv -f UTF-8 -t CP932 "$f" > "$WORK/dic/$(basename "$f" .utf8.csv).csv"
done

fail() { echo "FAIL: $*" >&2; exit 1; }

# A command that must fail with status 1 and exactly one line on standard error matching a pattern.
fails_with() {
    pattern=$1
    shift
    if "$@" > "$WORK/out" 2> "$WORK/err"; then fail "$* succeeded"; else status=$?; fi
    [ "$status" -eq 1 ] || fail "$*: status $status"
    [ "$(wc -l < "$WORK/err")" -eq 1 ] || fail "$*: not one line: $(cat "$WORK/err")"
    grep -q -- "$pattern" "$WORK/err" || fail "$*: '$(cat "$WORK/err")' lacks '$pattern'"
}

"$VZSTAGE" --help | grep -q "vzstage check STAGE" || fail "--help"

"$VZSTAGE" check "$WORK/stg901.txt" > "$WORK/check.json"
diff -u "$FIXTURES/stg901.check.json" "$WORK/check.json" || fail "check output differs"

# The binary form of the same stage reads the same.
"$VZPXML" tobin "$WORK/stg901.txt" "$WORK/stg901.bin"
"$VZSTAGE" check "$WORK/stg901.bin" > "$WORK/check-bin.json"
diff -u "$FIXTURES/stg901.check.json" "$WORK/check-bin.json" || fail "check of the binary form differs"

"$VZSTAGE" play "$WORK/stg901.txt" --dic "$WORK/dic" --moves "$FIXTURES/stg901.moves" > "$WORK/trace1"
"$VZSTAGE" play "$WORK/stg901.txt" --moves "$FIXTURES/stg901.moves" --dic "$WORK/dic" > "$WORK/trace2"
diff -u "$FIXTURES/stg901.trace" "$WORK/trace1" || fail "play trace differs"
cmp -s "$WORK/trace1" "$WORK/trace2" || fail "play trace is not stable"

fails_with "GAME/LoadStage.cpp:145 : \"stage width dosen't match.\"" "$VZSTAGE" check "$WORK/stg902-bad-width.txt"
fails_with "cannot read $WORK/none.txt" "$VZSTAGE" check "$WORK/none.txt"
fails_with "see vzstage --help" "$VZSTAGE"
fails_with "see vzstage --help" "$VZSTAGE" play "$WORK/stg901.txt" --dic "$WORK/dic"
fails_with "cannot read $WORK/none/dic2.csv" \
    "$VZSTAGE" play "$WORK/stg901.txt" --dic "$WORK/none" --moves "$FIXTURES/stg901.moves"

printf 'place 0 1 0\njump 1 2\n' > "$WORK/bad.moves"
fails_with "bad.moves:2: not a move" "$VZSTAGE" play "$WORK/stg901.txt" --dic "$WORK/dic" --moves "$WORK/bad.moves"
grep -q "^place 0 1 0 ok" "$WORK/out" || fail "moves before the bad line are played"
printf 'place 9 0 0\n' > "$WORK/range.moves"
fails_with "no piece 9" "$VZSTAGE" play "$WORK/stg901.txt" --dic "$WORK/dic" --moves "$WORK/range.moves"
printf 'place 0 5 0\n' > "$WORK/board.moves"
fails_with "outside the board" "$VZSTAGE" play "$WORK/stg901.txt" --dic "$WORK/dic" --moves "$WORK/board.moves"
echo "vzstage: all checks passed"
