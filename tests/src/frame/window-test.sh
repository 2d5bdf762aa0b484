#!/bin/bash
# The game's window on a virtual X display, driven by instant key taps as xdotool sends them: 800 x 600, titled
# ヴェルモラ; Space opens the title menu, Up reaches its last item, Alt+Enter goes to full screen (the whole
# 1024 x 768 screen) and back while the game runs on, and Return then ends it with exit code 0. The window size
# and full-screen choice are kept in the settings file, resizable, F11 as Alt+Enter. A hang-up or
# termination signal, or the window destroyed or its connection cut by another client, ends a run in order,
# save written, exit code 0. Without a display the game says so in one line and exits with 1.
# usage: window-test.sh <velmora>
set -u
if [ "${1:-}" != "--inside" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$@"
fi
velmora="$2"
# Full screen is the window manager's business, as on a player's desktop.
openbox >/dev/null 2>&1 &
manager=$!
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'kill "$manager" 2>/dev/null; rm -rf "$work"' EXIT
# The save and the settings go to folders of the test's own.
export XDG_DATA_HOME="$work/data"
export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/ヴェルモラ/settings.ini"

# start <seconds> [option]: runs the game, waits for its window, focuses it and gives it that long to load.
start() {
    "$velmora" ${2:-} 2>"$work/velmora.err" &
    pid=$!
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --class '^velmora$' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "FAIL: no velmora window"; kill "$pid"; exit 1; }
    xdotool windowfocus --sync "$window"
    # The title takes keys once the dictionaries are read (a few seconds on a busy machine).
    sleep "$1"
}

# ends <seconds>: waits that long for the game to end; its exit code is in $code, empty if it still runs.
ends() {
    code=""
    for _ in $(seq $(($1 * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            code=$?
            return
        fi
        sleep 0.1
    done
}

# One tap at a time, frames apart even on a busy machine: each is a press and a release within a millisecond.
tap() {
    xdotool key "$1"
    sleep 1
}

start 10

# size <width>x<height>: waits up to 10 s for the window to take that size (a loaded machine is slow to redraw).
size() {
    local got=""
    for _ in $(seq 100); do
        got=$(xdotool getwindowgeometry --shell "$window" | awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w "x" h}')
        [ "$got" = "$1" ] && return 0
        sleep 0.1
    done
    fail "window is $got, wanted $1"
}

[ "$(xdotool getwindowname "$window")" = "ヴェルモラ" ] || fail "title is $(xdotool getwindowname "$window")"
size 800x600
tap space
tap Up
# Return of the chord must not choose the item under the cursor (which ends the game).
tap alt+Return
size 1024x768
kill -0 "$pid" 2>/dev/null || fail "Alt+Enter ended the game"
tap alt+Return
size 800x600
tap Return
ends 5
[ "$code" = 0 ] || fail "Space, Up, Return: exit code '$code' (empty: still running)"
[ -f "$XDG_DATA_HOME/ヴェルモラ/savedata.dat" ] || fail "no save written at the end"
[ -e "$settings" ] && fail "settings written though the window ended as it began: $(cat "$settings")"

# The size from the settings; the player resizes the window (the picture follows, letterboxed), F11 goes to
# full screen and back, and the new size is kept for the next start.
mkdir -p "$(dirname "$settings")"
printf '[window]\nwidth = 640\nheight = 400\n[sound]\nmusic_volume = 30\n' >"$settings"
start 10
size 640x400
xdotool windowsize "$window" 900 500
size 900x500
tap F11
size 1024x768
tap F11
size 900x500
tap space
tap Up
tap Return
ends 5
[ "$code" = 0 ] || fail "resized run: exit code '$code'"
grep -q '^width = 900$' "$settings" && grep -q '^height = 500$' "$settings" &&
    grep -q '^fullscreen = false$' "$settings" && grep -q '^music_volume = 30$' "$settings" ||
    fail "settings after resizing: $(cat "$settings")"

# The command line wins over the file.
sed -i 's/^fullscreen = false$/fullscreen = true/' "$settings"
start 1 --windowed
size 900x500
kill -TERM "$pid"
ends 5

# A damaged file: one line says so, the game starts as it would without one.
printf '[window]\nwidth = huge\n' >"$settings"
start 1
size 800x600
kill -TERM "$pid"
ends 5
[ "$(grep -c 'Settings : ignored' "$work/velmora.err")" = 1 ] ||
    fail "damaged settings: wanted one debug line, got: $(cat "$work/velmora.err")"
rm -f "$settings"

for signal in HUP TERM INT; do
    rm -rf "$XDG_DATA_HOME"
    start 1
    kill -"$signal" "$pid"
    ends 5
    [ "$code" = 0 ] || fail "SIG$signal: exit code '$code'"
    [ -f "$XDG_DATA_HOME/ヴェルモラ/savedata.dat" ] || fail "SIG$signal: no save written"
done

# Another client destroys the window, or cuts the game's connection to the display.
for how in windowclose windowkill; do
    rm -rf "$XDG_DATA_HOME"
    start 1
    xdotool "$how" "$window"
    ends 5
    [ "$code" = 0 ] || fail "$how: exit code '$code'"
    [ -f "$XDG_DATA_HOME/ヴェルモラ/savedata.dat" ] || fail "$how: no save written"
done

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$velmora" 2>"$work/nodisplay.err"
code=$?
[ "$code" = 1 ] || fail "without a display: exit code $code"
lines=$(wc -l <"$work/nodisplay.err")
[ "$lines" = 1 ] && grep -q DISPLAY "$work/nodisplay.err" ||
    fail "without a display: wanted one line naming DISPLAY, got: $(cat "$work/nodisplay.err")"

[ "$failures" = 0 ] && echo "window checks passed"
exit $((failures > 0))
