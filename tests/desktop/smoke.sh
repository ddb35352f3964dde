#!/bin/sh
# smoke.sh SKYTALLY OUTDIR — the desktop game in a real window on a private X server.
#
# Runs the game with the software renderer (exact colours) on its own Xvfb and checks: the
# window "Skytally v1.0" appears at 2x; its picture equals the headless runner's picture of the
# same state, before and while the stylus is down (so drawing, scaling and the mouse mapping
# are right); a second start hands over and exits 0 while the first keeps running; closing the
# window like a window manager's close button ends the game with status 0; a --save-dir that
# cannot be made still plays, and says once on stderr where saves were meant to go and why they
# cannot be written. Screenshots and logs stay in OUTDIR/smoke for a look after a failure.
set -u
test_name="desktop smoke"
game=${1:?usage: smoke.sh SKYTALLY OUTDIR}
out=${2:?usage: smoke.sh SKYTALLY OUTDIR}
work=$out/smoke
headless=$(dirname "$game")/skytally-headless
xwin=${SKY_XWIN:-$out/sky_xwin}
. "$(dirname "$0")/lib.sh"

# A point on the home menu's PLAY button; any point shows the pipeline, this one also shows a
# highlighted button.
pressX=150
pressY=130

need_tools Xvfb xdotool import convert compare identify
[ -x "$game" ] || fail "no game at $game"
rm -rf "$work"
mkdir -p "$work/save" "$work/ref/save"
start_xvfb

# ---- reference pictures from the headless runner (same game, same state)
idle_ref=""
pressed_ref=""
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
    "$headless" "$work/ref/script.sky" >"$work/ref/log" 2>&1 ||
        fail "the headless runner could not make the reference pictures: $(cat "$work/ref/log")"
    idle_ref=$work/ref/idle.png
    pressed_ref=$work/ref/pressed.png
fi

# ---- the first start
start_game --save-dir "$work/save"
[ "$(window_size)" = "$((240 * scale))x$((320 * scale))" ] ||
    fail "the window is $(window_size), not 240 x 320 at ${scale}x"
window_shows idle "$idle_ref" || fail "the window does not show the game's first picture"

# ---- the stylus: press in the middle of a screen pixel, look, release
xdotool mousemove --window "$win" $((pressX * scale + 1)) $((pressY * scale + 1)) mousedown 1 ||
    fail "xdotool could not press the mouse"
window_shows pressed "$pressed_ref" || fail "the pressed picture differs from the headless one"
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
if [ -x "$xwin" ]; then
    "$xwin" close "$win" || fail "could not ask the window to close"
else
    kill -TERM "$game_pid"
fi
wait_end "$game_pid" 100 || fail "the game did not end after the close"
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status, not 0"

# ---- a --save-dir through a regular file: the game plays and says so once, with where and why
: >"$work/afile"
start_game --save-dir "$work/afile/saves"
window_shows unusable "" || fail "with an unusable --save-dir the window shows nothing"
tap "$pressX" "$pressY"
sleep 1
if [ -x "$xwin" ]; then
    "$xwin" close "$win" || fail "could not ask the window to close"
else
    kill -TERM "$game_pid"
fi
wait_end "$game_pid" 100 || fail "the game with an unusable --save-dir did not end after the close"
game_pid=""
[ "$status" = 0 ] || fail "the game with an unusable --save-dir ended with status $status, not 0"
[ "$(grep -c 'skytally: Progress cannot be saved' "$work/game1.log")" = 1 ] &&
    grep -q "$work/afile/saves/game.dat cannot be created (Not a directory)" "$work/game1.log" ||
    fail "the unusable --save-dir was not said once with where and why: $(cat "$work/game1.log")"

echo "$test_name: window, picture, stylus, second start, close and an unusable save folder all fine"
