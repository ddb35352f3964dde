#!/bin/sh
# test.sh — what `make test` and CI run: every test in the normal build (warnings as errors),
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the sound engine's concurrency
# tests under ThreadSanitizer, and each fuzzer briefly on its seed corpus.
set -e
jobs=$(nproc 2>/dev/null || echo 2)
gen=""
command -v ninja >/dev/null 2>&1 && gen="-G Ninja"

echo "== normal build"
cmake -S . -B build $gen -DSKY_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan $gen -DSKY_WERROR=ON -DSKY_SANITIZE=ON -DSKY_SDL=OFF -DSKY_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -LE slow)

# Further stages (ThreadSanitizer, fuzzers, the browser build), one file each.
for stage in scripts/test.d/*.sh; do
    [ -f "$stage" ] || continue
    echo "== $(basename "$stage" .sh)"
    sh "$stage"
done
echo "== all tests passed"
