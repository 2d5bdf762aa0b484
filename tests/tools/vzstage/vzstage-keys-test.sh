#!/bin/sh
# vzstage keys on the fixture stage: a solution becomes a stable key script ending in the clear, and moves
# that the keyboard cannot make (a piece beyond the tokoroten limit, a drop that makes no word) are reported.
set -eu
VZSTAGE=$1
FIXTURES=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

mkdir "$WORK/dic"
iconv -f UTF-8 -t CP932 "$FIXTURES/stg901.utf8.txt" > "$WORK/stg901.txt"
for f in "$FIXTURES"/dic/*.utf8.csv; do
    iconv -f UTF-8 -t CP932 "$f" > "$WORK/dic/$(basename "$f" .utf8.csv).csv"
done

fail() { echo "FAIL: $*" >&2; exit 1; }
fails_with() {
    pattern=$1
    shift
    if "$@" > "$WORK/out" 2> "$WORK/err"; then fail "$* succeeded"; else status=$?; fi
    [ "$status" -eq 1 ] || fail "$*: status $status"
    [ "$(wc -l < "$WORK/err")" -eq 1 ] || fail "$*: not one line: $(cat "$WORK/err")"
    grep -q -- "$pattern" "$WORK/err" || fail "$*: '$(cat "$WORK/err")' lacks '$pattern'"
}

"$VZSTAGE" --help | grep -q "vzstage keys STAGE" || fail "--help"

grep -v -e refused -e '^# ' "$FIXTURES/stg901.moves" | sed '/place 3 0 3/d; /place 0 1 1/d' > "$WORK/solution.moves"
"$VZSTAGE" keys "$WORK/stg901.txt" --dic "$WORK/dic" --solution "$WORK/solution.moves" --start 300 > "$WORK/keys1"
"$VZSTAGE" keys "$WORK/stg901.txt" --solution "$WORK/solution.moves" --dic "$WORK/dic" --start 300 > "$WORK/keys2"
cmp -s "$WORK/keys1" "$WORK/keys2" || fail "the key script is not stable"
# Every line is a press from frame 300 on, two frames apart at least, or a comment; it ends with the clear.
awk 'BEGIN { last = 298 }
     /^#/ { next }
     $2 != "press" || $1 < last + 2 || $3 !~ /^(z|x|up|down|left|right)$/ { print "bad line: " $0; bad = 1 }
     { last = $1 }
     END { exit bad }' "$WORK/keys1" || fail "key lines"
[ "$(grep -c '^# move' "$WORK/keys1")" -eq 6 ] || fail "six moves"
grep -q '^[0-9]* press x$' "$WORK/keys1" || fail "the undo is an x"
grep -q '^# clear [0-9]*$' "$WORK/keys1" || fail "no clear frame"
"$VZSTAGE" keys "$WORK/stg901.txt" --dic "$WORK/dic" --solution "$WORK/solution.moves" > "$WORK/keys0"
head -1 "$WORK/keys0" | grep -q '^# move 1' || fail "start frame 0"
[ "$(grep -c press "$WORK/keys0")" -eq "$(grep -c press "$WORK/keys1")" ] || fail "the start frame changes the keys"

printf 'place 3 0 3\n' > "$WORK/tokoroten.moves"
fails_with "piece 3 cannot be picked" \
    "$VZSTAGE" keys "$WORK/stg901.txt" --dic "$WORK/dic" --solution "$WORK/tokoroten.moves"
printf 'place 0 1 1\n' > "$WORK/noword.moves"
fails_with "noword.moves:1: the drop of piece 0 on (1, 1) is refused" \
    "$VZSTAGE" keys "$WORK/stg901.txt" --dic "$WORK/dic" --solution "$WORK/noword.moves"
printf 'place 0 1 0\n' > "$WORK/short.moves"
fails_with "does not clear the stage" \
    "$VZSTAGE" keys "$WORK/stg901.txt" --dic "$WORK/dic" --solution "$WORK/short.moves"
fails_with "see vzstage --help" "$VZSTAGE" keys "$WORK/stg901.txt" --dic "$WORK/dic"
fails_with "--start needs a frame number" \
    "$VZSTAGE" keys "$WORK/stg901.txt" --dic "$WORK/dic" --solution "$WORK/short.moves" --start -4
echo "vzstage keys: all checks passed"
