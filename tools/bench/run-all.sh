#!/bin/sh
# Runs every benchmark program of a build (BUILD/bench/*) one after the other.
# Usage: tools/bench/run-all.sh BUILD [extra Google Benchmark options]
set -eu
if [ $# -lt 1 ] || [ "$1" = "--help" ]; then
    echo "usage: $0 BUILD [benchmark options]   runs every program in BUILD/bench"
    [ $# -ge 1 ] && exit 0 || exit 2
fi
build=$1
shift
status=0
for program in "$build"/bench/*; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    "$program" "$@" || status=1
done
exit $status
