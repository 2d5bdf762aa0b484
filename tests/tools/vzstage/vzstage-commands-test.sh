#!/bin/sh
# vzstage verify, measure, solve and gen: a solution that clears, solutions that do not, the measures of two
# small stages, the search on a small stage, and a generated stage that the other commands accept. Fixtures
# are UTF-8, turned into CP932 here.
set -eu
VZSTAGE=$1
FIXTURES=$2     # this folder's fixtures
DICFIXTURES=$3  # a small dictionary in UTF-8
WORDLISTS=$4    # the game's built word lists, for gen
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

mkdir "$WORK/dic" "$WORK/gen"
iconv -f UTF-8 -t CP932 "$FIXTURES/stg903.utf8.txt" > "$WORK/stg903.txt"
for f in "$DICFIXTURES"/*.utf8.csv; do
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

"$VZSTAGE" --help > "$WORK/help"
for command in "verify STAGE" "solve STAGE" "gen --dic" "measure STAGE" "agree LIST"; do
    grep -q "vzstage $command" "$WORK/help" || fail "--help lacks $command"
done

# agree: a list whose clear conditions are its stage files', and one whose second entry is not.
cp "$WORK/stg903.txt" "$WORK/gen/stg903.txt"
cp "$WORK/stg903.txt" "$WORK/gen/stg904.txt"
printf '<StageList>\n  <Stage number="903" name="a" difficulty="E"><ClearType type="1" number="1" /></Stage>\n  <Stage number="904" name="b" difficulty="E"><ClearType type="%s" number="1" /></Stage>\n</StageList>\n' 1 > "$WORK/gen/stages.txt"
"$VZSTAGE" agree "$WORK/gen/stages.txt" > "$WORK/out" || fail "agree on agreeing files"
grep -q "2 stages agree" "$WORK/out" || fail "agree does not count the stages: $(cat "$WORK/out")"
printf '<StageList>\n  <Stage number="903" name="a" difficulty="E"><ClearType type="1" number="1" /></Stage>\n  <Stage number="904" name="b" difficulty="E"><ClearType type="%s" number="1" /></Stage>\n</StageList>\n' 2 > "$WORK/gen/stages.txt"
fails_with "stage 904 is not its file's" "$VZSTAGE" agree "$WORK/gen/stages.txt"
fails_with "cannot read" "$VZSTAGE" agree "$WORK/gen/missing.txt"
rm "$WORK/gen/stg903.txt" "$WORK/gen/stg904.txt" "$WORK/gen/stages.txt"

# verify: the right solution, one the rules refuse, one that stops short, and bad arguments.
"$VZSTAGE" verify "$WORK/stg903.txt" --dic "$WORK/dic" --solution "$FIXTURES/stg903.moves" > "$WORK/out" ||
    fail "verify of the right solution"
grep -q "cleared" "$WORK/out" || fail "verify does not say cleared"
printf 'place 1 1 0\n' > "$WORK/refused.moves"
fails_with "refused.moves:1: the rules refuse" \
    "$VZSTAGE" verify "$WORK/stg903.txt" --dic "$WORK/dic" --solution "$WORK/refused.moves"
printf 'place 2 1 0\n' > "$WORK/short.moves"
fails_with "not cleared" "$VZSTAGE" verify "$WORK/stg903.txt" --dic "$WORK/dic" --solution "$WORK/short.moves"
printf 'place 2 1 0\nhop\n' > "$WORK/bad.moves"
fails_with "bad.moves:2: not a move" \
    "$VZSTAGE" verify "$WORK/stg903.txt" --dic "$WORK/dic" --solution "$WORK/bad.moves"
fails_with "needs --dic DIR and --solution FILE" "$VZSTAGE" verify "$WORK/stg903.txt" --dic "$WORK/dic"
fails_with "unknown option --moves" \
    "$VZSTAGE" verify "$WORK/stg903.txt" --dic "$WORK/dic" --solution "$FIXTURES/stg903.moves" --moves x
fails_with "cannot read $WORK/none.txt" \
    "$VZSTAGE" verify "$WORK/none.txt" --dic "$WORK/dic" --solution "$FIXTURES/stg903.moves"

# measure: the solution's drops, the solver's effort, random clears of N, and whether the greedy player clears
# it: it does on the row, and falls into the trap of stg905 (い across first leaves う nowhere).
"$VZSTAGE" measure "$WORK/stg903.txt" --dic "$WORK/dic" --solution "$FIXTURES/stg903.moves" --tries 20 \
    > "$WORK/out" || fail "measure"
[ "$(cut -f1,3,4,5 "$WORK/out")" = "$(printf '2\t20\t20\tyes')" ] || fail "measure of the row: $(cat "$WORK/out")"
iconv -f UTF-8 -t CP932 "$FIXTURES/stg905.utf8.txt" > "$WORK/stg905.txt"
"$VZSTAGE" measure "$WORK/stg905.txt" --dic "$WORK/dic" --solution "$FIXTURES/stg905.moves" --tries 20 \
    > "$WORK/out" || fail "measure of the trap"
awk -F '\t' '$1 == 2 && $2 > 0 && $3 > 0 && $3 < 20 && $4 == 20 && $5 == "no"' "$WORK/out" | grep -q . ||
    fail "measure of the trap: $(cat "$WORK/out")"
fails_with "measure needs --dic DIR and --solution FILE" "$VZSTAGE" measure "$WORK/stg903.txt" --dic "$WORK/dic"
fails_with "its solution does not clear it" \
    "$VZSTAGE" measure "$WORK/stg903.txt" --dic "$WORK/dic" --solution "$WORK/short.moves"

# solve: finds the only order, and its output is a solution verify accepts.
"$VZSTAGE" solve "$WORK/stg903.txt" --dic "$WORK/dic" --limit 10 > "$WORK/solved.moves" || fail "solve"
[ "$(grep -c '^place' "$WORK/solved.moves")" -eq 2 ] || fail "solve: $(cat "$WORK/solved.moves")"
"$VZSTAGE" verify "$WORK/stg903.txt" --dic "$WORK/dic" --solution "$WORK/solved.moves" > /dev/null ||
    fail "the solver's solution does not verify"
# Without い nothing can follow あ: no solution, said in one line.
sed 's/moji="い"/moji="ね"/' "$FIXTURES/stg903.utf8.txt" | iconv -f UTF-8 -t CP932 > "$WORK/stg904.txt"
fails_with "no solution" "$VZSTAGE" solve "$WORK/stg904.txt" --dic "$WORK/dic"
fails_with "takes --limit SECONDS" "$VZSTAGE" solve "$WORK/stg903.txt" --dic "$WORK/dic" --limit soon

# gen: every clear kind gives a stage that loads and that its own solution clears.
for kind in 1 2 3 4 5 6; do
    "$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK/gen" --number 95$kind --clear $kind --width 5 --height 4 \
        --pieces 8 --length 2m --stars 2 --arrows 1 --turns 1 --seed 3 --tries 20 --solve-limit 20 \
        --name "ためし" --serif1 "いち\nに" 2> "$WORK/summary" || fail "gen kind $kind: $(cat "$WORK/summary")"
    grep -q "kind $kind" "$WORK/summary" || fail "gen kind $kind summary: $(cat "$WORK/summary")"
    "$VZSTAGE" check "$WORK/gen/stg95$kind.txt" > "$WORK/check.json" || fail "gen kind $kind does not load"
    grep -q "\"type\": $kind" "$WORK/check.json" || fail "gen kind $kind: clear type"
    "$VZSTAGE" verify "$WORK/gen/stg95$kind.txt" --dic "$WORDLISTS" --solution "$WORK/gen/stg95$kind.moves" \
        > /dev/null || fail "gen kind $kind: its solution does not verify"
done
# The serif's line break is a real line feed inside the value.
grep -q '"serifs": \["いち\\nに"' "$WORK/check.json" || fail "serif line break: $(grep serifs "$WORK/check.json")"
# Same options, same stage.
"$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK" --number 956 --clear 6 --width 5 --height 4 --pieces 8 \
    --length 2m --stars 2 --arrows 1 --turns 1 --seed 3 --tries 20 --solve-limit 20 --name "ためし" \
    --serif1 "いち\nに" 2> /dev/null
cmp -s "$WORK/stg956.txt" "$WORK/gen/stg956.txt" || fail "gen is not deterministic"
# A ceiling on random play: the stage kept is one that no random play clears.
"$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK" --number 957 --clear 1 --width 4 --height 4 --seed 3 \
    --tries 30 --random-max 0 --solve-limit 20 2> "$WORK/summary" || fail "gen --random-max 0: $(cat "$WORK/summary")"
grep -q "random clears 0/30" "$WORK/summary" || fail "gen --random-max 0: $(cat "$WORK/summary")"
# A stage the greedy player must clear, as measure then finds.
"$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK" --number 958 --clear 2 --width 4 --height 4 --pieces 6 \
    --stars 2 --seed 3 --tries 30 --greedy clears --solve-limit 20 2> "$WORK/summary" ||
    fail "gen --greedy clears: $(cat "$WORK/summary")"
"$VZSTAGE" measure "$WORK/stg958.txt" --dic "$WORDLISTS" --solution "$WORK/stg958.moves" --tries 10 > "$WORK/out"
[ "$(cut -f5 "$WORK/out")" = yes ] || fail "gen --greedy clears made a stage the greedy player fails"
# A floor on the solver's effort: the stage kept takes the solver at least that many positions, and a floor
# no small board reaches leaves no stage, saying why.
"$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK" --number 959 --clear 2 --width 5 --height 4 --pieces 7 \
    --stars 3 --decoys 3 --seed 3 --tries 10 --min-effort 20 --solve-limit 20 2> "$WORK/summary" ||
    fail "gen --min-effort 20: $(cat "$WORK/summary")"
"$VZSTAGE" solve "$WORK/stg959.txt" --dic "$WORDLISTS" > "$WORK/out"
[ "$(head -1 "$WORK/out" | cut -d' ' -f4)" -ge 20 ] || fail "gen --min-effort 20 kept: $(head -1 "$WORK/out")"
fails_with "the solver clears it after" "$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK" --number 950 --clear 2 \
    --width 4 --height 3 --pieces 3 --stars 1 --seed 3 --no-filter --attempts 3 --min-effort 1000000
fails_with "--min-effort at least 0" "$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK" --number 950 --min-effort -1
fails_with "--greedy must be clears or fails" \
    "$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK" --number 950 --greedy sometimes
fails_with "--random-max must be 0 to 100" \
    "$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK" --number 950 --random-max 101
fails_with "--clear must be 1 to 6" "$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK" --number 950 --clear 7
fails_with "needs a whole number" "$VZSTAGE" gen --dic "$WORDLISTS" --out "$WORK" --number ten
fails_with "gen needs --dic DIR" "$VZSTAGE" gen --out "$WORK" --number 950
echo "vzstage commands: all checks passed"
