#!/bin/sh
# badDaySaves.sh HEADLESS OUTDIR — saves on a bad day, played by the real game (the headless
# runner) as a user the files refuse:
#  - a game.dat (level 20, records) the player cannot read: the game starts from level 1, says so
#    once on stderr, and after PLAY and SOUND the file holds the same bytes, with no temp beside it;
#  - a save folder the player cannot write, with no game.dat: said once, with the path and the
#    reason, however many saves follow;
#  - a readable game.dat in a folder that became read-only: the game reads it, and the saves that
#    fail (PLAY, SOUND twice) are said once;
#  - game.dat deleted during play: the next save makes it again, without a word;
#  - the save folder gone during play (a pulled stick): the saves meanwhile are said once, and the
#    first save after the folder is back writes game.dat there.
# Permissions do not bind root: run as root (as CI does), the game runs as the user nobody
# (setpriv), from a copy of the runner in a folder that user can reach.
set -eu
headless=${1:?usage: badDaySaves.sh HEADLESS OUTDIR}
out=${2:?usage: badDaySaves.sh HEADLESS OUTDIR}
name="bad-day saves"
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

fail() {
    echo "$name: FAIL: $*" >&2
    for f in "$out"/*.err; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
    exit 1
}

# The game's user: this one, or nobody when this is root. Its files go to a folder of its own
# under /tmp (the build folder may lie where that user cannot go).
as=""
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null 2>&1 || fail "setpriv is missing (util-linux)"
    as="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
fi
play=$(mktemp -d /tmp/skytally-badday-XXXXXX)
trap 'chmod -R u+rwX "$play" 2>/dev/null; rm -rf "$play"' EXIT
chmod 755 "$play"
cp "$headless" "$play/skytally-headless"
chmod 755 "$play/skytally-headless"
gameUser() {
    if [ -n "$as" ]; then chown -R nobody:nogroup "$@"; fi
}

# The level-20 save with two records, as the game writes it (the page test reads it too).
level20() {
    cat "$(dirname "$0")/../fixtures/level20.dat"
}

# PLAY on the home menu, then SOUND on the board, twice: three saves the game tries.
script() {
    cat <<EOF
save-dir $1
start
frames 1
expect reachedLevel $2
tap 180 140
frames 2
set screen Board
tap 177 310
expect soundOn 0
tap 177 310
expect soundOn 1
EOF
}

# Runs the game as the game's user on the script read from stdin; stderr into $1.err.
runScript() {
    cat >"$play/$1.sky"
    chmod 644 "$play/$1.sky"
    (cd "$play" && $as ./skytally-headless "$1.sky") 2>"$out/$1.err" >"$out/$1.out" ||
        fail "$1: the game failed: $(cat "$out/$1.out")"
}

# Runs the game as the game's user on save folder $1 (expecting level $2 reached at start);
# stderr into $3.err.
run() {
    script "$1" "$2" | runScript "$3"
}

# $1.err holds exactly one line, matching the pattern $2.
saidOnce() {
    [ "$(wc -l <"$out/$1.err")" = 1 ] || fail "$1: not one message on stderr"
    grep -q "$2" "$out/$1.err" || fail "$1: the message does not match '$2'"
}

# ---- a game.dat the player cannot read
mkdir -p "$play/unreadable"
level20 >"$play/unreadable/game.dat"
[ "$(wc -c <"$play/unreadable/game.dat")" = 900 ] || fail "the fixture is not 900 bytes"
cp "$play/unreadable/game.dat" "$out/level20.dat"
gameUser "$play/unreadable"
chmod 777 "$play/unreadable"   # the folder is writable: only the game's rule keeps the file
chmod 000 "$play/unreadable/game.dat"
run "$play/unreadable" 1 unreadable
chmod 644 "$play/unreadable/game.dat"
cmp -s "$play/unreadable/game.dat" "$out/level20.dat" || fail "unreadable: game.dat was written over"
[ "$(ls "$play/unreadable")" = game.dat ] || fail "unreadable: files were left beside game.dat: $(ls "$play/unreadable")"
saidOnce unreadable "unreadable/game.dat cannot be read (Permission denied)"

# ---- a save folder the player cannot write, without game.dat
mkdir -p "$play/readOnly"
chmod 555 "$play/readOnly"
run "$play/readOnly" 1 readOnly
[ -z "$(ls "$play/readOnly")" ] || fail "readOnly: something was made in the folder"
saidOnce readOnly "cannot be saved: $play/readOnly/game.dat cannot be created (Permission denied)"

# ---- a readable game.dat in a folder that cannot be written any more
mkdir -p "$play/frozen"
cp "$out/level20.dat" "$play/frozen/game.dat"
chmod 644 "$play/frozen/game.dat"
chmod 555 "$play/frozen"
run "$play/frozen" 20 frozen
cmp -s "$play/frozen/game.dat" "$out/level20.dat" || fail "frozen: game.dat changed"
saidOnce frozen "could not be saved to $play/frozen/game.dat (Permission denied)"

# ---- game.dat deleted during play (the player starting afresh): PLAY writes it, then it is
# deleted, and SOUND makes it again with the sound off, saying nothing
mkdir -p "$play/deleted"
gameUser "$play/deleted"
runScript deleted <<EOF
save-dir $play/deleted
start
frames 1
tap 180 140
frames 2
remove $play/deleted/game.dat
set screen Board
tap 177 310
expect soundOn 0
EOF
[ "$(head -c 4 "$play/deleted/game.dat" 2>/dev/null)" = "01 1" ] ||
    fail "deleted: game.dat was not made again with the sound off"
[ "$(wc -c <"$play/deleted/game.dat")" = 900 ] || fail "deleted: game.dat is not 900 bytes"
[ ! -s "$out/deleted.err" ] || fail "deleted: something was said"

# ---- the save folder gone during play (a pulled stick), then back: SOUND twice while it is
# gone (said once; nothing made in its place), a third time once it is back (written there)
mkdir -p "$play/stick/saves"
gameUser "$play/stick"
runScript pulled <<EOF
save-dir $play/stick/saves
start
frames 1
tap 180 140
frames 2
remove $play/stick/saves
set screen Board
tap 177 310
tap 177 310
expect soundOn 1
make-folder $play/stick/saves
tap 177 310
expect soundOn 0
EOF
[ "$(head -c 4 "$play/stick/saves/game.dat" 2>/dev/null)" = "01 1" ] ||
    fail "pulled: game.dat was not written once the folder was back"
[ "$(ls "$play/stick/saves")" = game.dat ] || fail "pulled: files were left beside game.dat: $(ls "$play/stick/saves")"
saidOnce pulled "the folder of $play/stick/saves/game.dat is not there any more"

echo "$name: an unreadable game.dat kept byte for byte, an unwritable folder said once with where and why, a deleted game.dat made again, a pulled folder said once and written again once back"
