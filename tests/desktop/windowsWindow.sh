#!/bin/sh
# windowsWindow.sh SKYTALLY.EXE HEADLESS.EXE OUTDIR — the Windows game under Wine in a private X
# server. Run by the Windows stage with WINEPREFIX set and a wineserver up.
#
# A fresh start (no --save-dir) shows the home menu, equal to the Windows headless runner's shot
# of the same state; a click on PLAY opens the tutorial, equal to its shot too; a second start
# hands over to the first and ends with 0; the close request (what a close button sends) ends
# the game with status 0; game.dat is then in the application data folder, 900 bytes, the same
# as the headless run's. Screenshots and logs stay in OUTDIR/windows.
set -u
test_name="windows window"
exe=${1:?usage: windowsWindow.sh SKYTALLY.EXE HEADLESS.EXE OUTDIR}
headless_exe=${2:?usage: windowsWindow.sh SKYTALLY.EXE HEADLESS.EXE OUTDIR}
out=${3:?usage: windowsWindow.sh SKYTALLY.EXE HEADLESS.EXE OUTDIR}
work=$out/windows
. "$(dirname "$0")/lib.sh"

# Tap point: the home menu's PLAY.
play="150 130"

need_tools Xvfb xdotool import convert compare identify cmp wine c++
[ -n "${WINEPREFIX:-}" ] || fail "WINEPREFIX is not set"
rm -rf "$work"
mkdir -p "$work/ref/save"

# The close request needs the window manager's part, which the X server alone lacks.
xwin=$work/sky_xwin
c++ -O1 -o "$xwin" "$(dirname "$0")/helpers/xwin.cpp" -lX11 2>"$work/xwin.log" ||
    fail "could not build the close helper: $(cat "$work/xwin.log")"

# The game as lib.sh starts it: through Wine.
game=$work/skytally
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$exe" >"$game"
chmod +x "$game"

# Wine's desktop process belongs to the server session and keeps the display it was started
# with: one started by an earlier program without an X server (the tests) would leave the game
# without a window. A fresh session, started with the private X server's display, for all that
# follows.
start_xvfb
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p

# ---- the same states on the Windows headless runner
reference_shots wine "$headless_exe"

# The application data folder of this prefix's user, and no game.dat in it yet.
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -path '*/AppData/Roaming' -type d | head -n 1)
[ -n "$appdata" ] || fail "the Wine prefix has no AppData/Roaming folder"
rm -rf "$appdata/Skytally"

# ---- a fresh start: home menu, then PLAY opens the tutorial
start_game
window_shows home "$work/ref/home.png" || fail "the home menu differs from the headless one"
tap $play
window_shows tutorial "$work/ref/tutorial.png" 200 || fail "PLAY did not open the tutorial as headless"

# ---- a second start hands over and ends with 0, the first runs on. (Whether the window comes
# to the front is not visible here: Wine leaves the stacking of its windows to a window manager,
# and this X server has none.)
"$game" >"$work/game2.log" 2>&1 &
second=$!
wait_end "$second" 150 || fail "the second start did not end"
[ "$status" = 0 ] || fail "the second start ended with $status, not 0"
running "$game_pid" || fail "the first game ended when the second started"
[ "$(xdotool search --name "^$title\$" 2>/dev/null | wc -l)" = 1 ] || fail "more than one game window"

# ---- the close request ends the game with status 0 and the progress saved
"$xwin" close "$win" || fail "could not ask the window to close"
wait_end "$game_pid" 150 || fail "the game did not end after the close request"
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status, not 0"
saved=$appdata/Skytally/game.dat
[ -f "$saved" ] || fail "no game.dat in $appdata/Skytally"
[ "$(wc -c <"$saved")" = 900 ] || fail "game.dat has $(wc -c <"$saved") bytes, not 900"
cmp -s "$saved" "$work/ref/save/game.dat" || fail "game.dat differs from the headless run's after the same steps"

# ---- a save folder named outside the ANSI code page, given on the command line
# (Wine reads the arguments in the locale's encoding.)
unicode="$work/$(printf 'S\303\244v\316\265 \345\255\230')"
export LC_ALL=C.UTF-8
# A write a killed run left there: the start clears it.
mkdir -p "$unicode"
echo "cut short" >"$unicode/game.dat.4242.abc.tmp"
start_game --save-dir "$unicode"
# The home menu first: start-up (which makes game.dat) runs on the first frame, not before.
window_shows home-unicode "$work/ref/home.png" || fail "the home menu differs with --save-dir"
"$xwin" close "$win" || fail "could not ask the window to close"
wait_end "$game_pid" 150 || fail "the game did not end after the close request"
game_pid=""
[ "$status" = 0 ] || fail "the game with --save-dir ended with status $status, not 0"
[ "$(wc -c <"$unicode/game.dat" 2>/dev/null)" = 900 ] || fail "no game.dat of 900 bytes in $unicode"
[ ! -e "$unicode/game.dat.4242.abc.tmp" ] || fail "the stale temp file in $unicode was left"

# ---- messages: with stdout and stderr redirected they go there (no message box is waited on)
wine "$exe" --version >"$work/version.out" 2>"$work/version.err"
status=$?
[ "$status" = 0 ] && grep -qx "$title" "$work/version.out" ||
    fail "--version ended with $status and printed: $(cat "$work/version.out")"
wine "$exe" --no-such-option >"$work/bad.out" 2>"$work/bad.err"
status=$?
[ "$status" = 2 ] && grep -q "unknown option '--no-such-option'" "$work/bad.err" ||
    fail "a bad option ended with $status and printed: $(cat "$work/bad.err")"

echo "$test_name: menu, tutorial, hand-over, close, game.dat in %APPDATA%\\Skytally and in a Unicode --save-dir, messages"
