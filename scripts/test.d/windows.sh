#!/bin/sh
# The Windows stage: cross-builds the game and its tests for Windows (make windows) and runs them
# under Wine: every test executable and scenario script through ctest, then the real game in a
# private X server, where the home menu must equal the headless runner's shot, a click on PLAY
# must open the tutorial, the close request must end it with status 0 and game.dat must be in
# the application data folder. Installs the mingw-w64 compilers, Wine and the rest when missing
# (as root).
#
# One Wine prefix is made per run, and one wineserver kept up for the whole stage (every program
# start would otherwise start and stop its own, 3 s each), stopped at the end.
set -e
cd "$(dirname "$0")/../.."
root=$(pwd)
. scripts/common.sh
out=$root/build-windows
started=$(date +%s)

sh scripts/deps.sh g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 fonts-wine \
    dpkg-dev googletest xvfb xdotool imagemagick libx11-dev

JOBS=$jobs sh scripts/windows.sh

# ---------------------------------------------------------------- Wine
export WINEPREFIX="$out/wine"
export WINEARCH=win64
export WINEDEBUG=-all
# No .NET or HTML engine: nothing here uses them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# No display for the tests; the window check sets its own.
unset DISPLAY
# A server left running for the old prefix (a run that was cut short) would outlive it unseen.
[ -d "$WINEPREFIX" ] && { wineserver -k 2>/dev/null || true; }
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i >"$out/wineboot.log" 2>&1 || { cat "$out/wineboot.log" >&2; exit 1; }

echo "== the Windows tests under Wine"
if ! (cd "$out" && SDL_AUDIODRIVER=dummy ctest --output-on-failure -j "$jobs"); then
    echo "== the failed tests again, with Wine's error output" >&2
    (cd "$out" && WINEDEBUG=fixme-all,err+all ctest --rerun-failed --output-on-failure) || true
    exit 1
fi

echo "== the Windows game in a window"
WINEDEBUG=fixme-all,err+all sh tests/desktop/windowsWindow.sh "$out/app/skytally.exe" \
    "$out/app/skytally-headless.exe" "$out/tests/desktop"

echo "== Windows stage: $(( $(date +%s) - started )) s; skytally.exe $(wc -c <"$out/app/skytally.exe") bytes"
