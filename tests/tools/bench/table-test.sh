#!/bin/sh
# The bench table: figures in their labels' units, the ratio always ours divided by the peer's (as targets in
# x are), figures without a peer, without a run or unreported, and the tool's own errors.
set -u
table=$1
fixtures=$2
failures=0
expect() { # expect <description> <pattern> <text>
    printf '%s\n' "$3" | grep -Eq -- "$2" || { echo "FAIL: $1"; printf '%s\n' "$3"; failures=$((failures + 1)); }
}
out=$("$table" "$fixtures" "$fixtures/figures.txt") || { echo "FAIL: table exited $?"; exit 1; }
expect "a time in ms, a quarter of its peer's" '^Parse \(ms\) +2 +8 +0\.25x$' "$out"
expect "a rate in MB/s, half its peer" '^Decode \(MB/s\) +300 +600 +0\.50x$' "$out"
expect "a counter without a peer" '^Mix share +0\.0125 +-' "$out"
expect "a figure that did not run" '^Missing \(µs\) +not run' "$out"
expect "a figure over its target" '^Frame max \(ms\) +12\.5 +- +<= 8 MISSED$' "$out"
expect "a figure at its target meets it" '^Resident \(MB\) +100 +- +<= 100 met$' "$out"
expect "a rate at half its peer misses a target of 1.2 times it" '^Decode vs peer \(MB/s\) +300 +600 +0\.50x +>= 1\.2x MISSED$' "$out"
expect "a peak 1.2 times its peer's meets a bound of 1.3 times it" '^Peak vs peer \(MB\) +120 +100 +1\.20x +<= 1\.3x met$' "$out"
expect "a peer's figure of 0 is no figure" '^Peak, zero peer \(MB\) +120 +- +<= 1\.3x no peer$' "$out"
expect "a figure the program did not report" '^Peak, unreported \(MB\) +-$' "$out"
expect "a peer that did not report the figure" '^Peak vs unreported \(MB\) +120 +- +<= 1\.3x no peer$' "$out"
expect "a target against a peer that did not run" '^Peak, no peer \(MB\) +120 +- +<= 1\.3x no peer$' "$out"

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
