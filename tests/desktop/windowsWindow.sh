#!/bin/sh
# windowsWindow.sh SKYTALLY.EXE HEADLESS.EXE OUTDIR — the Windows game under Wine in a private X
# server. Run by the Windows stage with WINEPREFIX set and a wineserver up.
#
# A fresh start (no --save-dir) shows the home menu, equal to the Windows headless runner's shot
# of the same state; a click on PLAY opens the tutorial, equal to its shot too; a second start
# hands over to the first and ends with 0; the close request (what a close button sends) ends
# the game with status 0; game.dat is then in the application data folder, 900 bytes, the same
# as the headless run's. The manifest is embedded (per-monitor DPI aware v2, long paths), the
# window's client area is a whole multiple of 240 x 320, also at 150% and with --scale 16, which
# shrinks to fit the screen with the title bar on it. A game.dat held open without sharing during
# the start is not written over and keeps every byte after it is let go; a read-only one is not
# replaced; a --save-dir on a missing drive still plays; each is said once. A game.dat deleted
# during play is written again at the next save, without a word; a drive pulled out during play is
# said once, and the first save after it is back writes there. The session ending (a log off) on
# the new-record screen keeps the level just solved and its record. /? shows the help.
# Screenshots and logs stay in OUTDIR/windows.
set -u
test_name="windows window"
exe=${1:?usage: windowsWindow.sh SKYTALLY.EXE HEADLESS.EXE OUTDIR}
headless_exe=${2:?usage: windowsWindow.sh SKYTALLY.EXE HEADLESS.EXE OUTDIR}
out=${3:?usage: windowsWindow.sh SKYTALLY.EXE HEADLESS.EXE OUTDIR}
work=$out/windows
. "$(dirname "$0")/lib.sh"

# Tap point: the home menu's PLAY.
play="150 130"

need_tools Xvfb xdotool import convert compare identify cmp wine c++ x86_64-w64-mingw32-g++-posix
[ -n "${WINEPREFIX:-}" ] || fail "WINEPREFIX is not set"
rm -rf "$work"
mkdir -p "$work/ref/save"

# The close request needs the window manager's part, which the X server alone lacks.
xwin=$work/sky_xwin
c++ -O1 -o "$xwin" "$(dirname "$0")/helpers/xwin.cpp" -lX11 2>"$work/xwin.log" ||
    fail "could not build the close helper: $(cat "$work/xwin.log")"

# What the test asks Windows itself: the manifest, the window's rectangles, a file held open.
probe=$work/winprobe.exe
x86_64-w64-mingw32-g++-posix -O1 -static -o "$probe" "$(dirname "$0")/helpers/winprobe.cpp" 2>"$work/winprobe.log" ||
    fail "could not build the probe: $(cat "$work/winprobe.log")"

# The level-20 save with two records, as the game writes it (the page test reads it too).
level20() {
    cat "$(dirname "$0")/../fixtures/level20.dat"
}

# The game window's client area must be a whole multiple of 240 x 320 ($2 times, when given)
# and the whole window must lie in its monitor's usable area. $1 names the case.
check_window() {
    what=$1
    expect_scale=${2:-}
    geometry=$(wine "$probe" window "$title" 2>/dev/null) || fail "$what: the probe found no game window"
    echo "$what: $geometry" >>"$work/windows.log"
    set -- $geometry
    w=$2 h=$3 left=$5 top=$6 right=$7 bottom=$8 workLeft=${10} workTop=${11} workRight=${12} workBottom=${13}
    [ $((w % 240)) = 0 ] && [ $((h % 320)) = 0 ] && [ $((w / 240)) = $((h / 320)) ] ||
        fail "$what: the client area is $w x $h, not a whole multiple of 240 x 320"
    [ -z "$expect_scale" ] || [ $((w / 240)) = "$expect_scale" ] ||
        fail "$what: the window is at scale $((w / 240)), not $expect_scale"
    [ "$left" -ge "$workLeft" ] && [ "$top" -ge "$workTop" ] && [ "$right" -le "$workRight" ] &&
        [ "$bottom" -le "$workBottom" ] ||
        fail "$what: the window ($left,$top)-($right,$bottom) leaves the usable area ($workLeft,$workTop)-($workRight,$workBottom)"
}

# Closes the game window and waits for the game to end with status 0.
close_game() {
    "$xwin" close "$win" || fail "$1: could not ask the window to close"
    wait_end "$game_pid" 150 || fail "$1: the game did not end after the close request"
    game_pid=""
    [ "$status" = 0 ] || fail "$1: the game ended with status $status, not 0"
}

