// Fuzzes the WAVE reader and the effect path behind it: any bytes either load into a slot that
// then plays through the mixer, or are refused with a code, never read past the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/headless/headless.h"
#include "sound/soundEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the device: 8 or 16 bits, mono or stereo, 11025 or 22050 Hz.
    const uint8_t pick = data[0];
    const uint8_t bits = (pick & 1) ? 8 : 16;
    const uint8_t channels = (pick & 2) ? 1 : 2;
    const uint32_t rate = (pick & 4) ? 22050 : 11025;
    // The image is copied so that a read past its end is caught by the address sanitizer.
    const std::vector<uint8_t> image(data + 1, data + size);

    headless::reset();
    SoundEngine engine;
    if (engine.openDevice(channels, rate, bits, (pick & 8) ? 1 : 0) != 0) std::abort();
    const int slot = engine.loadWave("fuzz", image.data(), static_cast<uint32_t>(image.size()));
    if (slot >= 0) {
        if (engine.playEffect(slot, pick >> 6, 255, (pick >> 4) & 1) != 1) std::abort();
        headless::runFor(300);
    } else if (slot != SoundEngine::kBadWave && slot != SoundEngine::kNotPcm &&
               slot != SoundEngine::kNoData && slot != SoundEngine::kUnsupportedWave) {
        std::abort();
    }
    return 0;
}
