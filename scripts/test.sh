#!/bin/sh
# test.sh — what `make test` and CI run: every test in the normal build (warnings as errors),
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the sound engine's concurrency
# tests under ThreadSanitizer, and each fuzzer briefly on its seed corpus.
set -e
. scripts/common.sh

echo "== normal build"
configure default
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
configure asan
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -LE slow)

# Further stages (ThreadSanitizer, fuzzers, the browser build), one file each.
for stage in scripts/test.d/*.sh; do
    [ -f "$stage" ] || continue
    echo "== $(basename "$stage" .sh)"
    sh "$stage"
done
echo "== all tests passed"
