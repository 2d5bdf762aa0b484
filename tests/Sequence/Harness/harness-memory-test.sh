#!/bin/sh
# The harness's own memory does not grow with the length of a run: a stage started, paused, left to free mode
# and started again from there, 8 times and then 30 times; what the process holds at its screen changes stays
# within 5 % in the longer run, so that --frame-stats measures the game and not the script's length. The
# shorter run is long enough to reach the plateau (sounds are set up when first played). What is held is
# read by --screen-check each time free mode opens again, the game let go and the allocator's kept blocks
# given back: the median of the last four. The peak of --frame-stats would not do: it counts the freed
# blocks the allocator keeps for reuse and the pictures being read ahead, which depend on how the loader
# threads happened to overlap, not on the run's length, and vary by several MB from run to run.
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

for cycles in 8 30; do
    script "$cycles" > "$work/cycles$cycles.txt"
    "$HARNESS" --script "$work/cycles$cycles.txt" --stage "$STAGE" --frame-stats "$work/stats$cycles.json" \
        --screen-check "$work/held$cycles.txt" > "$work/run$cycles.txt" || fail "the run of $cycles cycles"
    starts=$(grep -c "screen Sequence::Game::Play$" "$work/run$cycles.txt")
    [ "$starts" -eq $((cycles + 1)) ] || fail "$cycles cycles played $((starts - 1)) times: the script lost its way"
done
short=$(held "$work/held8.txt")
long=$(held "$work/held30.txt")
[ -n "$short" ] && [ -n "$long" ] || fail "no resident memory in the screen check's log"
grep -q '"name": "peak_rss_mb"' "$work/stats30.json" || fail "no peak memory in the frame statistics"
awk -v short="$short" -v long="$long" 'BEGIN { exit !(long <= short * 1.05) }' ||
    fail "resident memory back in free mode grew from $short MB after 8 cycles to $long MB after 30"
echo "resident memory back in free mode: $short MB after 8 cycles, $long MB after 30"
