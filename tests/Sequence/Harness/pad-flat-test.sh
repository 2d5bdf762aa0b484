#!/bin/sh
# A pad attached for a long run: SDL's virtual pad moves the title menu's cursor once, then stays attached
# while the title runs on. Reading it every frame must cost no more, and hold no more memory, late in the run
# than early (SDL grows a list each time it is asked whether a pad it mapped by itself is a game controller,
# so a game that asked every frame slowed by milliseconds a frame within minutes). A run of 60000 frames
# (16 minutes of game time) is measured against one of 6000: median CPU time of a frame and peak resident
# memory.
# usage: pad-flat-test.sh <velmora-harness>
set -eu
harness=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/home"
fail() { echo "FAIL: $*" >&2; exit 1; }

# figure <stats file> <name>: one value of the frame statistics.
figure() {
    sed -n "s/.*\"name\": \"$2\".*\"value\": \([0-9.]*\).*/\1/p" "$1"
}

for frames in 6000 60000; do
    printf '108 press space\n200 press pad:down\n%s end\n' "$frames" >"$work/pad$frames.txt"
    "$harness" --script "$work/pad$frames.txt" --frame-stats "$work/stats$frames.json" >"$work/trace$frames.txt" \
        2>"$work/err$frames.txt" || fail "the run of $frames frames: $(cat "$work/err$frames.txt")"
done
# The pad's press reached the menu: the run is the one the keyboard's Down gives.
printf '108 press space\n200 press down\n6000 end\n' >"$work/keys.txt"
"$harness" --script "$work/keys.txt" >"$work/keys-trace.txt" 2>/dev/null || fail "the run on the keyboard"
cmp -s "$work/keys-trace.txt" "$work/trace6000.txt" || fail "the pad's Down did not act as the keyboard's"
short_ms=$(figure "$work/stats6000.json" frame_cpu_median)
long_ms=$(figure "$work/stats60000.json" frame_cpu_median)
short_mb=$(figure "$work/stats6000.json" peak_rss_mb)
long_mb=$(figure "$work/stats60000.json" peak_rss_mb)
[ -n "$short_ms" ] && [ -n "$long_ms" ] && [ -n "$short_mb" ] && [ -n "$long_mb" ] ||
    fail "figures missing from the frame statistics"
echo "median CPU time of a frame: $short_ms ms over 6000 frames, $long_ms ms over 60000;" \
    "peak resident memory: $short_mb MB, $long_mb MB"
# A frame of the title costs a few microseconds: a quarter of a millisecond more is far beyond any noise, and
# far below what the fault cost (milliseconds).
awk -v short="$short_ms" -v long="$long_ms" 'BEGIN { exit !(long <= 2 * short + 0.25) }' ||
    fail "a frame costs $long_ms ms over the long run against $short_ms ms over the short one"
awk -v short="$short_mb" -v long="$long_mb" 'BEGIN { exit !(long <= short + 2) }' ||
    fail "peak resident memory grew from $short_mb MB to $long_mb MB"
