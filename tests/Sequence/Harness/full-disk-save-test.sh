#!/bin/sh
# A damaged save on a full disk, stage 101 cleared in the real game: the save on the disk is left as it was
# (its recovered progress is read again at the next start), the reason is on standard error, the next menu
# screen tells the player, and once the disk has room the next save keeps the damaged file aside and writes
# the recovered progress with the new clear. Needs a small tmpfs of its own: skipped (77) where none can be
# mounted.
# usage: full-disk-save-test.sh <velmora-harness> <vzstage> <vzpxml> <stages dir> <word lists dir>
set -u
harness=$1
vzstage=$2
vzpxml=$3
stages=$4
wordlists=$5
work=$(mktemp -d)
disk="$work/disk"
mkdir -p "$disk"
cleanup() {
    umount "$disk" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
    echo "SKIP: no tmpfs can be mounted here"
    exit 77
fi
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Scores of stages 102 to 124, cut so that the last one is lost.
{
    echo '<Savedata><Story>'
    for i in 0 1 2 3 4 5 6 7 8 9 10; do echo "<Stage num=\"$i\" viewed=\"false\"/>"; done
    echo '</Story><Score>'
    for s in $(seq 102 124); do echo "<Stage num=\"$s\" score=\"$((s * 10))\"/>"; done
    echo '</Score></Savedata>'
} >"$work/save.txt"
"$vzpxml" tobin "$work/save.txt" "$work/whole.dat" || exit 1
head -c $(($(wc -c <"$work/whole.dat") - 3)) "$work/whole.dat" >"$work/damaged.dat"
save="$disk/ヴェルモラ/savedata.dat"
mkdir -p "$disk/ヴェルモラ"
cp "$work/damaged.dat" "$save"
dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null

# Stage 101 played from its solution, then back to free mode, where the line is drawn.
: >"$work/none.txt"
play=$(XDG_DATA_HOME="$work/probe" "$harness" --script "$work/none.txt" --stage 101 --frames 400 |
    awk '$3 == "screen" && $4 == "Sequence::Game::Play" { print $2 + 1; exit }')
[ -n "$play" ] || { echo "FAIL: no playing screen"; exit 1; }
"$vzstage" keys "$stages/stg101.txt" --dic "$wordlists" --solution "$stages/stg101.moves" --start "$play" \
    >"$work/keys.txt" || exit 1
clear=$(awk '$1 == "#" && $2 == "clear" { print $3 }' "$work/keys.txt")
{
    cat "$work/keys.txt"
    echo "$((clear + 60)) press right" # the clear screen's last item: leave
    echo "$((clear + 70)) press z"
    echo "$((clear + 250)) shot $work/menu.png"
    echo "$((clear + 260)) end"
} >"$work/script.txt"
XDG_DATA_HOME="$disk" "$harness" --script "$work/script.txt" --stage 101 >"$work/run.txt" 2>"$work/err.txt"
code=$?
[ "$code" = 0 ] || fail "exit status $code"
grep -q "screen Sequence::Free::Parent$" "$work/run.txt" || fail "the clear did not lead back to free mode"
grep -q "SaveData : can't write.*No space left on device" "$work/err.txt" || fail "no reason for the failed save"
cmp -s "$save" "$work/damaged.dat" || fail "the damaged save was changed on a full disk"
[ -e "$save.damaged" ] && fail "the damaged save was moved before its replacement was written"
[ -e "$save.new" ] && fail "a half-written save was left"
[ -n "${VZ_KEEP_SHOT:-}" ] && cp "$work/menu.png" "$VZ_KEEP_SHOT"

# Room again: the save at the end of the next run keeps the damaged file and writes the recovered progress
# (the clear of the run on the full disk, never written, is not in it).
rm "$disk/filler"
printf '30 end\n' >"$work/short.txt"
XDG_DATA_HOME="$disk" "$harness" --script "$work/short.txt" >/dev/null 2>"$work/err2.txt" || fail "the second run"
cmp -s "$save.damaged" "$work/damaged.dat" || fail "the damaged save was not kept aside"
"$vzpxml" dump "$save" >"$work/dump.txt" || fail "the new save is not a document"
# (The dump gives each attribute a line.)
for s in 102 123; do
    grep -A1 "num=\"$s\"" "$work/dump.txt" | grep -q 'score="[1-9]' || fail "stage $s is not in the new save"
done
grep -q -e 'num="124"' -e 'num="101"' "$work/dump.txt" && fail "a score came back from nowhere"

[ "$failures" = 0 ] && echo "full-disk save checks passed" || cat "$work/err.txt"
exit $((failures > 0))
