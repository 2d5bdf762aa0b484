#!/bin/bash
# Story mode from boot under the scripted harness, on the built archives: a fresh save plays the prologue line
# by line, enters chapter 1 (its opening scene plays as the grid slides in), starts stage 1011 and clears it
# from its committed solution, and comes back to the chapter's grid. A second boot on that save plays neither
# scene again, and the title shows the story's percentage. With a shots folder the runs leave their pictures
# there (the title with its badge, a scene mid-line, the chapter list, the grid after the clear).
# usage: story-harness-test.sh <velmora-harness> <vzstage> <data0.dat> <data1.dat> <stages folder>
#            <word lists folder> [shots folder]
set -u
harness="$1"
vzstage="$2"
data0="$3"
data1="$4"
stages="$5"
wordlists="$6"
shots="${7:-}"
work=$(mktemp -d)
# With a shots folder the runs' traces are kept there too.
trap '[ -n "$shots" ] && cp "$work"/*.trace "$work"/*.txt "$shots"/ 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir -p "$work/game"
cp "$harness" "$work/game/velmora-harness"
ln -s "$(realpath "$data0")" "$work/game/data0.dat"
ln -s "$(realpath "$data1")" "$work/game/data1.dat"
export XDG_DATA_HOME="$work/home"

# run <name> <script file> <frames>: the trace in $work/<name>.trace.
run() {
    "$work/game/velmora-harness" --script "$2" --frames "$3" >"$work/$1.trace" 2>"$work/$1.err" ||
        fail "$1: exit $?: $(cat "$work/$1.err")"
}
# first <name> <text>: the first frame whose trace line is exactly "F <frame> <text>".
first() { grep -m1 -E "^F [0-9]+ $2\$" "$work/$1.trace" | cut -d' ' -f2; }
shot() { [ -n "$shots" ] && echo "$1 shot $shots/$2.png"; }

# The title's frame, from a run without keys.
: >"$work/none.txt"
XDG_DATA_HOME="$work/boot" run boot "$work/none.txt" 300
T=$(first boot "screen Sequence::Title")
[ -n "$T" ] || { echo "FAIL: the title never came"; exit 1; }

# Z every fourth frame from the story's start confirms each line of the prologue, enters chapter 1 from the
# list, confirms each line of its opening and then starts the first stage; the keys stop there.
presses() {
    echo "$((T + 10)) press space"
    echo "$((T + 20)) press z"
    for ((f = T + 130; f <= $1; f += 4)); do echo "$f press z"; done
}
presses $((T + 2000)) >"$work/probe.txt"
XDG_DATA_HOME="$work/probe" run probe "$work/probe.txt" $((T + 2100))
P=$(first probe "play 0 1011")
[ -n "$P" ] || { echo "FAIL: stage 1011 never started"; grep -v " se " "$work/probe.trace" | head -20; exit 1; }
presses "$P" >"$work/start.txt"
XDG_DATA_HOME="$work/probe2" run start "$work/start.txt" $((P + 400))
S=$(first start "screen Sequence::Game::Play")
[ -n "$S" ] || { echo "FAIL: stage 1011 never reached play"; exit 1; }

"$vzstage" keys "$stages/stg1011.txt" --dic "$wordlists" --solution "$stages/stg1011.moves" --start $((S + 1)) \
    >"$work/keys.txt" || { echo "FAIL: vzstage keys"; exit 1; }
C=$(awk '$1 == "#" && $2 == "clear" { print $3 }' "$work/keys.txt")
[ -n "$C" ] || { echo "FAIL: no clear frame from vzstage"; exit 1; }
{
    presses "$P"
    grep -v '^#' "$work/keys.txt"
    # The clear screen's second item leaves for the chapter grid.
    echo "$((C + 100)) press right"
    echo "$((C + 120)) press z"
    S0=$(first probe "story scene 0")
    shot $((S0 + 200)) prologue-line
    shot $((S0 + 199 + 180 + 12)) prologue-slide-in
    shot $((C + 520)) grid-after-clear
    echo "$((C + 600)) end"
} | sort -n -s -k1,1 >"$work/first.txt"
run first "$work/first.txt" $((C + 700))
for scene in 0 1; do
    [ -n "$(first first "story scene $scene seen")" ] || fail "first: scene $scene did not play to its end"
done
[ "$(first first "screen Sequence::Game::Clear")" = "$C" ] || fail "first: stage 1011 not cleared at frame $C"
back=$(awk -v c="$C" '$1 == "F" && $2 > c && $3 == "screen" && $4 == "Sequence::Story::Parent" { print $2; exit }' \
    "$work/first.trace")
[ -n "$back" ] || fail "first: no return to story mode after the clear"
[ "$(grep -c "story scene" "$work/first.trace")" -eq 4 ] || fail "first: scenes other than 0 and 1 played"
[ -f "$work/home/ヴェルモラ/savedata.dat" ] || fail "first: no save file"

# Second boot on that save: the title shows the story's percentage; the story opens on the chapter list and
# chapter 1's grid without a scene.
{
    shot $((T + 60)) title-percent
    echo "$((T + 10)) press space"
    echo "$((T + 70)) press z"
    echo "$((T + 200)) press z"
    shot $((T + 195)) chapter-list
    echo "$((T + 400)) end"
} | sort -n -s -k1,1 >"$work/second.txt"
run second "$work/second.txt" $((T + 500))
grep -q "story scene" "$work/second.trace" && fail "second: a seen scene played again"
[ -n "$(first second "screen Sequence::Story::Parent")" ] || fail "second: story mode did not start"

[ "$failures" -eq 0 ] || exit 1
echo "story from boot: all checks passed"
