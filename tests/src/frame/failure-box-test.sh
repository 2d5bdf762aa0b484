#!/bin/bash
# The failure box on a virtual X display 1024 pixels wide. The game meets a fault it cannot go on from
# (data1.dat, in a data folder with long names, is cut to 4 bytes, so the first word list is found nowhere):
# its box names the file and the archives it was looked for in, and its lines are broken so that it fits the
# screen.
# A hang-up or termination signal while the box is up ends the run at once: exit status 1, the box gone, the
# save written as after any fault.
# usage: failure-box-test.sh <velmora> <data0.dat>
set -u
if [ "${1:-}" != "--inside" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$@"
fi
velmora="$2"
data0="$3"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/a-folder-whose-name-is-long-enough-to-matter/and-one-more-folder-with-a-long-name-in-it"
mkdir -p "$data"
ln -s "$(realpath "$data0")" "$data/data0.dat"
printf 'PXML' >"$data/data1.dat"
export VELMORA_DATA_DIR="$data"

# boxes: the failure boxes up now, one line each: its id and its width in pixels. (Read from the window tree:
# xdotool's search does not match this title in every locale.)
boxes() {
    xwininfo -root -tree 2>/dev/null |
        awk '/"致命的エラー"/ { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, size, "x"); print $1, size[1] } }'
}

for signal in TERM HUP; do
    export XDG_DATA_HOME="$work/$signal/data"
    export XDG_CONFIG_HOME="$work/$signal/config"
    "$velmora" 2>"$work/$signal.err" &
    pid=$!
    box=""
    for _ in $(seq 600); do
        box=$(boxes | head -1)
        [ -n "$box" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$box" ]; then
        fail "SIG$signal: no failure box was shown"
        cat "$work/$signal.err"
        kill "$pid" 2>/dev/null
        wait "$pid"
        continue
    fi
    grep -q "^Framework : the run ends after a fault : data/.* : not found in $data/data1.dat" \
        "$work/$signal.err" || fail "SIG$signal: the fault does not name the missing file and its folder"
    width=${box#* }
    [ -n "$width" ] && [ "$width" -le 1024 ] || fail "SIG$signal: the box is $width pixels wide, wider than the screen"

    kill -"$signal" "$pid"
    code=""
    for _ in $(seq 50); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            code=$?
            break
        fi
        sleep 0.1
    done
    if [ -z "$code" ]; then
        fail "SIG$signal: the game still runs 5 s after the signal, its box up"
        kill -KILL "$pid"
        wait "$pid"
    fi
    [ -z "$code" ] || [ "$code" = 1 ] || fail "SIG$signal: exit status $code, wanted 1"
    sleep 0.5
    [ -z "$(boxes)" ] || fail "SIG$signal: the box is still up after the game ended"
    [ -f "$XDG_DATA_HOME/ヴェルモラ/savedata.dat" ] || fail "SIG$signal: no save written"
done

[ "$failures" = 0 ] && echo "failure box checks passed"
exit $((failures > 0))
