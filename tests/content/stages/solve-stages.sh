#!/bin/sh
# The solver finds its own way through every committed stage, and the way it prints clears the stage.
set -eu
VZSTAGE=$1
STAGES=$2
WORDLISTS=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for stage in "$STAGES"/stg*.txt; do
    "$VZSTAGE" solve "$stage" --dic "$WORDLISTS" --limit 120 > "$WORK/solution" ||
        { echo "FAIL: no solution for $stage" >&2; exit 1; }
    "$VZSTAGE" verify "$stage" --dic "$WORDLISTS" --solution "$WORK/solution" > /dev/null ||
        { echo "FAIL: the solver's solution of $stage does not clear it" >&2; exit 1; }
    echo "$(basename "$stage"): $(head -1 "$WORK/solution")"
done
