#!/bin/sh
# idleCpu.sh SKYTALLY [SECONDS] — the desktop game's CPU use while it sits on the home menu.
#
# Not part of `make test` (a measurement, not a check): starts a private Xvfb, lets the game
# reach its home menu, and prints the CPU time it used over SECONDS (default 20) as a share of
# one core. SDL_RENDER_DRIVER from the environment picks the renderer.
set -u
game=${1:?usage: idleCpu.sh SKYTALLY [SECONDS]}
seconds=${2:-20}
work=$(mktemp -d)
trap 'kill $game_pid $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
game_pid=""
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
while ! grep -q '[0-9]' "$work/display" 2>/dev/null; do sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_RUNTIME_DIR="$work"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$game" --save-dir "$work/save" >/dev/null 2>&1 &
game_pid=$!
sleep 3
ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
echo "$after $before $hz $seconds" |
    awk '{ printf "idle CPU: %.2f%% of one core over %d s (%d ticks of 1/%d s)\n", ($1 - $2) * 100 / $3 / $4, $4, $1 - $2, $3 }'