# ---- the manifest
wine "$probe" manifest "$exe" >"$work/manifest.xml" 2>/dev/null || fail "skytally.exe has no application manifest"
grep -q '<dpiAwareness[^>]*>PerMonitorV2' "$work/manifest.xml" || fail "the manifest does not declare per-monitor DPI awareness v2"
grep -q '<longPathAware[^>]*>true<' "$work/manifest.xml" || fail "the manifest does not declare long paths"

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
check_window "a fresh start" 2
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

# ---- --scale 16 on a 1024 x 768 screen: the largest scale that fits, title bar on the screen
start_game --scale 16 --save-dir "$work/scale16"
window_shows home-scale16 "" || fail "--scale 16 showed nothing"
check_window "--scale 16" 2
close_game "--scale 16"

# ---- at 150% (144 dots per inch) the client area is still a whole multiple
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
    fail "could not set the screen to 150%"
start_game --save-dir "$work/dpi150"
window_shows home-150 "" || fail "at 150% the window showed nothing"
check_window "at 150%"
close_game "at 150%"
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true

# Taps screen pixel ($2, $3) and waits, up to 10 s, for the window to show the tap's answer: the
# 32 x 32 screen pixels around the point change (a button's picture, or the board coming; the
# board's clock lies elsewhere). $1 names the screenshots.
around() {
    convert "$1" -gravity center -crop "$((240 * scale))x$((320 * scale))+0+0" +repage -gravity northwest \
        -crop "$((32 * scale))x$((32 * scale))+$((($2 - 16) * scale))+$((($3 - 16) * scale))" +repage "$4"
}
tap_answered() {
    timeout 20 import -window "$win" "$work/$1-before.png" || fail "$1: no screenshot before the tap"
    around "$work/$1-before.png" "$2" "$3" "$work/$1-before-near.png"
    tap "$2" "$3"
    tries=50
    while [ "$tries" -gt 0 ]; do
        if timeout 20 import -window "$win" "$work/$1.png" 2>/dev/null; then
            around "$work/$1.png" "$2" "$3" "$work/$1-near.png"
            [ "$(differing "$work/$1-near.png" "$work/$1-before-near.png")" -gt 0 ] 2>/dev/null && return 0
        fi
        sleep 0.2
        tries=$((tries - 1))
    done
    fail "$1: the tap at $2 $3 changed nothing in the window"
}

# ---- a game.dat held open without sharing during the start (a backup or sync program), let
# go later: the game waits a while, then plays from level 1 and says so once. PLAY after the file
# was let go (on a fresh start it writes the save, which now would succeed) leaves every byte.
level20 >"$work/level20.dat"
mkdir -p "$work/held"
cp "$work/level20.dat" "$work/held/game.dat"
wine "$probe" hold "$work/held/game.dat" 15000 >"$work/hold.out" 2>&1 &
holder=$!
extra_pids="$extra_pids $holder"
wait_for 150 grep -q held "$work/hold.out" || fail "the probe could not hold game.dat"
start_game --save-dir "$work/held"
window_shows home-held "$work/ref/home.png" 200 || fail "with game.dat held the home menu did not come"
wait_end "$holder" 250 || fail "the probe did not let game.dat go"
tap $play
window_shows tutorial-held "$work/ref/tutorial.png" 200 || fail "with game.dat held PLAY did not open the tutorial"
close_game "game.dat held"
cmp -s "$work/held/game.dat" "$work/level20.dat" || fail "the held game.dat was written over"
[ "$(grep -c 'cannot be read' "$work/game1.log")" = 1 ] || fail "the held game.dat was not said once"

# ---- a read-only game.dat (a player protecting the records): read, never replaced; SOUND twice
# on the board, said once
mkdir -p "$work/readonly"
cp "$work/level20.dat" "$work/readonly/game.dat"
chmod a-w "$work/readonly/game.dat"
start_game --save-dir "$work/readonly"
window_shows home-readonly "$work/ref/home.png" || fail "with a read-only game.dat the home menu did not come"
tap_answered readonly-board $play
tap_answered readonly-sound1 177 310
tap_answered readonly-sound2 177 310
close_game "a read-only game.dat"
cmp -s "$work/readonly/game.dat" "$work/level20.dat" || fail "the read-only game.dat was replaced"
[ "$(grep -c 'could not be saved' "$work/game1.log")" = 1 ] || fail "the failed saves were not said once"

# ---- a --save-dir on a drive that is not there (a USB stick pulled out): the game plays, and
# says once where saves were meant to go and why they cannot be written
start_game --save-dir 'Q:\Skytally saves'
window_shows home-nodrive "$work/ref/home.png" || fail "with a missing drive the home menu did not come"
tap_answered nodrive-board $play
close_game "a missing drive"
[ "$(grep -c 'Progress cannot be saved' "$work/game1.log")" = 1 ] &&
    grep -qF 'Q:\Skytally saves\game.dat cannot be created' "$work/game1.log" ||
    fail "the missing drive was not said once with where and why: $(cat "$work/game1.log")"

