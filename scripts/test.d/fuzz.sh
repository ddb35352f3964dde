#!/bin/sh
# Builds the libFuzzer targets with clang and runs each briefly on its seed corpus:
# fuzz/corpus/<name>/ in the tree, plus the shared reference modules for the module fuzzers.
set -e
jobs=$(nproc 2>/dev/null || echo 2)
gen=""
command -v ninja >/dev/null 2>&1 && gen="-G Ninja"
ls fuzz/*.cpp >/dev/null 2>&1 || { echo "no fuzzers"; exit 0; }
seconds=${SKY_FUZZ_SECONDS:-20}
cmake -S . -B build-fuzz $gen -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DSKY_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$jobs"
shared=$(cd .. && pwd)/shared/refdata/mods
for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    work=build-fuzz/corpus-work/$name
    rm -rf "$work"
    mkdir -p "$work"
    seeds=""
    [ -d "fuzz/corpus/$name" ] && seeds="fuzz/corpus/$name"
    case "$name" in
        module*) [ -d "$shared" ] && seeds="$seeds $shared" ;;
    esac
    echo "fuzzing $name for ${seconds}s"
    ./build-fuzz/fuzz/"$name" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
        "$work" $seeds 2>&1 | tail -n 3
done
