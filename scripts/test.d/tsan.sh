#!/bin/sh
# ThreadSanitizer over the sound engine's concurrency tests: the game thread starting voices and
# music while the device's thread refills. Any data race fails the stage.
set -e
jobs=$(nproc 2>/dev/null || echo 2)
gen=""
command -v ninja >/dev/null 2>&1 && gen="-G Ninja"
cmake -S . -B build-tsan $gen -DSKY_WERROR=ON -DSKY_TSAN=ON -DSKY_SDL=OFF -DSKY_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-tsan -j "$jobs" --target sound_tests
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --output-on-failure -R Concurrency)
