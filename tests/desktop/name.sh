#!/bin/sh
# name.sh SKYTALLY XWIN OUTDIR — a record name typed on the real keyboard, under a private X server.
#
# Completes level 1 with the mouse (SOLVE, then the top tile given its own height again), then
# types the name with xdotool: letters in both cases, a digit and an equals sign (no meaning on
# this screen: nothing; Space would tap the focused key), a ninth letter (refused), Backspace, and
# Enter for OK. Enter must store the name and move on to level 2 as OK does; the close button then
# ends the game, and game.dat holds the record under the typed name. A second game on a fresh
# folder is closed on the new-record screen with a name half typed: game.dat holds the record
# under that name and level 2 reached all the same. Screenshots and logs stay in OUTDIR/name.
set -u
test_name="desktop name"
game=${1:?usage: name.sh SKYTALLY XWIN OUTDIR}
xwin=${2:?usage: name.sh SKYTALLY XWIN OUTDIR}
out=${3:?usage: name.sh SKYTALLY XWIN OUTDIR}
work=$out/name
. "$(dirname "$0")/lib.sh"

need_tools Xvfb xdotool import convert compare identify
rm -rf "$work"
mkdir -p "$work/save"
start_xvfb

# A fresh game on save folder $1, from the home menu to level 1 completed by the mouse: the
# new-record screen, its picture in $work/record.png, the window focused for the keys.
complete_level_one() {
    start_game --save-dir "$1"
    window_shows home "" || fail "the game shows nothing"
    tap 200 170  # HELP: marks the tutorial seen
    sleep 0.5
    tap 30 310   # HOME on the tutorial's bar
    sleep 0.5
    tap 180 140  # PLAY: the board of level 1
    sleep 0.5

    # Level 1 is one column of two tiles. After SOLVE one of the two heights given to the top tile
    # is its own and completes the level; the other try lands on a height the next replaces, or on
    # no key of the new-record screen.
    tap 144 310  # SOLVE
    sleep 0.3
    import -window "$win" "$work/solved.png" || fail "no screenshot of the board"
    tap 20 240   # palette: height 1
    tap 104 104
    tap 60 240   # palette: height 2
    tap 104 104
    window_until record more "$work/solved.png" 20000 || fail "the level did not complete"
    sleep 0.3
    import -window "$win" "$work/record.png" || fail "no screenshot of the new-record screen"

    # The keys go to the focused window; a bare X server has no window manager to give it the
    # focus.
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    xdotool mousemove --window "$win" 5 5
}

complete_level_one "$work/save"
xdotool type --delay 60 "sKy1=TaLLyQ" || fail "xdotool could not type"
window_until typed more "$work/record.png" 50 || fail "the typed letters did not show"
xdotool key --delay 60 BackSpace Return || fail "xdotool could not press the keys"
window_until board more "$work/typed.png" 20000 || fail "Enter did not leave the new-record screen"

"$xwin" close "$win" || fail "could not ask the window to close"
wait_end "$game_pid" 100 || fail "the game did not end after the close"
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status, not 0"
record=$(head -c 20 "$work/save/game.dat" | head -c 12)
[ "$record" = "11 2 SKYTALL" ] ||
    fail "game.dat begins '$record', not '11 2 SKYTALL' (level 2 reached, the typed name)"

# ---- the window closed on the new-record screen, the name half typed
mkdir -p "$work/closed"
complete_level_one "$work/closed"
xdotool type --delay 60 "zed" || fail "xdotool could not type"
window_until typed-closed more "$work/record.png" 50 || fail "the typed letters did not show"
"$xwin" close "$win" || fail "could not ask the window to close on the new-record screen"
wait_end "$game_pid" 100 || fail "the game did not end after the close on the new-record screen"
game_pid=""
[ "$status" = 0 ] || fail "the game closed on the new-record screen ended with status $status, not 0"
record=$(head -c 12 "$work/closed/game.dat")
[ "$record" = "11 2     ZED" ] ||
    fail "closed on the new-record screen, game.dat begins '$record', not '11 2     ZED'"

echo "$test_name: the keyboard typed the record name and Enter stored it like OK; a close on the new-record screen kept it"
