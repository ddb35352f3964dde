#!/bin/sh
# modrender.sh BUILD — modrender beside the common command-line tracker player (xmp), each as a
# whole process (start, load, render, write the WAV), on the game's module, at the game's rate
# (11025 Hz, 16-bit stereo) with linear interpolation, the mixing the game's player does.
#
# The two run by turns, SKY_BENCH_RUNS times each (default 21), so a machine busy with other
# work slows both alike; prints the median and the spread (least and most) of each in ms and the
# ratio of the medians, of the CPU time each process used (perf's task-clock, when perf can count)
# and of the wall time. A measurement, not a test.
set -u
build=${1:-build-bench}
runs=${SKY_BENCH_RUNS:-21}
tool=$build/tools/modrender/modrender
module=${SKY_BENCH_MODULE:-$build/generated/120_music.mod}
[ -x "$tool" ] || { echo "modrender: no $tool"; exit 1; }
[ -f "$module" ] || { echo "modrender: no $module"; exit 1; }
if ! command -v xmp >/dev/null 2>&1; then
    sh scripts/deps.sh xmp || { echo "modrender: skipped, xmp is missing"; exit 0; }
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now_us() {
    echo $(($(date +%s%N) / 1000))
}

# One run of the command: its wall time, then its CPU time (user and system, from perf's
# task-clock; "-" without perf) from a second run under perf, in microseconds. The wall time is
# taken without perf around it, which would add its own start to every figure.
timed() {
    t0=$(now_us)
    "$@" >/dev/null 2>&1 || fail "$*"
    wall=$(($(now_us) - t0))
    cpu=-
    if [ -n "$perf" ]; then
        perf stat -x, -e task-clock -o "$work/stat" -- "$@" >/dev/null 2>&1 || fail "$*"
        cpu=$(awk -F, '/task-clock/ { printf "%d", $1 * 1000 }' "$work/stat")
    fi
    echo "$wall $cpu"
}

fail() {
    echo "modrender: failed: $*" >&2
    exit 1
}

perf=""
command -v perf >/dev/null 2>&1 && perf stat -x, -e task-clock -o /dev/null -- true >/dev/null 2>&1 && perf=perf

: >"$work/ours"
: >"$work/theirs"
i=0
while [ "$i" -lt "$runs" ]; do
    timed "$tool" --rate 11025 "$module" "$work/ours.wav" >>"$work/ours"
    timed xmp --quiet --frequency 11025 --interpolation linear --output-file "$work/theirs.wav" \
        "$module" >>"$work/theirs"
    i=$((i + 1))
done

# "median least most" in ms of column $2 of a file of microsecond figures.
summary() {
    awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.1f %.1f %.1f", m / 1000, v[1] / 1000, v[NR] / 1000 }'
}
report() {
    echo "$(summary "$work/ours" "$2") $(summary "$work/theirs" "$2")" | awk -v what="$1" '{
        printf "%-9s modrender %6.1f ms (%.1f-%.1f), xmp %6.1f ms (%.1f-%.1f): %.2fx as fast\n",
            what, $1, $2, $3, $4, $5, $6, $4 / $1 }'
}
echo "the game's module at 11025 Hz, linear interpolation, $runs whole runs each by turns (median, least-most):"
[ -n "$perf" ] && report "CPU time" 2
report "wall time" 1
