#!/bin/bash
# Replays recorded whole-game runs and holds each trace (screens, sounds and the game state of every frame) to
# the one recorded when the run was made. The runs play on frozen archives: data1 is packed here from the word
# lists, stages and texts kept in frozen-data1.tar.xz, so that new content does not count as a change of the
# game; data0 (pictures and sounds) is the build's.
# usage: replay-test.sh <velmora-harness> <vzarc> <data0.dat> [--all] [--record] [NAME...]
#   Without --all only the runs marked "fast" in runs.tsv play; NAMEs pick runs by name. --record writes the
#   traces instead of checking them (only when a change of what the player sees or hears is meant).
set -u
here=$(cd "$(dirname "$0")" && pwd)
harness="$1"
vzarc="$2"
data0="$3"
shift 3
all=0
record=0
names=()
for arg in "$@"; do
    case "$arg" in
    --all) all=1 ;;
    --record) record=1 ;;
    *) names+=("$arg") ;;
    esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree" "$work/data"
tar -xJf "$here/frozen-data1.tar.xz" -C "$work/tree" || { echo "FAIL: cannot unpack the frozen data"; exit 1; }
"$vzarc" pack "$work/data/data1.dat" "$work/tree" >/dev/null || { echo "FAIL: cannot pack the frozen data"; exit 1; }
ln -s "$(realpath "$data0")" "$work/data/data0.dat"

# What may differ between two runs of the same game: the screens' class names (only the last part counts).
normalise() {
    sed -E 's/^(F [0-9]+ screen )([A-Za-z_]+::)*/\1/'
}

failures=0
played=0
while IFS=$'\t' read -r name group home args; do
    [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
    if [ ${#names[@]} -gt 0 ]; then
        [[ " ${names[*]} " == *" $name "* ]] || continue
    elif [ "$all" = 0 ] && [ "$group" != fast ]; then
        continue
    fi
    played=$((played + 1))
    # shellcheck disable=SC2086 # the arguments are words of the table
    VELMORA_DATA_DIR="$work/data" XDG_DATA_HOME="$work/home-$home" \
        "$harness" --script "$here/scripts/$name.keys" --trace-game $args >"$work/$name.trace" 2>"$work/$name.err"
    status=$?
    if [ "$status" != 0 ]; then
        echo "FAIL: $name: the harness ended with $status: $(tail -3 "$work/$name.err")"
        failures=$((failures + 1))
        continue
    fi
    if [ "$record" = 1 ]; then
        xz -9 -c "$work/$name.trace" >"$here/traces/$name.trace.xz"
        continue
    fi
    if [ ! -f "$here/traces/$name.trace.xz" ]; then
        echo "FAIL: $name: no recorded trace"
        failures=$((failures + 1))
        continue
    fi
    if ! cmp -s <(xz -dc "$here/traces/$name.trace.xz" | normalise) <(normalise <"$work/$name.trace"); then
        echo "FAIL: $name: the trace differs from the recorded one (recorded <, now >):"
        diff <(xz -dc "$here/traces/$name.trace.xz" | normalise) <(normalise <"$work/$name.trace") | head -12
        failures=$((failures + 1))
    fi
done <"$here/runs.tsv"

[ "$played" -gt 0 ] || { echo "FAIL: no run matched"; exit 1; }
[ "$failures" = 0 ] || { echo "$failures of $played runs differ"; exit 1; }
echo "$played runs $([ "$record" = 1 ] && echo recorded || echo "replayed as recorded")"
