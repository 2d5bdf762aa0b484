#!/bin/sh
# Runs every benchmark program of a build (BUILD/bench/*) one after the other, keeps each program's results
# as BUILD/bench-results/NAME.json, and prints the table of figures beside their peers.
# Usage: tools/bench/run-all.sh BUILD [extra Google Benchmark options]
set -eu
if [ $# -lt 1 ] || [ "$1" = "--help" ]; then
    echo "usage: $0 BUILD [benchmark options]   runs every program in BUILD/bench and prints the table"
    [ $# -ge 1 ] && exit 0 || exit 2
fi
build=$1
shift
[ -d "$build/bench" ] || { echo "run-all.sh: $build/bench: no benchmarks built" >&2; exit 2; }
results="$build/bench-results"
rm -rf "$results"
mkdir -p "$results"
status=0
# The allocator benchmark replays the menus session's allocations as recorded once and kept in the
# repository (record-allocations.sh), unless VZ_ALLOCATION_REPLAY names another recording.
if [ -z "${VZ_ALLOCATION_REPLAY:-}" ]; then
    gzip -dc "$(dirname "$0")/allocations-menus.bin.gz" >"$results/allocations.bin"
    export VZ_ALLOCATION_REPLAY="$results/allocations.bin"
fi
# The game itself: CPU time per frame and peak memory over a scripted session, when the game is built.
if [ -x "$build/bin/velmora-harness" ] && [ -f "$build/bin/data0.dat" ]; then
    echo "== velmora-frames"
    "$build/bin/velmora-harness" --script "$(dirname "$0")/session.txt" \
        --frame-stats "$results/velmora-frames.json" >/dev/null || status=1

    # A stage of series 1 played from its solution through the keyboard, to its clear screen.
    root=$(cd "$(dirname "$0")/../.." && pwd)
    stage=101
    printf '' >"$results/probe.txt"
    play=$("$build/bin/velmora-harness" --script "$results/probe.txt" --stage $stage --frames 400 |
        awk '$3 == "screen" && $4 == "Sequence::Game::Play" { print $2 + 1; exit }')
    if [ -n "$play" ] && "$build/bin/vzstage" keys "$root/content/stages/stg$stage.txt" \
        --dic "$build/content/data1/data/dic" --solution "$root/content/stages/stg$stage.moves" --start "$play" \
        >"$results/stage.txt"; then
        clear=$(awk '$1 == "#" && $2 == "clear" { print $3 }' "$results/stage.txt")
        echo "$((clear + 60)) end" >>"$results/stage.txt"
        echo "== velmora-stage (stage $stage, clear at frame $clear)"
        "$build/bin/velmora-harness" --script "$results/stage.txt" --stage $stage \
            --frame-stats "$results/velmora-stage.json" >/dev/null || status=1
    else
        echo "run-all.sh: stage $stage could not be keyed for the frame figures" >&2
        status=1
    fi
fi
# The tutorial and free mode on software OpenGL: peak memory with a device's textures. The screenshot at the
# end is what makes the harness draw on GL (through SDL's offscreen driver) instead of its null device.
if [ -x "$build/bin/velmora-harness" ] && [ -f "$build/bin/data0.dat" ]; then
    echo "== velmora-gl"
    { grep -v ' end$' "$(dirname "$0")/session-gl.txt"; echo "1399 shot $results/gl-end.png"; echo "1400 end"; } \
        >"$results/session-gl.txt"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/bin/velmora-harness" --script "$results/session-gl.txt" \
        --frame-stats "$results/velmora-gl.json" >/dev/null || status=1
fi
# Story mode on a fresh save: the prologue and chapter 1's opening scene read line by line (Z every fourth
# frame), then the first stage's start, to a second after its play screen.
if [ -x "$build/bin/velmora-harness" ] && [ -f "$build/bin/data0.dat" ]; then
    story_home="$results/story-home"
    title=97
    {
        echo "$((title + 10)) press space"
        echo "$((title + 20)) press z"
        f=$((title + 130))
        while [ $f -le $((title + 2000)) ]; do echo "$f press z"; f=$((f + 4)); done
    } >"$results/story-probe.txt"
    play=$(XDG_DATA_HOME="$story_home/probe" "$build/bin/velmora-harness" --script "$results/story-probe.txt" \
        --frames $((title + 2100)) | awk '$3 == "screen" && $4 == "Sequence::Game::Play" { print $2; exit }')
    if [ -n "$play" ]; then
        awk -v last="$play" '$1 < last' "$results/story-probe.txt" >"$results/story.txt"
        echo "$((play + 60)) end" >>"$results/story.txt"
        echo "== velmora-story (stage 1011 plays at frame $play)"
        XDG_DATA_HOME="$story_home/run" "$build/bin/velmora-harness" --script "$results/story.txt" \
            --frame-stats "$results/velmora-story.json" >/dev/null || status=1
    else
        echo "run-all.sh: story mode never reached its first stage" >&2
        status=1
    fi
fi
# The real game's start-up on a display: the time from its process's start to its first presented frame,
# under a virtual X server, seven starts (the median is the figure: one start varies by tens of ms with what
# else the machine runs).
if [ -x "$build/bin/velmora" ] && [ -f "$build/bin/data0.dat" ] && command -v xvfb-run >/dev/null; then
    echo "== velmora-start"
    for run in 1 2 3 4 5 6 7; do
        # The game runs until the time-out ends it (a SIGTERM is an orderly end).
        VZ_REPORT_FIRST_FRAME=1 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$results/home" XDG_DATA_HOME="$results/home" \
            timeout -s TERM 5 xvfb-run -a -s "-screen 0 800x600x24" "$build/bin/velmora" 2>&1 |
            sed -n 's/^Framework : first frame presented \([0-9]*\) ms.*/\1/p'
    done >"$results/start.txt"
    sort -n "$results/start.txt" | awk '{ v[NR] = $1 } END {
        if (NR == 0) exit 1
        printf "{\"benchmarks\": [{\"name\": \"first_frame_ms\", \"run_name\": \"first_frame_ms\", "
        printf "\"run_type\": \"iteration\", \"iterations\": %d, \"value\": %s, \"unit\": \"ms\"}]}\n", NR, v[int((NR + 1) / 2)]
    }' >"$results/velmora-start.json" || { echo "run-all.sh: the game showed no first frame" >&2; status=1; }
    cat "$results/start.txt"
fi
for program in "$build"/bench/*; do
    [ -x "$program" ] || continue
    name=$(basename "$program")
    echo "== $name"
    "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@" || status=1
done
echo
"$(dirname "$0")/table.py" "$results" || status=1
exit $status
