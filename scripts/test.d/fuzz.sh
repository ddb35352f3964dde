#!/bin/sh
# Builds the libFuzzer targets with clang and runs each on its seeds: fuzz/corpus/<name>/ in the
# tree, plus the shared reference modules for the module fuzzers.
#
# CI (make test) runs each target briefly on a fresh work folder. `make fuzz-long` runs the same
# for longer on a corpus that persists between runs, with these settings:
#   SKY_FUZZ_SECONDS   seconds per target (default 20)
#   SKY_FUZZ_CORPUS    folder of the persistent corpus, one subfolder per target (default: none,
#                      a fresh work folder in the build folder each run)
#   SKY_FUZZ_PARALLEL  targets run at the same time (default 1)
#   SKY_FUZZ_BUILD     the build folder (default build-fuzz)
# Each target ends with one line: its executions, executions per second and coverage. A crash
# stops the run with status 1; its input lands in the build folder as crash-*.
set -e
. scripts/common.sh
ls fuzz/*.cpp >/dev/null 2>&1 || { echo "no fuzzers"; exit 0; }
seconds=${SKY_FUZZ_SECONDS:-20}
corpus=${SKY_FUZZ_CORPUS:-}
parallel=${SKY_FUZZ_PARALLEL:-1}
build=${SKY_FUZZ_BUILD:-build-fuzz}
configure fuzz -B "$build"
cmake --build "$build" -j "$jobs"
shared=$(cd .. && pwd)/shared/refdata/mods
logs=$build/fuzz-logs
mkdir -p "$logs"

# One target: fuzz/<name>.cpp. Writes its log to $logs/<name>.log and its summary line to stdout.
fuzz_one() {
    name=$1
    if [ -n "$corpus" ]; then
        work=$corpus/$name
    else
        work=$build/corpus-work/$name
        rm -rf "$work"
    fi
    mkdir -p "$work"
    seeds=""
    [ -d "fuzz/corpus/$name" ] && seeds="fuzz/corpus/$name"
    case "$name" in
        module*) [ -d "$shared" ] && seeds="$seeds $shared" ;;
    esac
    # Walks longer than this only run into their time budget (fuzz/gameWalk.h). The game keeps
    # its loaded sounds and pictures for the process, which the leak check would retry each new
    # walk for; leaks are the sanitizer stage's business.
    limits=""
    [ "$name" = gameWalk ] && limits="-max_len=512 -detect_leaks=0"
    status=0
    ./"$build"/fuzz/"$name" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/" $limits "$work" $seeds >"$logs/$name.log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$name.log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$logs/$name.log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$logs/$name.log" | tail -n 1)
    units=$(ls "$work" | wc -l)
    echo "$name: ${runs:-?} runs in ${seconds}s (${speed:-?}/s), $cov, corpus $units files, status $status"
    if [ "$status" != 0 ]; then
        tail -n 30 "$logs/$name.log"
        return 1
    fi
}

failed=0
running=0
pids=""
for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    echo "fuzzing $name for ${seconds}s"
    fuzz_one "$name" &
    pids="$pids $!"
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        for pid in $pids; do wait "$pid" || failed=1; done
        pids=""
        running=0
    fi
done
for pid in $pids; do wait "$pid" || failed=1; done
exit "$failed"
