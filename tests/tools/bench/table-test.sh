#!/bin/sh
# The bench table: figures in their labels' units, the ratio pointing the right way for times and rates,
# figures without a peer or without a run, and the tool's own errors.
set -u
table=$1
fixtures=$2
failures=0
expect() { # expect <description> <pattern> <text>
    printf '%s\n' "$3" | grep -Eq -- "$2" || { echo "FAIL: $1"; printf '%s\n' "$3"; failures=$((failures + 1)); }
}
out=$("$table" "$fixtures" "$fixtures/figures.txt") || { echo "FAIL: table exited $?"; exit 1; }
expect "a time in ms, 4x faster than its peer" '^Parse \(ms\) +2 +8 +4\.00x$' "$out"
expect "a rate in MB/s, half its peer" '^Decode \(MB/s\) +300 +600 +0\.50x$' "$out"
expect "a counter without a peer" '^Mix share +0\.0125 +-' "$out"
expect "a figure that did not run" '^Missing \(µs\) +not run' "$out"
expect "a figure over its target" '^Frame max \(ms\) +12\.5 +- +<= 8 MISSED$' "$out"
expect "a figure at its target meets it" '^Resident \(MB\) +100 +- +<= 100 met$' "$out"

"$table" --help >/dev/null || { echo "FAIL: --help"; failures=$((failures + 1)); }
err=$("$table" /no/such/folder 2>&1) && { echo "FAIL: a missing folder was accepted"; failures=$((failures + 1)); }
expect "one-line message for a missing folder" '^table.py: /no/such/folder: no such folder$' "$err"
broken=$(mktemp -d)
echo "not json" > "$broken/x.json"
err=$("$table" "$broken" "$fixtures/figures.txt" 2>&1) && { echo "FAIL: a broken result was accepted"; failures=$((failures + 1)); }
expect "one-line message for a broken result" '^table.py: x.json: not a benchmark result' "$err"
printf 'Frame (ms) | a:frame_max$ | - | value | below 8\n' >"$broken/figures.txt"
rm "$broken/x.json"
err=$("$table" "$broken" "$broken/figures.txt" 2>&1) && { echo "FAIL: a malformed target was accepted"; failures=$((failures + 1)); }
expect "one-line message for a malformed target" "^table.py: .*figures.txt:1: a target is '<= N' or '>= N'" "$err"
rm -rf "$broken"
[ "$failures" = 0 ] && echo "bench table checks passed"
exit $((failures > 0))
