#!/bin/sh
# taps.sh [BUILD] — how long a tap or a key waits for the picture that answers it on the desktop
# (`make bench-taps`; a measurement, not a test).
#
# BUILD/app/skytally (default build/) runs on a private Xvfb at 2x with a fresh save folder and
# SKY_ANSWER_LOG set, so it says on stderr, for every new picture shown after input, how long
# after the SDL event of that input (a button's release, a key's press) the picture was
# presented. On the board, xdotool makes SKY_TAPS_ROUNDS rounds (default 30) of two taps on the
# palette (each selects another item), then as many rounds of two keys (down and up between the
# tiles of level 1's column, which moves the focus), a little apart, as a player would. Prints
# p50, p98 and the longest, by taps and by keys.
set -u
build=${1:-build}
rounds=${SKY_TAPS_ROUNDS:-30}
game=$build/app/skytally
title="Skytally v1.0"
scale=2

fail() {
    echo "bench-taps: $*" >&2
    exit 1
}
[ -x "$game" ] || fail "no desktop game at $game (make build)"
for tool in Xvfb xdotool awk; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (make deps installs it)"
done

. "$(dirname "$0")/../xvfb.sh"

start_xvfb

SKY_ANSWER_LOG=1 "$game" --scale "$scale" --save-dir "$work/save" 2>"$work/answers" &
game_pid=$!
win=""
tries=100
while [ -z "$win" ] && [ "$tries" -gt 0 ]; do
    sleep 0.1
    win=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    tries=$((tries - 1))
done
[ -n "$win" ] || fail "no game window"
sleep 1

# A tap at screen pixel ($1, $2) of the 2x window: press, a moment, release.
tap() {
    xdotool mousemove --window "$win" $(($1 * scale + 1)) $(($2 * scale + 1)) mousedown 1 sleep 0.05 mouseup 1
}
tap 150 130  # PLAY: the tutorial on a fresh installation
sleep 1
tap 30 310   # HOME on the tutorial's bar
sleep 0.5
tap 150 130  # PLAY: now the board
sleep 1
xdotool windowfocus --sync "$win" 2>/dev/null
sleep 0.3
answers() {
    grep -c 'answered in' "$work/answers"
}
start=$(answers)
i=0
while [ "$i" -lt "$rounds" ]; do
    for item in 0 1; do
        tap $((40 * item + 20)) 245
        sleep 0.12
    done
    i=$((i + 1))
done
sleep 0.3
taps_end=$(answers)
i=0
while [ "$i" -lt "$rounds" ]; do
    for k in Down Up; do
        xdotool key "$k"
        sleep 0.12
    done
    i=$((i + 1))
done
sleep 0.3
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=""

# "p50 p98 longest count" of the answer lines from+1..to.
figures() {
    sed -n 's/^skytally: answered in \([0-9]*\) ms$/\1/p' "$work/answers" | sed -n "$(($1 + 1)),$2p" |
        sort -n | awk '{ v[NR] = $1 } END {
            if (NR == 0) { print "no answers"; exit }
            i50 = int(0.5 * NR + 0.999); i98 = int(0.98 * NR + 0.999)
            printf "p50 %d ms, p98 %d ms, longest %d ms (%d answers)", v[i50], v[i98], v[NR], NR }'
}
all=$(answers)
echo "desktop answer (SDL event to the presented picture, ms clock; Xvfb, software renderer):"
echo "  taps: $(figures "$start" "$taps_end") to $((2 * rounds)) taps"
echo "  keys: $(figures "$taps_end" "$all") to $((2 * rounds)) keys"
