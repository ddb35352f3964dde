# lib.sh — what the desktop window tests share; sourced by the window tests (smoke.sh, play.sh,
# name.sh, windowsWindow.sh and the others).
#
# The caller sets `work` (its output folder) before sourcing. Everything started here is killed
# on exit, by its own process id.

# The game speaks English here whatever the machine's language: its messages and pictures are
# compared with English ones.
export LC_ALL=C.UTF-8
unset LANGUAGE

title="Skytally v1.0"
scale=2
xvfb_pid=""
game_pid=""
extra_pids=""

fail() {
    echo "$test_name: FAIL: $*" >&2
    for f in "$work"/game*.log; do
        [ -s "$f" ] && { echo "--- $f" >&2; tail -20 "$f" >&2; }
    done
    exit 1
}

cleanup() {
    for pid in $game_pid $extra_pids $xvfb_pid; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (make deps installs it)"
    done
}

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
wait_for() {
    tries=$1
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# True while process $1 runs (an ended child that was not waited for yet does not count).
running() {
    [ -r "/proc/$1/stat" ] && grep -q '^[0-9]* ([^)]*) [^ZX]' "/proc/$1/stat" 2>/dev/null
}

# Waits up to $2 tenths of a second for child $1 to end and puts its exit status in $status;
# false when it is still running then.
wait_end() {
    wait_for "$2" sh -c "! grep -q '^[0-9]* ([^)]*) [^ZX]' /proc/$1/stat 2>/dev/null" || return 1
    wait "$1"
    status=$?
    return 0
}

# A private X server: Xvfb picks a free display itself and writes its number to fd 3. It never
# resets when its last client leaves (-noreset): a game started while the server regenerates
# finds no display and cannot make its window. The software renderer gives exact colours; the
# instance lock and socket go to a private folder so a game running on this machine is neither
# disturbed nor found.
start_xvfb() {
    mkdir -p "$work/run"
    chmod 700 "$work/run"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 100 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start"
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
    export SDL_RENDER_DRIVER=software
    export SDL_AUDIODRIVER=dummy
    export XDG_RUNTIME_DIR="$work/run"
}

# Starts the game ($game) with the arguments given, logging to $work/game1.log, and waits for its
# window; the window id lands in $win. (X tools that hang are given up after 20 s, so a stuck X
# server ends in a message, not in the test's time-out.)
start_game() {
    "$game" "$@" >"$work/game1.log" 2>&1 &
    game_pid=$!
    win=""
    tries=150
    while [ "$tries" -gt 0 ] && [ -z "$win" ]; do
        running "$game_pid" || fail "the game ended before its window appeared"
        win=$(timeout 20 xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
        [ -n "$win" ] || sleep 0.1
        tries=$((tries - 1))
    done
    [ -n "$win" ] || fail "no window titled '$title'"
}

window_size() {
    xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p'
}

# Screenshots of the window (into $work/$1.png) until the picture, cut to the centred
# 240 x 320 times $scale and scaled back, equals reference $2 (a headless shot); up to $3 tenths
# of a second (default 100). The fuzz forgives the last bit of the 8-bit widening, where SDL
# rounds down and the headless writer repeats the top bits; one RGB565 step (4 or 8) still
# counts. With no reference ($2 empty): until the picture has more than one colour. A screenshot
# that hangs (the X server busy) is given up after 20 s and counts as a failed try, here and in
# window_until.
window_shows() {
    name=$1
    ref=$2
    tries=$(( ${3:-100} / 2 ))
    diff="?"
    while [ "$tries" -gt 0 ]; do
        if timeout 20 import -window "$win" "$work/$name.png" 2>/dev/null &&
            convert "$work/$name.png" -gravity center -crop "$((240 * scale))x$((320 * scale))+0+0" +repage \
                -sample "$((100 / scale))%" "$work/$name-1x.png" 2>/dev/null; then
            if [ -n "$ref" ]; then
                diff=$(compare -metric AE -fuzz 1% "$work/$name-1x.png" "$ref" null: 2>&1)
                [ "$diff" = 0 ] && return 0
            else
                [ "$(identify -format %k "$work/$name.png")" -gt 1 ] && return 0
            fi
        fi
        sleep 0.2
        tries=$((tries - 1))
    done
    echo "$test_name: $name: last difference from $ref: $diff pixels" >&2
    return 1
}

# A tap at screen pixel ($1, $2): the middle of its window pixels, down, a moment, up.
tap() {
    xdotool mousemove --window "$win" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)) \
        mousedown 1 sleep 0.15 mouseup 1
}

# Pixels that differ between two screenshots of the whole window.
differing() {
    compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1
}

# Screenshots (into $work/$1.png) until test $2 ("more" or "less") holds for the number of
# pixels that differ from $3, against $4; up to 10 s.
window_until() {
    tries=50
    while [ "$tries" -gt 0 ]; do
        if timeout 20 import -window "$win" "$work/$1.png" 2>/dev/null; then
            n=$(differing "$work/$1.png" "$3")
            case "$2" in
                more) [ "$n" -gt "$4" ] 2>/dev/null && return 0 ;;
                less) [ "$n" -lt "$4" ] 2>/dev/null && return 0 ;;
            esac
        fi
        sleep 0.2
        tries=$((tries - 1))
    done
    echo "$test_name: $1: $n pixels differ from $3" >&2
    return 1
}

# The headless runner's pictures of the home menu and of the tutorial PLAY opens, as the window
# tests compare them: $work/ref/home.png and $work/ref/tutorial.png, the save in $work/ref/save.
# The arguments are the command that runs the headless runner (it gets the script's path last).
reference_shots() {
    mkdir -p "$work/ref/save"
    cat >"$work/ref/script.sky" <<EOS
save-dir $work/ref/save
start
frames 60
shot $work/ref/home.png
tap $play
frames 320
shot $work/ref/tutorial.png
EOS
    "$@" "$work/ref/script.sky" >"$work/ref/log" 2>&1 ||
        fail "the headless runner could not make the reference pictures: $(cat "$work/ref/log")"
}
