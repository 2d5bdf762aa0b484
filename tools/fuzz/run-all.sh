#!/bin/sh
# Runs every fuzz target of a fuzz build (BUILD/fuzz/*) for SECONDS each, on its seed corpus.
# A target NAME finds its seeds in tests/*/corpus/NAME; new inputs go to BUILD/corpus/NAME, findings to
# BUILD/findings/NAME. FUZZ_TARGETS="a b" limits the run to those.
# Usage: tools/fuzz/run-all.sh BUILD SECONDS
set -eu
if [ $# -lt 2 ] || [ "$1" = "--help" ]; then
    echo "usage: $0 BUILD SECONDS   runs every program in BUILD/fuzz for SECONDS each"
    [ $# -ge 1 ] && [ "$1" = "--help" ] && exit 0 || exit 2
fi
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
status=0
for program in "$build"/fuzz/*; do
    [ -x "$program" ] || continue
    name=$(basename "$program")
    if [ -n "${FUZZ_TARGETS:-}" ]; then
        case " $FUZZ_TARGETS " in *" $name "*) ;; *) continue ;; esac
    fi
    seeds=""
    for dir in "$root"/tests/*/corpus/"$name"; do
        [ -d "$dir" ] && seeds=$dir
    done
    mkdir -p "$build/corpus/$name" "$build/findings/$name"
    echo "== $name (${seconds}s, seeds: ${seeds:-none})"
    "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/findings/$name/" \
        "$build/corpus/$name" ${seeds:+"$seeds"} || status=1
done
exit $status
