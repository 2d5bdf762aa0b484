#!/bin/sh
# velmora-harness --screen-check: one line per screen change with the resident memory, the heaps walked each
# time; a log that cannot be written is bad use.
set -eu
HARNESS=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/home"
fail() { echo "FAIL: $*" >&2; exit 1; }

: > "$work/none.txt"
"$HARNESS" --script "$work/none.txt" --frames 200 --screen-check "$work/screens.txt" > "$work/trace.txt" ||
    fail "the run"
# Every screen line of the trace, and nothing else, with a plausible resident size.
grep '^F [0-9]* screen ' "$work/trace.txt" | awk '{ print $2, $4 }' > "$work/traced.txt"
awk '{ print $1, $2 }' "$work/screens.txt" | cmp -s - "$work/traced.txt" ||
    fail "the log does not follow the trace: $(cat "$work/screens.txt")"
[ "$(wc -l < "$work/screens.txt")" -ge 2 ] || fail "fewer than two screens in 200 frames"
awk '$3 < 1024 || $3 > 4194304 { exit 1 }' "$work/screens.txt" || fail "resident sizes: $(cat "$work/screens.txt")"

if "$HARNESS" --script "$work/none.txt" --frames 1 --screen-check "$work/missing/log.txt" > /dev/null 2> "$work/err.txt"; then
    fail "a log in a missing folder was accepted"
fi
[ "$(wc -l < "$work/err.txt")" -eq 1 ] && grep -q -- "--screen-check" "$work/err.txt" || fail "$(cat "$work/err.txt")"
echo "screen changes logged with resident memory"
