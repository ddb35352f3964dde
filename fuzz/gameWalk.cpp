// The soak: libFuzzer feeds long random walks of taps, keys, focus changes and time to the whole
// game on the headless platform (fuzz/gameWalk.h); any broken invariant ends the run. The frames
// are drawn as the desktop and browser games draw them: a frame that would show the picture on
// screen again is skipped (the flow tests check that this shows every frame alike).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/gameWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = gameWalk::runWalk(data, size, gameWalk::Frames::StillSkipped);
    if (!failure.empty()) {
        std::fprintf(stderr, "gameWalk: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
