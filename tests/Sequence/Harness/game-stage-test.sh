#!/bin/sh
# A stage of series 1 played through the keyboard from its solution under the scripted harness: the keys come
# from vzstage keys, the run must reach the clear screen in the frame vzstage predicts, and its pictures (the
# ready screen, a word popup, a chain, the pause menu, the clear screen) must match the reviewed references.
# VZ_UPDATE_SHOTS=1 copies the new pictures over the references instead (look at them before committing).
set -eu
HARNESS=$1
VZSTAGE=$2
COMPARE=$3
STAGES=$4
WORDLISTS=$5
REFERENCES=$6
STAGE=${7:-101}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Save files of the runs' own: a best score left by another run would show in the pause menu.
export XDG_DATA_HOME="$work/home"
fail() { echo "FAIL: $*" >&2; exit 1; }

: > "$work/none.txt"
# Bad values of the harness's game options are refused with one line naming the option.
for bad in "--stage 0" "--stage x" "--mode 3"; do
    # shellcheck disable=SC2086
    if "$HARNESS" --script "$work/none.txt" $bad --frames 1 > /dev/null 2> "$work/err.txt"; then
        fail "accepted $bad"
    fi
    [ "$(wc -l < "$work/err.txt")" -eq 1 ] && grep -q -- "${bad%% *}" "$work/err.txt" || fail "$bad: $(cat "$work/err.txt")"
done
"$HARNESS" --help | grep -q -- "--stage N" || fail "--stage is not in the help"

# The first frame of the playing screen: one after the trace line of the switch.
"$HARNESS" --script "$work/none.txt" --stage "$STAGE" --frames 400 --trace-game > "$work/first.txt" ||
    fail "harness run to the playing screen"
grep -q "^F 399 game time=.* hands=[0-9]* need=" "$work/first.txt" || fail "no game state in the trace"
switch=$(awk '$3 == "screen" && $4 == "Sequence::Game::Play" { print $2; exit }' "$work/first.txt")
[ -n "$switch" ] || fail "no playing screen within 400 frames"
play=$((switch + 1))

"$VZSTAGE" keys "$STAGES/stg$STAGE.txt" --dic "$WORDLISTS" --solution "$STAGES/stg$STAGE.moves" --start "$play" \
    > "$work/keys.txt" || fail "vzstage keys"
clear=$(awk '$1 == "#" && $2 == "clear" { print $3 }' "$work/keys.txt")
word=$(awk '$1 == "#" && $2 == "words" { print $3; exit }' "$work/keys.txt")
chain=$(awk '$1 == "#" && $2 == "words" && $5 != 0 { print $5; exit }' "$work/keys.txt")
[ -n "$clear" ] && [ -n "$word" ] && [ -n "$chain" ] || fail "the solution of stage $STAGE shows no chain"

{
    cat "$work/keys.txt"
    echo "$((play - 60)) shot $work/ready.png"
    echo "$((word + 20)) shot $work/word.png"
    echo "$((chain + 40)) shot $work/chain.png"
    echo "$((clear + 40)) shot $work/clear.png"
    echo "$((clear + 50)) end"
} > "$work/script.txt"
"$HARNESS" --script "$work/script.txt" --stage "$STAGE" > "$work/run.txt" || fail "the played run"
grep -q "^F $clear screen Sequence::Game::Clear$" "$work/run.txt" ||
    fail "the run does not reach the clear screen at frame $clear: $(grep screen "$work/run.txt" | tail -1)"
grep -q "^F $clear se 40$" "$work/run.txt" || fail "no clear voice at frame $clear"

# The pause menu, opened in the first playing frame.
printf '%s press p\n%s shot %s\n%s end\n' "$play" "$((play + 15))" "$work/pause.png" "$((play + 20))" \
    > "$work/pause.txt"
XDG_DATA_HOME="$work/home-pause" "$HARNESS" --script "$work/pause.txt" --stage "$STAGE" > "$work/pause-run.txt" ||
    fail "the pause run"
grep -q "^F $play screen Sequence::Game::Pause$" "$work/pause-run.txt" || fail "no pause screen at frame $play"

# Leaving the game through the pause menu returns to the stage's place in free mode, as choosing it there would.
printf '%s press p\n%s press down\n%s press down\n%s press z\n%s end\n' "$play" "$((play + 30))" "$((play + 40))" \
    "$((play + 50))" "$((play + 200))" > "$work/leave.txt"
XDG_DATA_HOME="$work/home-leave" "$HARNESS" --script "$work/leave.txt" --stage "$STAGE" > "$work/leave-run.txt" ||
    fail "the run leaving through the pause menu"
grep -q "screen Sequence::Free::Parent$" "$work/leave-run.txt" ||
    fail "leaving the game did not return to free mode: $(grep screen "$work/leave-run.txt" | tail -2)"

for shot in ready word chain pause clear; do
    if [ "${VZ_UPDATE_SHOTS:-0}" = 1 ]; then
        cp "$work/$shot.png" "$REFERENCES/$shot.png"
    else
        "$COMPARE" "$work/$shot.png" "$REFERENCES/$shot.png" || fail "picture $shot"
    fi
done
echo "stage $STAGE cleared at frame $clear through the keyboard; pictures match"
