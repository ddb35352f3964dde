#!/bin/sh
# run.sh [BUILD [SITE]] — what the game costs while nothing happens, desktop and browser side by
# side (`make bench-rest`; a measurement, not a test).
#
# Desktop: BUILD/app/skytally (default build/) on a private Xvfb, fresh save folder. Its CPU time
# (all threads, from /proc/PID/stat) over SKY_REST_SECONDS (default 15) on the home menu and on
# the board with its clock ticking, as a share of one core; then how long the window takes to
# go away after the tap on the credits and after the close button (until the window is gone and
# until the process has ended).
# Browser: `node bench/rest/webRest.js SITE` (default build-web/site) prints its own figures;
# skipped with a message when the page or the script is missing.
#
# SDL_RENDER_DRIVER and SDL_AUDIODRIVER from the environment pick the renderer and the sound
# output (default: SDL's choice of renderer, the silent audio driver, as on a machine without a
# sound server).
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build}
site=${2:-build-web/site}
seconds=${SKY_REST_SECONDS:-15}
game=$build/app/skytally
xwin=${SKY_XWIN:-$build/tests/desktop/sky_xwin}
title="Skytally v1.0"
scale=2

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    for pid in $game_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "bench-rest: $*" >&2
    exit 1
}

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# The game's CPU ticks so far, user and system, every thread.
ticks() {
    awk '{ print $14 + $15 }' "/proc/$game_pid/stat"
}

running() {
    [ -r "/proc/$1/stat" ] && grep -q '^[0-9]* ([^)]*) [^ZX]' "/proc/$1/stat" 2>/dev/null
}

window() {
    xdotool search --name "^$title\$" 2>/dev/null | head -n 1
}

# A tap at screen pixel ($1, $2) of the 2x window.
tap() {
    xdotool mousemove --window "$win" $(($1 * scale + 1)) $(($2 * scale + 1)) \
        mousedown 1 sleep 0.1 mouseup 1
}

start_game() {
    "$game" --scale "$scale" --save-dir "$work/save" >>"$work/game.log" 2>&1 &
    game_pid=$!
    win=""
    tries=100
    while [ -z "$win" ] && [ "$tries" -gt 0 ]; do
        running "$game_pid" || fail "the game ended before its window appeared: $(tail -3 "$work/game.log")"
        sleep 0.1
        win=$(window)
        tries=$((tries - 1))
    done
    [ -n "$win" ] || fail "no game window"
}

# The share of one core the game used over $seconds, as a percentage with two decimals.
cpu_share() {
    hz=$(getconf CLK_TCK)
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    echo "$before $after $hz $seconds" | awk '{ printf "%.2f", ($2 - $1) * 100 / $3 / $4 }'
}

# Milliseconds from now until the window is gone, then until the process has ended; the action
# that ends the game is the command in the arguments.
time_quit() {
    t0=$(now_ms)
    "$@"
    gone=""
    ended=""
    while :; do
        t=$(($(now_ms) - t0))
        [ -z "$gone" ] && [ -z "$(window)" ] && gone=$t
        [ -z "$ended" ] && ! running "$game_pid" && ended=$t
        [ -n "$gone" ] && [ -n "$ended" ] && break
        [ "$t" -gt 10000 ] && break
        sleep 0.01
    done
    wait "$game_pid" 2>/dev/null
    game_pid=""
    echo "${gone:-">10000"} ${ended:-">10000"}"
}

echo "== desktop ($game, $seconds s each)"
[ -x "$game" ] || fail "no desktop game at $game (make build)"
for tool in Xvfb xdotool awk; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (make deps installs it)"
done
mkdir -p "$work/save" "$work/run"
chmod 700 "$work/run"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
tries=100
while ! grep -q '[0-9]' "$work/display" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "Xvfb did not start"
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
export XDG_RUNTIME_DIR="$work/run"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

start_game
sleep 2  # start-up: pictures, sounds, the first frames
home=$(cpu_share)
tap 150 130  # PLAY: the tutorial on a fresh installation
sleep 1
tap 30 310   # HOME on the tutorial's bar
sleep 0.5
tap 150 130  # PLAY: now the board
sleep 1
board=$(cpu_share)
xdotool key x  # any key on the board: home
sleep 0.3
tap 200 210  # QUIT: the credits
sleep 0.5
xdotool mousemove --window "$win" $((120 * scale)) $((160 * scale)) mousedown 1
sleep 0.1
credits=$(time_quit xdotool mouseup 1)

close="skipped (no $xwin)"
if [ -x "$xwin" ]; then
    start_game
    sleep 2
    close=$(time_quit "$xwin" close "$win")
fi

printf '%-34s %8s\n' "desktop at rest, home menu" "$home% of one core"
printf '%-34s %8s\n' "desktop at rest, board" "$board% of one core"
printf '%-34s %s\n' "quit by the credits tap" "$(echo "$credits" | awk '{ printf "window gone %s ms, process ended %s ms", $1, $2 }')"
case "$close" in
    skipped*) printf '%-34s %s\n' "quit by the close button" "$close" ;;
    *) printf '%-34s %s\n' "quit by the close button" "$(echo "$close" | awk '{ printf "window gone %s ms, process ended %s ms", $1, $2 }')" ;;
esac

echo "== browser ($site)"
if [ ! -f "$root/bench/rest/webRest.js" ]; then
    echo "skipped: bench/rest/webRest.js is missing"
elif [ ! -d "$site" ]; then
    echo "skipped: no web build in $site (make web)"
elif ! command -v node >/dev/null 2>&1; then
    echo "skipped: node is missing"
else
    node "$root/bench/rest/webRest.js" "$site"
fi
