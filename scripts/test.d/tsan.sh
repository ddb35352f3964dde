#!/bin/sh
# ThreadSanitizer over the sound engine's concurrency tests: the game thread starting voices and
# music while the device's thread refills. Any data race fails the stage.
set -e
. scripts/common.sh
configure tsan
cmake --build build-tsan -j "$jobs" --target sound_tests
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --output-on-failure -R Concurrency)
