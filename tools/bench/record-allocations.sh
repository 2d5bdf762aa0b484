#!/bin/sh
# Records the allocations of the menus session (session.txt) from a built game, in the compact form the
# allocator benchmark replays, gzip-compressed. `make bench` replays the recording kept in the repository,
# so that its figures compare builds rather than recordings: the game's threads make each run's order of
# allocations a little different, and with it the allocators' peaks.
# Usage: tools/bench/record-allocations.sh BUILD [OUT]   (OUT defaults to tools/bench/allocations-menus.bin.gz)
set -eu
here=$(dirname "$0")
usage="usage: $0 BUILD [OUT]   records the menus session's allocations of BUILD/bin/velmora-harness into OUT"
if [ $# -ge 1 ] && [ "$1" = "--help" ]; then
    echo "$usage"
    exit 0
fi
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "$usage" >&2; exit 2; }
build=$1
out=${2:-$here/allocations-menus.bin.gz}
[ -x "$build/bin/velmora-harness" ] && [ -f "$build/bin/data0.dat" ] ||
    { echo "record-allocations.sh: $build/bin: no velmora-harness with its archives" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
VZ_ALLOCATION_LOG="$work/log.bin" "$build/bin/velmora-harness" --script "$here/session.txt" >/dev/null ||
    { echo "record-allocations.sh: the session failed" >&2; exit 1; }
"$here/compact-allocations.py" "$work/log.bin" "$work/compact.bin"
gzip -9n <"$work/compact.bin" >"$out"
echo "$out: $(($(wc -c <"$work/compact.bin") / 16)) records"
