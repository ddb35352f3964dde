// soundTestUtil.h — what the sound tests share: WAVE and module images, a fresh headless output.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/virtualClock/audioProbe.h"
#include "sound/soundEngine.h"

namespace soundtest {

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void putTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A RIFF WAVE image as the game's sounds are laid out: "fmt " (18 bytes), "fact", "data".
struct WaveSpec {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 11025;
    uint16_t bits = 16;
    std::vector<uint8_t> data;  // the data chunk's bytes
    const char* firstChunk = "fmt ";
    bool withData = true;
    int32_t dataSizeOverride = -1;  // a data chunk size field other than data.size()
};

inline std::vector<uint8_t> makeWave(const WaveSpec& w) {
    std::vector<uint8_t> b;
    putTag(b, "RIFF");
    put32(b, 0);  // patched below
    putTag(b, "WAVE");
    putTag(b, w.firstChunk);
    put32(b, 18);
    put16(b, w.formatTag);
    put16(b, w.channels);
    put32(b, w.rate);
    put32(b, w.rate * w.channels * w.bits / 8);
    put16(b, static_cast<uint32_t>(w.channels * w.bits / 8));
    put16(b, w.bits);
    put16(b, 0);  // cbSize
    putTag(b, "fact");
    put32(b, 4);
    put32(b, static_cast<uint32_t>(w.data.size() / (w.channels * (w.bits / 8 == 0 ? 1 : w.bits / 8))));
    if (w.withData) {
        putTag(b, "data");
        put32(b, w.dataSizeOverride >= 0 ? static_cast<uint32_t>(w.dataSizeOverride)
                                         : static_cast<uint32_t>(w.data.size()));
        b.insert(b.end(), w.data.begin(), w.data.end());
        if (w.data.size() % 2 != 0) b.push_back(0);
    }
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

inline std::vector<uint8_t> samples16(const std::vector<int16_t>& values) {
    std::vector<uint8_t> b;
    for (int16_t v : values) put16(b, static_cast<uint16_t>(v));
    return b;
}

// A mono 16-bit sample of `frames` values `value` (or value + k when `ramp`).
inline std::vector<uint8_t> mono16(int32_t frames, int16_t value, bool ramp = false) {
    std::vector<uint8_t> b;
    for (int32_t k = 0; k < frames; ++k) put16(b, static_cast<uint16_t>(ramp ? value + k : value));
    return b;
}

// A 4-channel "M.K." module: one looping sample of constant level 64, one pattern whose first row
// plays it on channel 0 at full volume; the song is that one pattern. Loud enough to tell music
// from silence in any block.
inline std::vector<uint8_t> tinyModule() {
    std::vector<uint8_t> m(1084, 0);
    std::memcpy(m.data(), "tiny", 4);
    uint8_t* s1 = m.data() + 20;  // sample header 1
    const uint16_t words = 500;
    s1[22] = words >> 8;
    s1[23] = words & 0xFF;
    s1[24] = 0;   // finetune
    s1[25] = 64;  // volume
    s1[26] = 0;   // loop start
    s1[27] = 0;
    s1[28] = words >> 8;  // loop length: the whole sample
    s1[29] = words & 0xFF;
    m[950] = 1;  // song length
    m[951] = 0;
    m[952] = 0;  // order 0 -> pattern 0
    std::memcpy(m.data() + 1080, "M.K.", 4);
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    const uint16_t period = 428;
    pattern[0] = static_cast<uint8_t>((1 & 0xF0) | (period >> 8));
    pattern[1] = period & 0xFF;
    pattern[2] = static_cast<uint8_t>((1 & 0x0F) << 4);
    pattern[3] = 0;
    m.insert(m.end(), pattern.begin(), pattern.end());
    m.insert(m.end(), words * 2, static_cast<uint8_t>(64));
    return m;
}

// Every test starts from a fresh headless clock and output, with no hook or capture.
class HeadlessSound : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        vclock::audio::reset();
    }
    void TearDown() override {
        engine.reset();
        vclock::audio::reset();
        headless::reset();
    }
    // An engine with the game's device open (2 channels, 11025 Hz, 16 bits, echo as given).
    SoundEngine& openGameDevice(uint8_t echo = 0) {
        engine = std::make_unique<SoundEngine>();
        EXPECT_EQ(engine->openDevice(2, 11025, 16, echo), 0);
        return *engine;
    }
    std::unique_ptr<SoundEngine> engine;
};

// The 16-bit values of a block's data.
inline std::vector<int16_t> values16(const uint8_t* data, std::size_t bytes) {
    std::vector<int16_t> v(bytes / 2);
    std::memcpy(v.data(), data, v.size() * 2);
    return v;
}

}  // namespace soundtest
