#!/bin/sh
# Every committed stage is cleared by its committed solution on the game's word lists.
set -eu
VZSTAGE=$1
STAGES=$2
WORDLISTS=$3
count=0
for stage in "$STAGES"/stg*.txt; do
    moves="${stage%.txt}.moves"
    [ -f "$moves" ] || { echo "FAIL: $stage has no solution" >&2; exit 1; }
    "$VZSTAGE" verify "$stage" --dic "$WORDLISTS" --solution "$moves" > /dev/null ||
        { echo "FAIL: $stage" >&2; exit 1; }
    count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "FAIL: no stages in $STAGES" >&2; exit 1; }
echo "all $count stages cleared by their solutions"
