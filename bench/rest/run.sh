#!/bin/sh
# run.sh [BUILD [SITE]] — what the game costs while nothing happens, desktop and browser side by
# side (`make bench-rest`; a measurement, not a test).
#
# Desktop: BUILD/app/skytally (default build/) on a private Xvfb, fresh save folder. Its CPU time
# (all threads, from /proc/PID/stat) over SKY_REST_SECONDS (default 15) on the home menu and on
# the board with its clock ticking, as a share of one core; then how long the window takes to
# go away after the tap on the credits and after the close button (until the window is gone and
# until the process has ended; the least and the most of SKY_REST_QUITS runs, default 3).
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

. "$here/../xvfb.sh"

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

# Milliseconds from now until the window is gone (unmapped or destroyed, as sky_xwin sees it;
# "?" without it), then until the process has ended; the action that ends the game is the
# command in the arguments. The figures include starting that command.
time_quit() {
    watcher=""
    if [ -x "$xwin" ]; then
        : >"$work/gone"
        "$xwin" gone "$win" >"$work/gone" 2>/dev/null &
        watcher=$!
        tries=100
        while ! grep -q ready "$work/gone" && [ "$tries" -gt 0 ]; do sleep 0.05; tries=$((tries - 1)); done
    fi
    (sleep 10; kill "$game_pid" 2>/dev/null) &
    guard=$!
    t0=$(now_ms)
    "$@"
    wait "$game_pid" 2>/dev/null
    ended=$(($(now_ms) - t0))
    kill "$guard" 2>/dev/null
    game_pid=""
    gone="?"
    if [ -n "$watcher" ] && wait "$watcher"; then
        gone=$(($(tail -n 1 "$work/gone") - t0))
    fi
    echo "$gone $ended"
}

echo "== desktop ($game, $seconds s each)"
[ -x "$game" ] || fail "no desktop game at $game (make build)"
for tool in Xvfb xdotool awk; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (make deps installs it)"
done
start_xvfb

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
# The figures mean something only if the taps reached the board: its picture is not the menu's.
if command -v import >/dev/null 2>&1 && command -v compare >/dev/null 2>&1; then
    import -window "$win" "$work/board.png" 2>/dev/null
    xdotool key Escape  # Escape on the board: home
    sleep 0.3
    import -window "$win" "$work/home.png" 2>/dev/null
    differ=$(compare -metric AE "$work/board.png" "$work/home.png" null: 2>&1)
    [ "$differ" -gt 10000 ] 2>/dev/null || fail "the taps did not reach the board; its figure would be the menu's"
else
    xdotool key Escape
    sleep 0.3
fi
xdotool mousemove --window "$win" 1 1  # out of the way of the next start's window
quit_credits() {
    tap 200 210  # QUIT: the credits
    sleep 0.5
    xdotool mousemove --window "$win" $((120 * scale)) $((160 * scale)) mousedown 1
    sleep 0.1
    time_quit xdotool mouseup 1
}
quit_close() {
    time_quit "$xwin" close "$win"
}

# The quit times: the best and worst of SKY_REST_QUITS (default 3) runs each, from a fresh start
# (the first run of the credits tap goes on from the board above).
runs=${SKY_REST_QUITS:-3}
credits=$(quit_credits)
close=""
i=1
while [ "$i" -le "$runs" ]; do
    if [ "$i" -gt 1 ]; then
        start_game
        sleep 2
        credits="$credits
$(quit_credits)"
    fi
    if [ -x "$xwin" ]; then
        start_game
        sleep 2
        close="$close
$(quit_close)"
    fi
    i=$((i + 1))
done

# "gone ended" lines: the least and the most of each column.
quit_summary() {
    echo "$1" | awk 'NF == 2 {
            for (i = 1; i <= 2; i++) {
                if ($i == "?") { unknown[i] = 1; continue }
                if (!(i in lo) || $i < lo[i]) lo[i] = $i
                if (!(i in hi) || $i > hi[i]) hi[i] = $i
            }
        }
        function span(i) { return (i in lo) ? lo[i] "-" hi[i] " ms" : "?" }
        END { printf "window gone %s, process ended %s", span(1), span(2) }'
}

printf '%-34s %s\n' "desktop at rest, home menu" "$home% of one core"
printf '%-34s %s\n' "desktop at rest, board" "$board% of one core"
printf '%-34s %s\n' "quit by the credits tap ($runs runs)" "$(quit_summary "$credits")"
if [ -x "$xwin" ]; then
    printf '%-34s %s\n' "quit by the close button ($runs runs)" "$(quit_summary "$close")"
else
    printf '%-34s %s\n' "quit by the close button" "skipped (no $xwin)"
fi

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
