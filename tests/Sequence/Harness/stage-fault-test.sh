#!/bin/bash
# A stage file missing from its archive or damaged in it, met on each way to a stage: story mode's chapter grid,
# free mode's card grid and the harness's --stage. Every run ends through the failure box, whose last line
# names the file and the archive (or the archives it was looked for in), with exit status 1. A --stage the
# stage list does not hold is bad use: one line, exit status 2.
# usage: stage-fault-test.sh <velmora-harness> <vzarc> <data0.dat> <data1.dat>
set -u
harness="$1"
vzarc="$2"
data0="$3"
data1="$4"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The stages each way meets first: story chapter 1's first, free series 1's first two cards, and the one
# --stage asks for.
STORY=1011
FREE="100 101"
ALONE=121

# The missing form: the archive packed again without them.
mkdir -p "$work/missing" "$work/damaged" "$work/unpacked"
"$vzarc" extract "$data1" "$work/unpacked" || { echo "FAIL: cannot unpack $data1"; exit 1; }
for n in $STORY $FREE $ALONE; do
    rm -f "$work/unpacked/data/stage/stg$n.txt"
done
"$vzarc" pack "$work/missing/data1.dat" "$work/unpacked" >/dev/null || { echo "FAIL: cannot pack"; exit 1; }

# The damaged form: each one's stored bytes overwritten with back references that reach before the start.
cp "$data1" "$work/damaged/data1.dat"
python3 - "$work/damaged/data1.dat" $STORY $FREE $ALONE <<'PY' || { echo "FAIL: cannot damage the archive"; exit 1; }
import struct, sys
path, numbers = sys.argv[1], sys.argv[2:]
data = bytearray(open(path, "rb").read())
block, table = struct.unpack_from("<II", data, len(data) - 8)
at = table * block
count, = struct.unpack_from("<I", data, at)
at += 4
wanted = {f"data\\stage\\stg{n}.txt".encode() for n in numbers}
for _ in range(count):
    start, stored, unpacked, buffer, length = struct.unpack_from("<IIIII", data, at)
    name = bytes(data[at + 20:at + 20 + length])
    at += 20 + length
    if name in wanted:
        if stored == unpacked:
            sys.exit(f"{name} is stored as it is: its damage would not show")
        data[start * block:start * block + stored] = b"\xff" * stored
        wanted.remove(name)
if wanted:
    sys.exit(f"not in the archive: {wanted}")
open(path, "wb").write(data)
PY
for form in missing damaged; do
    ln -s "$(realpath "$data0")" "$work/$form/data0.dat"
done

# The title's frame, from a run on the good archives.
mkdir -p "$work/good"
ln -s "$(realpath "$data0")" "$work/good/data0.dat"
ln -s "$(realpath "$data1")" "$work/good/data1.dat"
: >"$work/none.txt"
VELMORA_DATA_DIR="$work/good" XDG_DATA_HOME="$work/home-boot" "$harness" --script "$work/none.txt" --frames 300 \
    >"$work/boot.trace" 2>/dev/null
T=$(grep -m1 -E '^F [0-9]+ screen Sequence::Title$' "$work/boot.trace" | cut -d' ' -f2)
[ -n "$T" ] || { echo "FAIL: the title never came"; exit 1; }

# Story: leave the caption, choose the story, then Z every fourth frame through the prologue into chapter 1.
{
    echo "$((T + 10)) press space"
    echo "$((T + 20)) press z"
    for ((f = T + 130; f <= T + 2000; f += 4)); do echo "$f press z"; done
    echo "$((T + 2100)) end"
} >"$work/story.txt"
# Free: leave the caption, down to free mode, choose it, then series 1: its card grid.
printf '%s press space\n%s press down\n%s press z\n%s press z\n%s end\n' \
    $((T + 10)) $((T + 20)) $((T + 30)) $((T + 200)) $((T + 600)) >"$work/free.txt"
printf '600 end\n' >"$work/alone.txt"

for form in missing damaged; do
    folder=$(realpath "$work/$form")
    if [ "$form" = missing ]; then
        where="not found in $folder/data1.dat, $folder/data0.dat"
    else
        where="damaged in $folder/data1.dat"
    fi
    for way in story free alone; do
        case $way in
        story) stages=$STORY; options="" ;;
        free) stages="10[01]"; options="" ;;
        alone) stages=$ALONE; options="--stage $ALONE" ;;
        esac
        # shellcheck disable=SC2086
        VELMORA_DATA_DIR="$folder" XDG_DATA_HOME="$work/home-$form-$way" "$harness" --script "$work/$way.txt" \
            $options >"$work/$form-$way.trace" 2>"$work/$form-$way.err"
        code=$?
        [ "$code" = 1 ] || fail "$form stage, $way: exit status $code, wanted 1"
        grep -q '^致命的エラー: 致命的な問題があり、継続できません' "$work/$form-$way.err" ||
            fail "$form stage, $way: no failure box"
        last=$(tail -n 1 "$work/$form-$way.err")
        echo "$last" | grep -qE "^data/stage/stg($stages)\.txt : $where\$" ||
            fail "$form stage, $way: the box ends '$last', not naming the stage file and '$where'"
    done
done

# A stage the list does not hold.
XDG_DATA_HOME="$work/home-none" "$harness" --script "$work/alone.txt" --stage 99999 \
    >"$work/none.trace" 2>"$work/none.err"
code=$?
[ "$code" = 2 ] || fail "--stage 99999: exit status $code, wanted 2"
[ "$(wc -l <"$work/none.err")" = 1 ] &&
    grep -qx 'velmora-harness: --stage 99999: data/stage/stages.txt holds no such stage' "$work/none.err" ||
    fail "--stage 99999: not one line of bad use: $(cat "$work/none.err")"

[ "$failures" = 0 ] && echo "stage fault checks passed"
exit $((failures > 0))
