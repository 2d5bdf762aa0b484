#!/bin/sh
# The real game meets a fault it cannot go on from: data1.dat is missing, so the first word list is found
# nowhere. The run ends through the failure box, whose last line names the file and the archives it was looked
# for in; the exit status is 1; the progress is still written on the way out; a damaged save is kept aside.
# usage: fault-save-test.sh <velmora-harness> <data0.dat>
set -u
harness="$1"
data0="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir -p "$work/game" "$work/data/ヴェルモラ"
cp "$harness" "$work/game/velmora-harness"
ln -s "$(realpath "$data0")" "$work/game/data0.dat"
# A save cut short: kept aside before the one written on the way out replaces it.
printf 'PXML\024\000\000\000\001\000\000\000' >"$work/data/ヴェルモラ/savedata.dat"
printf '300 end\n' >"$work/keys.txt"

XDG_DATA_HOME="$work/data" "$work/game/velmora-harness" --script "$work/keys.txt" >"$work/out" 2>"$work/err"
code=$?
[ "$code" = 1 ] || fail "exit code $code, wanted 1"
grep -q '致命的な問題があり、継続できません' "$work/err" || fail "no run-failure box"
grep -q "^data/dic/[a-zA-Z0-9_]*\.csv : not found in $work/game/data1.dat (can't open archive), $work/game/data0.dat\$" \
    "$work/err" || fail "the box does not name the missing file and where it was looked for"
[ -f "$work/data/ヴェルモラ/savedata.dat" ] || fail "no save written on the way out"
head -c 4 "$work/data/ヴェルモラ/savedata.dat" | grep -q PXML || fail "the save written is not a save"
[ -f "$work/data/ヴェルモラ/savedata.dat.damaged" ] || fail "the damaged save was not kept aside"
grep -q 'you must destroy all files' "$work/err" && fail "a file was left open at the shutdown"

[ "$failures" = 0 ] && echo "fault checks passed" || cat "$work/err"
exit $((failures > 0))
