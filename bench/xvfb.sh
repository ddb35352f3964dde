# xvfb.sh — sourced by the desktop benchmarks. Sourcing it makes their scratch folder ($work),
# removed at exit with the game ($game_pid) and the Xvfb ($xvfb_pid) ended. start_xvfb starts a
# private Xvfb (1024 x 768) for the game and exports DISPLAY, XDG_RUNTIME_DIR (a private folder)
# and SDL_AUDIODRIVER (the silent driver unless set); it needs fail.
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

start_xvfb() {
    mkdir -p "$work/save" "$work/run"
    chmod 700 "$work/run"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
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
}
