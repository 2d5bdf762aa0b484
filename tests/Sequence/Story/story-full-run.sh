#!/bin/bash
# The whole story from boot under the scripted harness: every story stage played in order from its committed
# solution, one boot per stage on the same save, every scene confirmed line by line and both clear
# illustrations confirmed through. The save it leaves must hold every story stage cleared and every viewed
# flag set. The frames are worked out from the story script's line counts; each run's trace is checked.
# usage: story-full-run.sh <velmora-harness> <vzstage> <vzpxml> <data0.dat> <data1.dat> <stages folder>
#            <word lists folder> <story script (UTF-8)> [last stage index 0..47]
set -u
harness="$1"
vzstage="$2"
vzpxml="$3"
data0="$4"
data1="$5"
stages="$6"
wordlists="$7"
script="$8"
last="${9:-47}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

mkdir -p "$work/game"
cp "$harness" "$work/game/velmora-harness"
ln -s "$(realpath "$data0")" "$work/game/data0.dat"
ln -s "$(realpath "$data1")" "$work/game/data1.dat"
export XDG_DATA_HOME="$work/home"

# run <name> <frames>: plays $work/<name>.txt; the trace in $work/<name>.trace.
run() {
    "$work/game/velmora-harness" --script "$work/$1.txt" --frames "$2" >"$work/$1.trace" 2>"$work/$1.err" ||
        fail "$1: exit $?: $(cat "$work/$1.err")"
}
has() { grep -qx "F $2 $3" "$work/$1.trace" || fail "$1: no 'F $2 $3'"; }
# The lines of scene N: each child of a speech is one confirmation.
lines() {
    awk -v n="$1" '$0 ~ "<Dialog number=\"" n "\"" { on = 1 } on && /<Line / { c++ } on && /<\/Dialog>/ { on = 0 }
        END { print c + 0 }' "$script"
}

: >"$work/boot.txt"
XDG_DATA_HOME="$work/boot" run boot 300
T=$(grep -m1 -x "F [0-9]* screen Sequence::Title" "$work/boot.trace" | cut -d' ' -f2)
[ -n "$T" ] || fail "the title never came"
story=$((T + 120)) # the title's fade to the mode

# scene <name> <number> <first frame>: the presses that confirm each line as soon as it may; sets E to the
# frame the scene ends in and checks it there.
scene() {
    local n
    n=$(lines "$2")
    [ "$n" -gt 0 ] || fail "scene $2 has no lines"
    for ((j = 0; j < n; j++)); do echo "$(($3 + 180 + 4 * j)) press z" >>"$work/$1.txt"; done
    E=$(($3 + 180 + 4 * (n - 1) + 30))
    echo "$1 $3 story scene $2" >>"$work/expect"
    echo "$1 $E story scene $2 seen" >>"$work/expect"
}
# illust <name> <number> <frame it starts>: both confirmations after its fade-in; sets E to the title's frame.
illust() {
    echo "$(($3 + 21)) press z" >>"$work/$1.txt"
    echo "$(($3 + 25)) press z" >>"$work/$1.txt"
    E=$(($3 + 45))
    echo "$1 $3 screen Sequence::Story::ClearIllust" >>"$work/expect"
    echo "$1 $E screen Sequence::Title" >>"$work/expect"
}

slots=(0 1 2 3 5 6 7 8)
for ((k = 0; k <= last; k++)); do
    c=$((k / 8))
    i=$((k % 8))
    number=$((1000 + 10 * (c + 1) + i + 1))
    name="stage$number"
    : >"$work/expect"
    printf "%s press space\n%s press z\n" $((T + 10)) $((T + 20)) >"$work/$name.txt"
    base=$((story + 20))
    if [ "$k" -eq 0 ]; then
        scene "$name" 0 $((story + 1))
        base=$((E + 20))
    fi
    for ((d = 0; d < c; d++)); do echo "$((base + 2 + 6 * d)) press down" >>"$work/$name.txt"; done
    z=$((base + 2 + 6 * c))
    echo "$z press z" >>"$work/$name.txt"
    g=$((z + 20))
    if [ "$i" -eq 0 ]; then
        scene "$name" $((c + 1)) $((z + 19))
        g=$((E + 2))
    fi
    for ((r = 0; r < i; r++)); do echo "$((g + 4 * r)) press right" >>"$work/$name.txt"; done
    pick=$((g + 4 * i))
    echo "$pick press z" >>"$work/$name.txt"
    P=$((pick + 20))
    echo "$name $P play 0 $number" >>"$work/expect"
    "$vzstage" keys "$stages/stg$number.txt" --dic "$wordlists" --solution "$stages/stg$number.moves" \
        --start $((P + 122)) >"$work/$name.keys" || fail "vzstage keys $number"
    C=$(awk '$1 == "#" && $2 == "clear" { print $3 }' "$work/$name.keys")
    [ -n "$C" ] || fail "no clear frame for stage $number"
    grep -v '^#' "$work/$name.keys" >>"$work/$name.txt"
    echo "$name $C screen Sequence::Game::Clear" >>"$work/expect"
    printf "%s press right\n%s press z\n" $((C + 100)) $((C + 120)) >>"$work/$name.txt"
    R=$((C + 120))
    echo "$name $R screen Sequence::Story::Parent" >>"$work/expect"
    end=$((R + 40))
    if [ "$c" -eq 5 ] && [ "$i" -eq 2 ]; then
        scene "$name" 7 $((R + 21))
        end=$((E + 40))
    elif [ "$c" -eq 5 ] && [ "$i" -eq 5 ]; then
        scene "$name" 8 $((R + 21))
        illust "$name" 1 $((E + 20))
        end=$((E + 40))
    elif [ "$k" -eq 47 ]; then
        illust "$name" 2 $((R + 40))
        end=$((E + 40))
    fi
    echo "$end end" >>"$work/$name.txt"
    sort -n -s -k1,1 -o "$work/$name.txt" "$work/$name.txt"
    run "$name" $((end + 10))
    while read -r who frame text; do has "$who" "$frame" "$text"; done <"$work/expect"
    [ "$(grep -c "story scene" "$work/$name.trace")" -eq "$(grep -c "story scene" "$work/expect")" ] ||
        fail "$name: scenes played that were not expected: $(grep "story scene" "$work/$name.trace" | tr '\n' ';')"
done

# The save: every stage played so far cleared; after the whole story, every viewed flag set.
"$vzpxml" dump "$work/home/ヴェルモラ/savedata.dat" >"$work/save.dump" || fail "the save cannot be read"
tr -s ' \n' '  ' <"$work/save.dump" >"$work/save.txt"
for ((k = 0; k <= last; k++)); do
    number=$((1000 + 10 * (k / 8 + 1) + k % 8 + 1))
    grep -q "num=\"$number\" score=\"[1-9]" "$work/save.txt" || fail "stage $number has no score in the save"
done
if [ "$last" -eq 47 ]; then
    [ "$(grep -o 'viewed="true"' "$work/save.txt" | wc -l)" -eq 11 ] || fail "not every viewed flag is set"
fi
echo "story full run: stages 0..$last cleared, every scene and illustration on its frame"
