#!/bin/bash
# The title, the tutorial and free mode from boot under the scripted harness, on a stage list of our own:
# menu keys, fades, wrap-arounds, the card grid's moves and locks, and the return to the same lesson or card.
# Screenshots of the title menu, the tutorial list, the series list and the card grid are checked against
# their references (with --update-references they are written there instead).
# usage: menus-harness-test.sh <velmora-harness> <vzarc> <staged data1 folder> <data0.dat> <fixture stages>
#            <shot-compare> <reference folder> [--update-references]
set -u
harness="$1"
vzarc="$2"
data1="$3"
data0="$4"
stages="$5"
compare="$6"
references="$7"
update="${8:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The harness runs beside its archives: a copy of it with the game's pictures and sounds and our stages.
mkdir -p "$work/game" "$work/data1"
cp "$harness" "$work/game/velmora-harness"
ln -s "$(realpath "$data0")" "$work/game/data0.dat"
cp -r "$data1"/. "$work/data1/"
mkdir -p "$work/data1/data/stage"
cp "$stages"/*.txt "$work/data1/data/stage/"
"$vzarc" pack "$work/game/data1.dat" "$work/data1" >/dev/null || { echo "FAIL: cannot pack the stages"; exit 1; }

# run <name> <script text>: the trace in $work/<name>.trace, a save folder of its own.
run() {
    printf "$2" >"$work/$1.txt"
    XDG_DATA_HOME="$work/home-$1" "$work/game/velmora-harness" --script "$work/$1.txt" --frames 3000 \
        >"$work/$1.trace" 2>"$work/$1.err" || fail "$1: exit $?: $(cat "$work/$1.err")"
}
# has <name> <frame> <text>: the trace holds "F <frame> <text>".
has() { grep -qx "F $2 $3" "$work/$1.trace" || fail "$1: no 'F $2 $3'"; }
hasnt() { ! grep -qx "F $2 $3" "$work/$1.trace" || fail "$1: unwanted 'F $2 $3'"; }
# quiet <name> <from> <to>: no sound between the two frames (both excluded).
quiet() {
    awk -v a="$2" -v b="$3" '$1 == "F" && $2 > a && $2 < b && ($3 == "se" || $3 == "bgm")' "$work/$1.trace" |
        grep -q . && fail "$1: sounds between frames $2 and $3: $(awk -v a="$2" -v b="$3" \
        '$2 > a && $2 < b' "$work/$1.trace" | tr '\n' ';')"
    return 0
}

# When the title comes up after loading.
run boot ''
T=$(awk '$3 == "screen" && $4 == "Sequence::Title" { print $2; exit }' "$work/boot.trace")
[ -n "$T" ] || { echo "FAIL: the title never came"; cat "$work/boot.trace"; exit 1; }
at() { echo $((T + $1)); }

# Title: only Space leaves the caption; Up from story wraps to exit, which ends the run in that frame.
run exit "$(at 5) press z\n$(at 6) press return\n$(at 10) press space\n$(at 20) press up\n$(at 30) press z\n$(at 40) press x\n"
quiet exit "$T" "$(at 10)"
has exit "$(at 10)" "se 1"
has exit "$(at 20)" "se 3"
has exit "$(at 30)" "se 1"
hasnt exit "$(at 40)" "se 2"
[ -f "$work/home-exit/ヴェルモラ/savedata.dat" ] || fail "exit: no save file written"

# Title to tutorial: the voice, no keys while fading, the mode after exactly 100 frames. A chosen lesson starts
# its game (121 frames of the ready screen, then play); the pause menu's third item leaves it for the mode.
leave() { echo "$(at $(($1 + 130))) press p\n$(at $(($1 + 140))) press down\n$(at $(($1 + 150))) press down\n\
$(at $(($1 + 160))) press z\n"; }
run tutorial "$(at 10) press space\n$(at 20) press down\n$(at 30) press down\n$(at 40) press z\n\
$(at 50) press up\n$(at 60) press x\n$(at 70) press z\n$(at 139) press down\n\
$(at 150) press down\n$(at 170) press up\n$(at 180) press down\n$(at 190) press down\n$(at 200) press down\n\
$(at 210) press return\n$(leave 230)$(at 420) press z\n$(leave 440)$(at 620) press x\n$(at 660) press z\n"
has tutorial "$(at 40)" "se 44"
quiet tutorial "$(at 40)" "$(at 140)"
has tutorial "$(at 140)" "screen Sequence::Tutorial::Parent"
has tutorial "$(at 140)" "bgm 1"
quiet tutorial "$(at 140)" "$(at 170)" # the fade-in swallows the first Down
has tutorial "$(at 170)" "se 3"         # Up from lesson 1 to lesson 8, Down back round to 1, then 2 and 3
has tutorial "$(at 210)" "se 1"
has tutorial "$(at 230)" "play 2 1103"
has tutorial "$(at 230)" "screen Sequence::Game::Parent"
has tutorial "$(at 360)" "screen Sequence::Game::Pause"
has tutorial "$(at 390)" "screen Sequence::Tutorial::Parent"
has tutorial "$(at 440)" "play 2 1103" # resumed on the same lesson
has tutorial "$(at 600)" "screen Sequence::Tutorial::Parent"
has tutorial "$(at 620)" "se 2"
has tutorial "$(at 640)" "screen Sequence::Title"
has tutorial "$(at 660)" "se 44" # the title's menu is back on the tutorial item

# Free mode: series wrap-around, the grid of six, the last card, resume on the same card after each game.
run free "$(at 10) press space\n$(at 20) press down\n$(at 30) press z\n\
$(at 160) press up\n$(at 170) press down\n$(at 180) press down\n$(at 190) press z\n\
$(at 210) press right\n$(at 215) press right\n$(at 220) press right\n$(at 230) press down\n$(at 240) press right\n\
$(at 250) press z\n$(leave 270)$(at 460) press z\n$(leave 480)\
$(at 660) press x\n$(at 690) press up\n$(at 700) press z\n\
$(at 730) press down\n$(at 740) press down\n$(at 750) press down\n$(at 760) press down\n$(at 770) press down\n\
$(at 780) press z\n$(leave 800)$(at 990) press left\n$(at 1000) press left\n$(at 1010) press z\n\
$(at 1020) press x\n$(at 1050) press x\n"
has free "$(at 30)" "se 43"
has free "$(at 130)" "screen Sequence::Free::Parent"
has free "$(at 130)" "se 39"
has free "$(at 160)" "se 3"
has free "$(at 190)" "se 41"
has free "$(at 190)" "se 1"
quiet free "$(at 230)" "$(at 250)" # Right on the last card of six does nothing
has free "$(at 270)" "play 1 205"
has free "$(at 270)" "screen Sequence::Game::Parent"
has free "$(at 430)" "screen Sequence::Free::Parent"
has free "$(at 430)" "se 41" # back from the game: the stage voice
has free "$(at 480)" "play 1 205"
has free "$(at 660)" "se 39"
has free "$(at 800)" "play 1 120" # series 1 scrolled down to its sixth row
quiet free "$(at 1000)" "$(at 1020)" # stage 118 is locked: Z does nothing
hasnt free "$(at 1030)" "play 1 118"
has free "$(at 1020)" "se 39"
has free "$(at 1050)" "se 2"
has free "$(at 1070)" "screen Sequence::Title"

# The same script gives the same trace.
cp "$work/free.trace" "$work/free-first.trace"
run free "$(cat "$work/free.txt")"
cmp -s "$work/free.trace" "$work/free-first.trace" || fail "free: a second run traced differently"

# Pictures: the menus as a player sees them (software GL under the offscreen video driver). The free-mode
# pictures show series 3, whose card pictures stay empty while the game has no stages of that series.
run shots "$(at 15) press space\n$(at 25) shot $work/title-menu.png\n$(at 30) press down\n$(at 40) press down\n\
$(at 50) press z\n$(at 200) shot $work/tutorial-list.png\n$(at 210) press x\n$(at 240) press up\n$(at 250) press z\n\
$(at 380) press down\n$(at 384) press down\n$(at 400) shot $work/series-list.png\n$(at 410) press z\n\
$(at 440) press right\n$(at 444) press down\n$(at 470) shot $work/card-grid.png\n$(at 480) end\n"
for picture in title-menu tutorial-list series-list card-grid; do
    if [ "$update" = "--update-references" ]; then
        cp "$work/$picture.png" "$references/$picture.png"
    elif [ ! -f "$work/$picture.png" ]; then
        fail "shots: no $picture.png"
    else
        "$compare" "$work/$picture.png" "$references/$picture.png" 24 2 || fail "shots: $picture.png differs"
    fi
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s); traces in order:"
    for t in "$work"/*.trace; do echo "== $t"; cat "$t"; done
    exit 1
fi
echo "menus from boot: all checks passed"
