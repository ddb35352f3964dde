#!/bin/sh
# smoke.sh SKYTALLY OUTDIR — the desktop game in a real window on a private X server.
#
# Starts its own Xvfb on a free display, runs the game with the software renderer (exact
# colours), and checks: the window "Skytally v1.0" appears; its picture equals the headless
# runner's picture of the same state, before and while the stylus is down (so drawing, scaling
# and the mouse mapping are right); a second start hands over and exits 0 while the first keeps
# running; closing the window like a window manager's close button ends the game with status 0.
# Screenshots and logs stay in OUTDIR/smoke for a look after a failure.
set -u

game=${1:?usage: smoke.sh SKYTALLY OUTDIR}
out=${2:?usage: smoke.sh SKYTALLY OUTDIR}
work=$out/smoke
headless=$(dirname "$game")/skytally-headless
closer=${SKY_CLOSE_WINDOW:-$out/sky_close_window}
title="Skytally v1.0"
scale=2
# A point on the home menu's PLAY button; any point shows the pipeline, this one also shows a
# highlighted button once the menu exists.
pressX=150
pressY=130

xvfb_pid=""
game_pid=""

fail() {
    echo "desktop smoke: FAIL: $*" >&2
    for f in "$work"/game*.log; do
        [ -s "$f" ] && { echo "--- $f" >&2; tail -20 "$f" >&2; }
    done
    exit 1
}

cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

for tool in Xvfb xdotool import convert compare identify; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (make deps installs it)"
done
[ -x "$game" ] || fail "no game at $game"

rm -rf "$work"
mkdir -p "$work/save" "$work/run" "$work/ref"
chmod 700 "$work/run"

# True while process $1 runs (an ended child that was not waited for yet does not count).
running() {
    [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* ([^)]*) [ZX]' "/proc/$1/stat" 2>/dev/null
}

# Waits up to $2 tenths of a second for child $1 to end and puts its exit status in $status;
# false when it is still running then.
wait_end() {
    wait_for "$2" sh -c "! grep -q '^[0-9]* ([^)]*) [^ZX]' /proc/$1/stat 2>/dev/null" || return 1
    wait "$1"
    status=$?
    return 0
}

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
wait_for() {
    tries=$1
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# ---- the X server: Xvfb picks a free display itself and writes its number to fd 3
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 100 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start"
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
# The software renderer gives the exact colours; the lock and socket go to a private folder so
# a game running on this machine is not disturbed.
export SDL_RENDER_DRIVER=software
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="$work/run"

# ---- reference pictures from the headless runner (same game, same state)
have_refs=0
if [ -x "$headless" ]; then
    cat >"$work/ref/script.sky" <<EOF
save-dir $work/ref/save
start
frames 120
shot $work/ref/idle.png
down $pressX $pressY
frames 30
shot $work/ref/pressed.png
EOF
    if "$headless" "$work/ref/script.sky" >"$work/ref/log" 2>&1; then
        have_refs=1
    else
        fail "the headless runner could not make the reference pictures: $(cat "$work/ref/log")"
    fi
fi

# Screenshots of the window until one, scaled back to 240 x 320, equals reference $2 (the
# game needs a moment for its first frames). With no reference: until the picture has more than
# one colour.
window_shows() {
    name=$1
    ref=$2
    tries=50
    while [ "$tries" -gt 0 ]; do
        import -window "$win" "$work/$name.png" 2>/dev/null &&
            convert "$work/$name.png" -sample "$((100 / scale))%" "$work/$name-1x.png" 2>/dev/null || {
            sleep 0.2
            tries=$((tries - 1))
            continue
        }
        if [ "$have_refs" = 1 ]; then
            # The fuzz forgives the last bit of the 8-bit widening, where SDL rounds down and the
            # headless writer repeats the top bits; one RGB565 step (4 or 8) is still a difference.
            diff=$(compare -metric AE -fuzz 1% "$work/$name-1x.png" "$ref" null: 2>&1)
            [ "$diff" = 0 ] && return 0
        else
            colours=$(identify -format %k "$work/$name.png")
            [ "$colours" -gt 1 ] && return 0
        fi
        sleep 0.2
        tries=$((tries - 1))
    done
    echo "last difference from $ref: ${diff:-?} pixels" >&2
    return 1
}

# ---- the first start
"$game" --save-dir "$work/save" >"$work/game1.log" 2>&1 &
game_pid=$!
win=""
tries=150
while [ "$tries" -gt 0 ] && [ -z "$win" ]; do
    running "$game_pid" || fail "the game ended before its window appeared"
    win=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$win" ] || sleep 0.1
    tries=$((tries - 1))
done
[ -n "$win" ] || fail "no window titled '$title'"

geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "$((240 * scale))x$((320 * scale))" ] || fail "window is $geometry, not 240 x 320 at ${scale}x"

window_shows idle "$work/ref/idle.png" || fail "the window does not show the game's first picture"

# ---- the stylus: press in the middle of a screen pixel, look, release
xdotool mousemove --window "$win" $((pressX * scale + 1)) $((pressY * scale + 1)) mousedown 1 ||
    fail "xdotool could not press the mouse"
window_shows pressed "$work/ref/pressed.png" || fail "the pressed picture differs from the headless one"
xdotool mouseup 1

# ---- a second start hands over to the first and ends with 0
"$game" --save-dir "$work/save" >"$work/game2.log" 2>&1 &
second=$!
wait_end "$second" 100 || {
    kill "$second" 2>/dev/null
    fail "the second start did not end"
}
[ "$status" = 0 ] || fail "the second start ended with $status, not 0"
running "$game_pid" || fail "the first game ended when the second started"
[ "$(xdotool search --name "^$title\$" 2>/dev/null | wc -l)" = 1 ] || fail "more than one game window"

# ---- close it like a window manager's close button does (SIGTERM takes the same path)
if [ -x "$closer" ]; then
    "$closer" "$win" || fail "could not ask the window to close"
else
    kill -TERM "$game_pid"
fi
wait_end "$game_pid" 100 || fail "the game did not end after the close"
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status, not 0"

echo "desktop smoke: window, picture, stylus, second start and close all fine"
