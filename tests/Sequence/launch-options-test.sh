#!/bin/sh
# velmora's command line: help and version on standard output with status 0, an unknown option in one line on
# standard error with status 2, and an archive search that names where it looked.
set -u
game=$1
fail() { echo "launch-options: $*" >&2; exit 1; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

"$game" --help > "$work/out" 2> "$work/err" || fail "--help exits $?"
grep -q -- '--fullscreen' "$work/out" || fail "--help does not list --fullscreen"
[ -s "$work/err" ] && fail "--help writes to standard error"

"$game" --version > "$work/out" || fail "--version exits $?"
grep -Eq '^velmora [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "--version prints '$(cat "$work/out")'"

"$game" --bogus > "$work/out" 2> "$work/err"; status=$?
[ $status -eq 2 ] || fail "an unknown option exits $status, not 2"
[ "$(wc -l < "$work/err")" -eq 1 ] || fail "an unknown option writes $(wc -l < "$work/err") lines"
grep -q "unknown option '--bogus'" "$work/err" || fail "the unknown option is not named: $(cat "$work/err")"

# A copy of the program with no archives anywhere it looks.
cp "$game" "$work/velmora"
VELMORA_DATA_DIR="$work/nothing" SDL_VIDEODRIVER=offscreen "$work/velmora" > "$work/out" 2> "$work/err"; status=$?
[ $status -eq 1 ] || fail "without archives it exits $status, not 1"
grep -q "data1.dat not found; looked in $work/nothing, $work, " "$work/err" || fail "the search is not named: $(cat "$work/err")"
echo "launch-options: ok"
