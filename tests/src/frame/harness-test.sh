#!/bin/bash
# The scripted harness end to end: options, key scripts, trace lines, failure exit, determinism.
# usage: harness-test.sh <harness on the test game> <velmora-harness>
set -u
game="$1"
velmora="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect <name> <wanted exit> <wanted stdout> -- command...
expect() {
    local name="$1" code="$2" out="$3"
    shift 4
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" = "$code" ] || fail "$name: exit $got, wanted $code; stderr: $(cat "$work/err")"
    [ "$(cat "$work/out")" = "$out" ] || fail "$name: stdout was [$(cat "$work/out")], wanted [$out]"
}

script() { printf "$1" >"$work/$2"; }

# Options and bad input: a one-line message and exit 2.
"$game" --help | grep -q '^usage: velmora-harness --script FILE' || fail "--help"
script '2 press z\n' ok.txt
script '2 press zz\n' bad.txt
script '2 press z\n5 shot nowhere/at/all.png\n9 end\n' shot-nowhere.txt
mkdir -p "$work/folder.txt"
for args in "" "--script" "--frames 3" "--script $work/none.txt" "--script $work/bad.txt" \
    "--script $work/folder.txt" "--script $work/ok.txt" "--script $work/shot-nowhere.txt" \
    "--script $work/ok.txt --frames x" "--script $work/ok.txt --frames -1" "--script $work/ok.txt --time 1.5" \
    "--script $work/ok.txt --bogus" "--script $work/ok.txt --frame-stats"; do
    # shellcheck disable=SC2086
    "$game" $args >"$work/out" 2>"$work/err"
    got=$?
    [ "$got" = 2 ] || fail "[$args]: exit $got, wanted 2"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "[$args]: stderr is not one line: $(cat "$work/err")"
done
grep -q "bad.txt: line 1: unknown key 'zz'" <(printf '%s' "$("$game" --script "$work/bad.txt" 2>&1)") ||
    fail "bad script message"

# Keys before their frame's input update, an end seen in its own frame.
script '2 press z\n5 down z\n7 up z\n8 end\n9 press z\n' keys.txt
expect "keys" 0 "$(printf 'F 0 time 0\nF 2 key z\nF 5 key z\nF 8 end')" -- "$game" --script "$work/keys.txt"
expect "--frames" 0 "$(printf 'F 0 time 0\nF 2 key z\nF 4 end')" -- "$game" --script "$work/keys.txt" --frames 4
expect "--time" 0 "$(printf 'F 0 time 1234567\nF 1 end')" -- "$game" --script "$work/ok.txt" --frames 1 --time 1234567
# The game's own end request ends the run as well, before the script's end.
script '3 press escape\n9 end\n' escape.txt
expect "escape" 0 "$(printf 'F 0 time 0\nF 3 end')" -- "$game" --script "$work/escape.txt"

# Pad buttons through SDL's virtual pad, frame-exact like keys.
script '2 press pad:a\n4 down pad:a\n6 up pad:a\n7 press pad:x\n8 press escape\n12 end\n' pad.txt
expect "pad" 0 "$(printf 'F 0 time 0\nF 2 key z\nF 4 key z\nF 8 end')" -- "$game" --script "$work/pad.txt"

# A failed assertion in a frame: the run-failure text on stderr, exit 1, nothing after that frame.
script '1 press z\n3 press x\n4 press z\n' crash.txt
expect "failure" 1 "$(printf 'F 0 time 0\nF 1 key z')" -- "$game" --script "$work/crash.txt" --frames 10
grep -q '致命的な問題があり、継続できません。申し訳ありませんが終了いたします' "$work/err" || fail "failure box text"
grep -q 'the harness game was told to fail' "$work/err" || fail "assertion text"

# Frame for frame identical, 16 ms apart on the virtual clock.
"$game" --script "$work/keys.txt" --trace-game >"$work/a" 2>&1 || fail "trace-game run"
"$game" --script "$work/keys.txt" --trace-game >"$work/b" 2>&1
cmp -s "$work/a" "$work/b" || fail "two runs differ"
grep -q '^F 3 game interval=16$' "$work/a" || fail "16 ms frames: $(head -5 "$work/a")"
[ "$(grep -c ' game ' "$work/a")" = 9 ] || fail "one game line per frame"

# Frame statistics: one CPU time per frame interval, quantiles in order, the peak memory of a real process;
# the main thread's worst frame by wall clock is the one that waited (frame 6), and its wait is no CPU time.
script '2 press z
6 press w
8 end
' stats-keys.txt
"$game" --script "$work/stats-keys.txt" --frame-stats "$work/stats.json" >/dev/null || fail "frame-stats run"
python3 - "$work/stats.json" <<'CHECK' || fail "frame statistics: $(cat "$work/stats.json")"
import json, sys
stats = json.load(open(sys.argv[1]))
runs = {run["name"]: run for run in stats["benchmarks"]}
value = lambda name: runs[name]["value"]
assert runs["frame_cpu_median"]["iterations"] == 8, runs  # frames 0..8 give 8 intervals
assert runs["frame_main_wall_max"]["iterations"] == 8, runs  # frames 0..7 shown; 8 is the closing one
assert runs["frame_closing_main_wall"]["value"] >= 0 and "frame_closing_main_cpu" in runs, runs
assert 0 <= value("frame_cpu_median") <= value("frame_cpu_p99") <= value("frame_cpu_max")
assert value("frame_main_wall_max") >= 30 and value("frame_main_wall_max_at") == 6, runs
assert value("frame_main_cpu_max") < 25, runs
assert 0 < value("first_frame_end_ms") < 60000, runs
assert 1 < value("peak_rss_mb") < 4096
# Every frame over budget is listed by number, the blocked one with its wall time.
slow = {frame["frame"]: frame for frame in stats["frames_over_budget"]}
assert 6 in slow and slow[6]["main_wall_ms"] >= 30 and slow[6]["main_cpu_ms"] < 25, slow
assert all(frame["main_cpu_ms"] > 8 or frame["main_wall_ms"] > 8 for frame in slow.values()), slow
CHECK
"$game" --script "$work/keys.txt" --frame-stats /no/such/folder/stats.json >/dev/null 2>"$work/err"
[ $? = 2 ] && grep -q "cannot write the frame statistics" "$work/err" || fail "unwritable frame statistics"

# The game's own harness runs its hooks and ends in order.
"$velmora" --help | grep -q '^usage' || fail "velmora-harness --help"
expect "velmora-harness" 0 "F 0 screen Sequence::Loading" -- "$velmora" --script "$work/ok.txt" --frames 30

[ "$failures" = 0 ] && echo "all harness checks passed"
exit $((failures > 0))