# ---- game.dat deleted during play (the README's way to start afresh, done while the game runs):
# SOUND on the board writes it again, with the sound off, and nothing is said
mkdir -p "$work/deleted"
cp "$work/level20.dat" "$work/deleted/game.dat"
start_game --save-dir "$work/deleted"
window_shows home-deleted "$work/ref/home.png" || fail "with a save to delete the home menu did not come"
tap_answered deleted-board $play
rm -f "$work/deleted/game.dat"
tap_answered deleted-sound 177 310
close_game "game.dat deleted"
[ "$(head -c 4 "$work/deleted/game.dat" 2>/dev/null)" = "0120" ] ||
    fail "the deleted game.dat was not written again with the sound off"
[ "$(wc -c <"$work/deleted/game.dat")" = 900 ] || fail "the game.dat written again is not 900 bytes"
! grep -qE 'cannot be saved|could not be saved' "$work/game1.log" || fail "the deleted game.dat was said: $(cat "$work/game1.log")"

# ---- a drive pulled out during play (drive R: leads to a stick folder): SOUND twice while it is
# gone, said once; put back, SOUND a third time writes game.dat there
mkdir -p "$work/stick/saves"
cp "$work/level20.dat" "$work/stick/saves/game.dat"
drive="$WINEPREFIX/dosdevices/r:"
ln -sfn "$work/stick" "$drive"
start_game --save-dir 'R:\saves'
window_shows home-stick "$work/ref/home.png" || fail "with the save on drive R: the home menu did not come"
tap_answered stick-board $play
rm -f "$drive"
tap_answered stick-sound1 177 310
tap_answered stick-sound2 177 310
ln -sfn "$work/stick" "$drive"
tap_answered stick-sound3 177 310
close_game "a drive pulled out"
rm -f "$drive"
[ "$(head -c 4 "$work/stick/saves/game.dat")" = "0120" ] ||
    fail "the save was not written once the drive was back: $(head -c 4 "$work/stick/saves/game.dat")"
[ "$(grep -c 'is not there any more' "$work/game1.log")" = 1 ] &&
    grep -qF 'R:\saves\game.dat' "$work/game1.log" ||
    fail "the pulled drive was not said once with where: $(cat "$work/game1.log")"

# ---- the session ends on the new-record screen: level 1 completed by the mouse (SOLVE, then the
# top tile of its one column given each height in turn, one of them its own), then Windows' log
# off messages; game.dat holds level 2 and the record (no name typed) before the window closes
mkdir -p "$work/logoff"
start_game --save-dir "$work/logoff"
window_shows home-logoff "$work/ref/home.png" || fail "for the log off the home menu did not come"
tap 200 170
sleep 1
tap 30 310
sleep 1
tap $play
sleep 1
tap 144 310
sleep 1
for height in 20 60; do
    tap $height 240
    sleep 0.3
    tap 104 104
    sleep 0.5
done
wine "$probe" endsession "$title" 2>/dev/null || fail "the probe found no game window to log off"
sleep 1
[ "$(head -c 12 "$work/logoff/game.dat")" = "11 2        " ] ||
    fail "the session's end on the new-record screen did not keep level 2 and the record: $(head -c 20 "$work/logoff/game.dat")"
close_game "the log off"

# ---- messages: with stdout and stderr redirected they go there (no message box is waited on)
wine "$exe" --version >"$work/version.out" 2>"$work/version.err"
status=$?
[ "$status" = 0 ] && grep -qx "$title" "$work/version.out" ||
    fail "--version ended with $status and printed: $(cat "$work/version.out")"
wine "$exe" '/?' >"$work/slash.out" 2>"$work/slash.err"
status=$?
[ "$status" = 0 ] && grep -q "^usage: skytally" "$work/slash.out" ||
    fail "/? ended with $status and printed: $(cat "$work/slash.out" "$work/slash.err")"
wine "$exe" --no-such-option >"$work/bad.out" 2>"$work/bad.err"
status=$?
[ "$status" = 2 ] && grep -q "unknown option '--no-such-option'" "$work/bad.err" ||
    fail "a bad option ended with $status and printed: $(cat "$work/bad.err")"

echo "$test_name: menu, tutorial, hand-over, close, game.dat in %APPDATA%\\Skytally and in a Unicode --save-dir, manifest, whole-multiple client area (also at 150% and --scale 16), held and read-only game.dat kept, a missing drive said, a deleted game.dat written again, a pulled drive said once and written once back, a log off on the new-record screen keeping the level, messages and /?"
