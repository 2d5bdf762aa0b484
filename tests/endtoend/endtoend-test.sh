#!/bin/bash
# The whole game from boot under the scripted harness, on the built archives and a fresh save folder:
#   title -> tutorial -> lesson 1 played from its solution -> clear -> back on lesson 1, now marked cleared;
#   title -> free mode -> series 1 -> its first stage played to its clear -> back on the same card, with its score;
#   exit from the title writes the save; a second boot shows the free-mode percentage beside the free item.
# Each step runs the game again from boot with the script so far (runs are identical frame for frame) to find
# the frame the next keys belong to. Pictures of the end states are checked against references.
# usage: endtoend-test.sh <velmora-harness> <vzstage> <stage folder> <word lists> <shot-compare>
#            <reference folder> [--update-references]
set -u
harness="$1"
vzstage="$2"
stages="$3"
wordlists="$4"
compare="$5"
references="$6"
update="${7:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/home"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# A step that cannot go on: the message and the traces' ends, on standard error (steps run inside $(...)).
die() {
    {
        echo "FAIL: $*"
        for t in "$work"/*.trace; do
            [ -f "$t" ] && { echo "== $t"; tail -40 "$t"; }
        done
    } >&2
    exit 1
}

script=""
# run <name> <frames>: the game from boot with the script so far, for at most <frames> frames.
run() {
    printf "%b" "$script" >"$work/$1.txt"
    "$harness" --script "$work/$1.txt" --frames "$2" >"$work/$1.trace" 2>"$work/$1.err" ||
        die "$1: exit $?: $(cat "$work/$1.err")"
}
# after <name> <frame> <text>: the first frame from <frame> on whose trace line is <text>.
after() {
    local f
    f=$(awk -v from="$2" -v text="$3" '$1 == "F" && $2 >= from { line = $0; sub(/^F [0-9]+ /, "", line);
        if (line == text) { print $2; exit } }' "$work/$1.trace")
    [ -n "$f" ] || die "$1: no '$3' from frame $2 on"
    echo "$f"
}
keys() { script+="$1"; }
# Pictures are taken in one last run of the whole script (a run with pictures draws with software GL).
shots=""
shot() { shots+="$1 shot $work/$2.png\n"; }
check_picture() {
    if [ "$update" = "--update-references" ]; then
        cp "$work/$1.png" "$references/$1.png"
    else
        "$compare" "$work/$1.png" "$references/$1.png" 24 2 || fail "$1.png differs from its reference"
    fi
}
# play <name> <from frame> <stage>: the keys of the stage's solution once its play screen is up (vzstage keys
# plans them by running the rules frame by frame), left in $work/<name>.script for the caller to add; echoes
# the frame of the clear screen, checked against the run.
play() {
    local name="$1" from="$2" stage="$3" switch clear
    run "$name-ready" $((from + 400))
    switch=$(after "$name-ready" "$from" "screen Sequence::Game::Play") || exit 1
    "$vzstage" keys "$stages/stg$stage.txt" --dic "$wordlists" --solution "$stages/stg$stage.moves" \
        --start $((switch + 1)) >"$work/$name.keys" || die "$name: the solution of stage $stage cannot be keyed"
    clear=$(awk '$1 == "#" && $2 == "clear" { print $3 }' "$work/$name.keys")
    [ -n "$clear" ] || die "$name: vzstage keys gave no clear frame"
    grep -v '^#' "$work/$name.keys" | sed 's/$/\\n/' | tr -d '\n' >"$work/$name.script"
    keys "$(cat "$work/$name.script")"
    run "$name-clear" $((clear + 100))
    grep -qx "F $clear screen Sequence::Game::Clear" "$work/$name-clear.trace" ||
        die "$name: no clear screen at frame $clear"
    echo "$clear"
}

# Boot to the title.
run boot 600
T=$(after boot 0 "screen Sequence::Title") || exit 1

# Title -> tutorial -> lesson 1.
keys "$((T + 10)) press space\n$((T + 20)) press down\n$((T + 30)) press down\n$((T + 40)) press z\n"
run tutorial $((T + 300))
U=$(after tutorial "$T" "screen Sequence::Tutorial::Parent") || exit 1
keys "$((U + 30)) press z\n"
run lesson $((U + 100))
G=$(after lesson "$U" "play 2 1101") || exit 1
C=$(play lesson1 "$G" 1101) || exit 1
keys "$(cat "$work/lesson1.script")"
# The clear menu: Right to "leave to the mode", then Z.
keys "$((C + 60)) press right\n$((C + 70)) press z\n"
run back $((C + 200))
B=$(after back $((C + 70)) "screen Sequence::Tutorial::Parent") || exit 1
shot $((B + 40)) tutorial-cleared
saved="$script"
keys "$((B + 50)) press z\n"
run again $((B + 100))
after again "$B" "play 2 1101" >/dev/null || exit 1 # still on lesson 1
script="$saved"

# Back to the title (the tutorial item is highlighted), up to free mode, series 1, its first card.
keys "$((B + 50)) press x\n$((B + 90)) press up\n$((B + 100)) press z\n"
run free $((B + 300))
F=$(after free "$B" "screen Sequence::Free::Parent") || exit 1
keys "$((F + 30)) press z\n$((F + 60)) press z\n"
run card $((F + 120))
H=$(after card "$F" "play 1 100") || exit 1
C=$(play stage100 "$H" 100) || exit 1
keys "$(cat "$work/stage100.script")"
keys "$((C + 60)) press right\n$((C + 70)) press z\n"
run back2 $((C + 200))
B=$(after back2 $((C + 70)) "screen Sequence::Free::Parent") || exit 1
shot $((B + 40)) card-after-clear
# Leave: the grid, the series list, the title (free item), Up twice to exit, Z: the run ends there.
keys "$((B + 50)) press x\n$((B + 80)) press x\n$((B + 120)) press up\n$((B + 130)) press up\n$((B + 140)) press z\n"
keys "$((B + 150)) press x\n"
run exit $((B + 400))
after exit "$B" "screen Sequence::Title" >/dev/null || exit 1
grep -qx "F $((B + 140)) se 1" "$work/exit.trace" || fail "exit: the exit item was not chosen"
! grep -qx "F $((B + 150)) se 2" "$work/exit.trace" || fail "exit: the run went on after the exit item"
[ -s "$XDG_DATA_HOME/ヴェルモラ/savedata.dat" ] || fail "exit: no save file"

# The pictures of the first boot, in a save folder of their own.
first="$script"
script="$first$shots"
XDG_DATA_HOME="$work/home-pictures" run pictures $((B + 400))

# A second boot with the same save: the menu shows the free-mode percentage beside the free item.
script="$((T + 10)) press space\n$((T + 20)) press down\n$((T + 30)) shot $work/title-free-badge.png\n"
run second $((T + 40))

for picture in tutorial-cleared card-after-clear title-free-badge; do
    [ -f "$work/$picture.png" ] || { fail "no $picture.png"; continue; }
    check_picture "$picture"
done
[ "$failures" = 0 ] || die "$failures failure(s)"
echo "the game from boot: all checks passed"
