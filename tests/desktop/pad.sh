#!/bin/sh
# pad.sh PADGAMETEST OUTDIR — the desktop game played with a (virtual) game controller alone, in a
# real window on a private X server. Logs stay in OUTDIR/pad for a look after a failure.
set -u
test_name="desktop pad"
program=${1:?usage: pad.sh PADGAMETEST OUTDIR}
out=${2:?usage: pad.sh PADGAMETEST OUTDIR}
work=$out/pad
. "$(dirname "$0")/lib.sh"

need_tools Xvfb
rm -rf "$work"
mkdir -p "$work"
start_xvfb
SDL_VIDEODRIVER=x11 "$program" >"$work/game.log" 2>&1 || fail "the pad game failed (see $work/game.log)"
