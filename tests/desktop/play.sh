#!/bin/sh
# play.sh SKYTALLY HEADLESS XWIN OUTDIR — the whole desktop game under a private X server.
#
# A fresh start shows the home menu, and PLAY opens the tutorial, each picture equal to the
# headless runner's picture of the same state; after a key, every screenshot of the page shows
# the focus frame; a second start brings the covered window to the front and exits 0; on the
# board, F11 and Alt+Enter switch full screen without reaching the game, stray keys (modifiers,
# locks, function and navigation keys, a letter of no meaning there) leave the board as it is,
# and Escape goes home; the close button ends the game with status 0 and leaves the same
# game.dat as the headless run. Screenshots and logs stay in OUTDIR/play.
set -u
test_name="desktop play"
game=${1:?usage: play.sh SKYTALLY HEADLESS XWIN OUTDIR}
headless=${2:?usage: play.sh SKYTALLY HEADLESS XWIN OUTDIR}
xwin=${3:?usage: play.sh SKYTALLY HEADLESS XWIN OUTDIR}
out=${4:?usage: play.sh SKYTALLY HEADLESS XWIN OUTDIR}
work=$out/play
. "$(dirname "$0")/lib.sh"

# Tap points: the home menu's PLAY, the help pages' HOME.
play="150 130"
home="30 310"

# Window pixels of the focus frame's yellow in screenshot $1.
yellow() {
    convert "$1" -fuzz 4% -fill black +opaque "rgb(252,252,0)" -fill white -opaque "rgb(252,252,0)" \
        -format '%[fx:round(mean*w*h)]' info:
}

need_tools Xvfb xdotool import convert compare identify cmp
rm -rf "$work"
mkdir -p "$work/save" "$work/ref/save"
start_xvfb

# ---- the same states on the headless runner
reference_shots "$headless"

# ---- a fresh start: home menu, then PLAY opens the tutorial
start_game --save-dir "$work/save"
window_shows home "$work/ref/home.png" || fail "the home menu differs from the headless one"
tap $play
window_shows tutorial "$work/ref/tutorial.png" 200 || fail "PLAY did not open the tutorial as headless"

# ---- after a key, every picture of the page shows the yellow focus frame around it (Right keeps
# the focus on the page); a page shown without it even once in a while is a flicker
# Screenshot $work/$1.png; true when it shows the frame (its four corners are about 1,200 window
# pixels at the default scale; the page has no yellow of its own).
framed() {
    timeout 20 import -window "$win" "$work/$1.png" 2>/dev/null && [ "$(yellow "$work/$1.png")" -gt 600 ]
}
xdotool key Right
wait_for 100 framed framed-0 || fail "the key did not show the focus frame on the page"
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
    timeout 20 import -window "$win" "$work/framed-$i.png" || fail "no screenshot of the page"
    n=$(yellow "$work/framed-$i.png")
    [ "$n" -gt 600 ] 2>/dev/null || fail "screenshot $i of the page after a key shows no focus frame ($n yellow pixels)"
done

# ---- a second start brings the window forward from under another one
"$xwin" cover "$win" >"$work/cover" &
cover_pid=$!
extra_pids=$cover_pid
wait_for 50 grep -q '[0-9]' "$work/cover" || fail "could not cover the window"
cover=$(cat "$work/cover")
"$xwin" above "$cover" "$win" || fail "the cover is not over the game window"
"$game" --save-dir "$work/save" >"$work/game2.log" 2>&1 &
second=$!
wait_end "$second" 100 || fail "the second start did not end"
[ "$status" = 0 ] || fail "the second start ended with $status, not 0"
wait_for 50 "$xwin" above "$win" "$cover" || fail "the running game's window did not come forward"
running "$game_pid" || fail "the first game ended when the second started"
kill "$cover_pid"
extra_pids=""

# ---- to the board: HOME, then PLAY (the tutorial has been seen)
tap $home
window_shows home2 "$work/ref/home.png" || fail "HOME did not lead to the home menu"
tap $play
window_until board more "$work/home2.png" 1000 || fail "PLAY did not open the board"
sleep 0.5
import -window "$win" "$work/board.png" || fail "no screenshot of the board"

# ---- full screen on and off: the picture moves away and comes back, the game stays on the board
xdotool mousemove --window "$win" 20 20 key F11
window_until fullscreen more "$work/board.png" 150000 || fail "F11 did not switch to full screen"
xdotool key alt+Return
window_until windowed less "$work/board.png" 15000 || fail "Alt+Enter did not bring the board back in the window"
[ "$(window_size)" = "$((240 * scale))x$((320 * scale))" ] || fail "the window came back at $(window_size)"
window_shows still-board "" 10
[ "$(compare -metric AE -fuzz 1% "$work/still-board-1x.png" "$work/ref/home.png" null: 2>&1)" != 0 ] ||
    fail "a full-screen key reached the game (it left the board)"

# ---- stray keys do nothing on the board (the locks pressed twice, to leave them as they were);
# Escape, the hardware key, goes home
for k in Shift_L Shift_R Control_L Control_R Caps_Lock Caps_Lock Tab Num_Lock Num_Lock \
    Scroll_Lock Scroll_Lock F1 F5 F12 Insert Home End Pause Print Menu Super_L semicolon x; do
    xdotool key "$k" || fail "xdotool could not press $k"
done
sleep 1  # the game has long handled every key by then: it takes them at every 16 ms frame
window_shows stray-board "" 10
[ "$(compare -metric AE -fuzz 1% "$work/stray-board-1x.png" "$work/ref/home.png" null: 2>&1)" != 0 ] ||
    fail "a stray key on the board went home"
xdotool key Escape
window_shows key-home "$work/ref/home.png" || fail "Escape on the board did not go home"

# ---- the close button ends the game through the quit path, with the progress saved
"$xwin" close "$win" || fail "could not ask the window to close"
wait_end "$game_pid" 100 || fail "the game did not end after the close"
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status, not 0"
[ -f "$work/save/game.dat" ] || fail "no game.dat in the save folder"
cmp -s "$work/save/game.dat" "$work/ref/save/game.dat" ||
    fail "game.dat differs from the headless run's after the same steps"

echo "$test_name: menu, tutorial, hand-over, full screen, keys and close all as on the headless runner"
