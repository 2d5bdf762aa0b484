#!/bin/sh
# The harness's own memory does not grow with the length of a run: a stage started, paused, left to free mode
# and started again from there, 15 times and then 40 times; what the process holds when free mode opens again
# (the game let go, the allocator's kept blocks given back: --screen-check) stays within 10 % in the longer
# run, so that --frame-stats measures the game and not the script's length. Both runs are past the first
# cycles, in which sounds are set up as they are first played. The margin is what the game's own heaps settle
# by: a step of about 2 MB in a cycle or two of a run, or a creep of the same size that levels off (the hour of
# the soak test stays within 2 MB). The peak of --frame-stats would not do: it counts the freed blocks the
# allocator keeps for reuse and the pictures being read ahead, which depend on how the loader threads
# happened to overlap and vary by several MB from run to run.
set -eu
HARNESS=$1
STAGE=101

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/home"
fail() { echo "FAIL: $*" >&2; exit 1; }

: > "$work/none.txt"
"$HARNESS" --script "$work/none.txt" --stage "$STAGE" --frames 400 > "$work/first.txt" || fail "run to the playing screen"
play=$(awk '$3 == "screen" && $4 == "Sequence::Game::Play" { print $2; exit }' "$work/first.txt")
[ -n "$play" ] || fail "no playing screen within 400 frames"

# One cycle from the first frame of play: pause, down twice to "leave to the mode", confirm; in free mode the
# selection is the stage just left, so two confirmations start it again, and its playing screen comes back
# after the ready screen.
cycle=422
script() { # script <cycles>
    k=0
    while [ "$k" -lt "$1" ]; do
        base=$((play + cycle * k))
        printf '%s press p\n%s press down\n%s press down\n%s press z\n%s press z\n%s press z\n' \
            $((base + 11)) $((base + 21)) $((base + 31)) $((base + 41)) $((base + 281)) $((base + 301))
        k=$((k + 1))
    done
    echo "$((play + cycle * $1 + 10)) end"
}
held() { # the median of the last four, in MB
    awk '$2 == "Sequence::Free::Parent" { kb[n++] = $3 }
        END {
            if (n < 4) exit
            for (i = 0; i < 4; i++) {
                v = kb[n - 4 + i]
                for (j = i; j > 0 && last[j - 1] > v; j--) last[j] = last[j - 1]
                last[j] = v
            }
            printf "%.1f\n", (last[1] + last[2]) / 2 / 1024
        }' "$1"
}

for cycles in 15 40; do
    script "$cycles" > "$work/cycles$cycles.txt"
    "$HARNESS" --script "$work/cycles$cycles.txt" --stage "$STAGE" --frame-stats "$work/stats$cycles.json" \
        --screen-check "$work/held$cycles.txt" > "$work/run$cycles.txt" || fail "the run of $cycles cycles"
    starts=$(grep -c "screen Sequence::Game::Play$" "$work/run$cycles.txt")
    [ "$starts" -eq $((cycles + 1)) ] || fail "$cycles cycles played $((starts - 1)) times: the script lost its way"
done
short=$(held "$work/held15.txt")
long=$(held "$work/held40.txt")
[ -n "$short" ] && [ -n "$long" ] || fail "no resident memory in the screen check's log"
grep -q '"name": "peak_rss_mb"' "$work/stats40.json" || fail "no peak memory in the frame statistics"
awk -v short="$short" -v long="$long" 'BEGIN { exit !(long <= short * 1.10) }' ||
    fail "resident memory back in free mode grew from $short MB after 15 cycles to $long MB after 40"
echo "resident memory back in free mode: $short MB after 15 cycles, $long MB after 40"
