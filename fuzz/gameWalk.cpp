// The soak: libFuzzer feeds long random walks of taps, keys, focus changes and time to the whole
// game on the headless platform (fuzz/gameWalk.h); any broken invariant ends the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/gameWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = gameWalk::runWalk(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "gameWalk: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
