#!/bin/bash
# The game's window on a virtual X display: 800 x 600, titled ヴェルモラ; Alt+Enter goes to full screen (the
# whole 1024 x 768 screen) and back; a termination request ends the game in order with exit code 0.
# usage: window-test.sh <velmora>
set -u
if [ "${1:-}" != "--inside" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$@"
fi
velmora="$2"
# Full screen is the window manager's business, as on a player's desktop.
openbox >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null' EXIT
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

"$velmora" 2>"${TMPDIR:-/tmp}/velmora-window-test.err" &
pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --class '^velmora$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no velmora window"; kill "$pid"; exit 1; }

# size <width>x<height>: waits up to 3 s for the window to take that size.
size() {
    local got=""
    for _ in $(seq 30); do
        got=$(xdotool getwindowgeometry --shell "$window" | awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w "x" h}')
        [ "$got" = "$1" ] && return 0
        sleep 0.1
    done
    fail "window is $got, wanted $1"
}

[ "$(xdotool getwindowname "$window")" = "ヴェルモラ" ] || fail "title is $(xdotool getwindowname "$window")"
size 800x600
xdotool windowfocus --sync "$window"
xdotool key alt+Return
size 1024x768
xdotool key alt+Return
size 800x600
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code"
[ "$failures" = 0 ] && echo "window checks passed"
exit $((failures > 0))
