#!/bin/sh
# instance.sh SKYTALLY OUTDIR — one game per save folder, in real windows on a private X server.
#
# While a game runs on a save folder, a start on the same folder hands over and ends with status
# 0, whatever its runtime folder (another session or sandbox) and even with no runtime folder
# and no display at all; the first game keeps running with its one window. A start on another
# --save-dir opens its own window beside it. Without a usable per-user folder the game says where
# game.dat goes. Logs stay in OUTDIR/instance.
set -u
test_name="desktop instance"
game=${1:?usage: instance.sh SKYTALLY OUTDIR}
out=${2:?usage: instance.sh SKYTALLY OUTDIR}
work=$out/instance
. "$(dirname "$0")/lib.sh"

need_tools Xvfb xdotool
[ -x "$game" ] || fail "no game at $game"
rm -rf "$work"
mkdir -p "$work/saveA" "$work/saveB" "$work/run2"
chmod 700 "$work/run2"
start_xvfb

windows() {
    xdotool search --name "^$title\$" 2>/dev/null | wc -l
}

# Starts the game with the environment and arguments given, logging to $work/$1.log; the
# process id lands in $started.
start_more() {
    log=$1
    shift
    env "$@" >"$work/$log.log" 2>&1 &
    started=$!
}

start_game --save-dir "$work/saveA"
first=$game_pid

# The same folder from elsewhere: each hands over and ends with 0.
n=2
for place in "XDG_RUNTIME_DIR=$work/run2" "-u XDG_RUNTIME_DIR DISPLAY=:65000"; do
    # shellcheck disable=SC2086  # the place is several env arguments
    start_more "game$n" $place "$game" --save-dir "$work/saveA"
    wait_end "$started" 100 || {
        kill "$started" 2>/dev/null
        fail "a start on the same folder ($place) did not end"
    }
    [ "$status" = 0 ] || fail "a start on the same folder ($place) ended with $status, not 0"
    n=$((n + 1))
done
running "$first" || fail "the first game ended when others started on its folder"
[ "$(windows)" = 1 ] || fail "$(windows) game windows on one save folder"

# Another folder: a game of its own, side by side.
start_more "game$n" "XDG_RUNTIME_DIR=$work/run2" "$game" --save-dir "$work/saveB"
other=$started
extra_pids=$other
wait_for 150 sh -c "[ \$(xdotool search --name '^$title\$' 2>/dev/null | wc -l) = 2 ]" ||
    fail "a start on another folder did not open its own window"
running "$first" || fail "the first game ended when a game started on another folder"

for pid in $other $first; do
    kill -TERM "$pid"
    wait_end "$pid" 100 || fail "a game did not end on SIGTERM"
    [ "$status" = 0 ] || fail "a game ended with $status, not 0"
done
game_pid=""
extra_pids=""

# No usable per-user folder (no HOME): the game says where game.dat goes instead. With no display
# it then ends, having said that first.
env -u HOME -u XDG_DATA_HOME -u XDG_RUNTIME_DIR DISPLAY=:65000 "$game" >"$work/nohome.log" 2>&1
grep -q "game.dat is kept in /" "$work/nohome.log" ||
    fail "without HOME the game did not say where game.dat goes: $(cat "$work/nohome.log")"
echo "$test_name: one game per save folder, hand-overs from elsewhere, side by side on another"
