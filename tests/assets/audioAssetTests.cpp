// audioAssetTests.cpp — the game's music module (resource 120) and its four sound effects as the
// sound side reads them from the embedded resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "resources/resources.h"

namespace {

// The whole module image; the layout test shows that the header, patterns and sample data add up
// to exactly this.
constexpr size_t kModuleBytes = 106154;
constexpr int kChannels = 8;
// A pattern is 64 rows of 8 channels of 4-byte cells: 2048 bytes.
constexpr int kPatternBytes = 64 * kChannels * 4;
// Title (20), 31 sample headers of 30 bytes, song length, one byte, 128 order entries at 952 and
// the four-byte tag at 1080.
constexpr int kHeaderBytes = 1084;

// Module header words are big-endian; le16 and le32 read the little-endian WAVE fields.
int be16(const unsigned char* p) {
    return (p[0] << 8) | p[1];
}
uint32_t le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
uint32_t le32(const unsigned char* p) {
    return le16(p) | (le16(p + 2) << 16);
}

const resources::ResourceEntry& musicModule() {
    const resources::ResourceEntry* r = resources::findResource(120, "MOD");
    if (r == nullptr) {
        ADD_FAILURE() << "no MOD resource 120";
        std::abort();
    }
    return *r;
}

struct SampleHeader {
    int length;  // bytes
    int finetune;
    int volume;
    int loopStart;   // bytes
    int loopLength;  // bytes
};

// Header k sits at 20 + 30 k; lengths and loop points are stored in 16-bit words and doubled here
// into bytes, so a stored length of 100 becomes 200.
SampleHeader sampleHeader(const unsigned char* module, int k) {
    const unsigned char* h = module + 20 + 30 * k;
    return {be16(h + 22) * 2, h[24], h[25], be16(h + 26) * 2, be16(h + 28) * 2};
}

// The count is one more than the highest pattern number in all 128 order entries, used or not.
int patternCount(const unsigned char* module) {
    return 1 + *std::max_element(module + 952, module + 952 + 128);
}

TEST(MusicModule, LayoutFillsExactlyTheImage) {
    const resources::ResourceEntry& r = musicModule();
    ASSERT_EQ(r.size, kModuleBytes);
    const unsigned char* m = r.data;
    EXPECT_EQ(std::memcmp(m + 1080, "8CHN", 4), 0);
    EXPECT_EQ(m[950], 19) << "song length";
    ASSERT_EQ(patternCount(m), 14);

    // Sample data starts after the patterns, sample 1 first.
    size_t offset = kHeaderBytes + 14 * kPatternBytes;
    int withData = 0;
    int looping = 0;
    for (int k = 0; k < 31; ++k) {
        const SampleHeader s = sampleHeader(m, k);
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(s.finetune, 0);
        EXPECT_LE(s.volume, 64);
        const unsigned char* data = m + offset;
        offset += s.length;
        ASSERT_LE(offset, r.size);
        if (s.length == 0) continue;
        ++withData;
        // A loop of one word (2 bytes) or none counts as a one-shot sample.
        if (s.loopLength > 2) {
            ++looping;
            // The loop ends before the sample does and the byte after it repeats the loop's first
            // byte: the player's interpolation then crosses the joint without a step.
            ASSERT_LT(s.loopStart + s.loopLength, s.length);
            EXPECT_EQ(data[s.loopStart + s.loopLength], data[s.loopStart]);
        } else {
            // A one-shot sample starts and ends at silence: no click when it starts or runs out.
            EXPECT_EQ(data[0], 0);
            EXPECT_EQ(data[s.length - 1], 0);
        }
    }
    EXPECT_EQ(offset, r.size) << "the sample lengths fill the image exactly";
    EXPECT_EQ(withData, 12);
    EXPECT_EQ(looping, 1);
}

// Every cell: only the commands the song is written with, sample numbers that have data, and
// periods that the loader's logarithmic mapping turns into whole semitones (an index that is a
// multiple of 8; the rounded classic periods do not all do so).
TEST(MusicModule, CellsUseTheSongsCommandsAndWholeSemitones) {
    const unsigned char* m = musicModule().data;
    int counts[16] = {};
    int retrigger = 0;
    int delay = 0;
    for (int p = 0; p < patternCount(m); ++p) {
        for (int cell = 0; cell < 64 * kChannels; ++cell) {
            const unsigned char* c = m + kHeaderBytes + p * kPatternBytes + cell * 4;
            SCOPED_TRACE(testing::Message() << "pattern " << p << " row " << cell / kChannels << " channel "
                                            << cell % kChannels);
            // Sample number takes the high nibbles of bytes 0 and 2, the period is 12 bits from
            // byte 0's low nibble and byte 1, and byte 2's low nibble is the command.
            const int sample = (c[0] & 0xF0) | (c[2] >> 4);
            const int period = ((c[0] & 0x0F) << 8) | c[1];
            const int command = c[2] & 0x0F;
            const int param = c[3];
            ++counts[command];
            switch (command) {
                case 0x0:
                    EXPECT_EQ(param, 0) << "no arpeggio";
                    break;
                case 0xA:
                    // A volume slide may go up or down but not name both nibbles at once.
                    EXPECT_TRUE((param >> 4) == 0 || (param & 15) == 0);
                    break;
                case 0xC:
                    EXPECT_LE(param, 64);
                    break;
                case 0xE:
                    // Only retrigger (E9x) and note delay (EDx) are allowed among the extended
                    // commands.
                    retrigger += (param >> 4) == 0x9;
                    delay += (param >> 4) == 0xD;
                    EXPECT_TRUE((param >> 4) == 0x9 || (param >> 4) == 0xD);
                    break;
                case 0xF:
                    EXPECT_EQ(param, 3) << "speed 3 throughout";
                    break;
                default:
                    ADD_FAILURE() << "command " << command;
            }
            if (sample != 0) {
                ASSERT_LE(sample, 31);
                EXPECT_GT(sampleHeader(m, sample - 1).length, 0);
            }
            if (period != 0) {
                // The index counts steps of the given ratio from period 856, plus 8, truncated:
                // 856 gives 8, and 428, an octave higher, gives 104.
                const int index = static_cast<int>((std::log(856.0) - std::log(static_cast<double>(period))) /
                                                       std::log(1.007246412224) +
                                                   8.0);
                EXPECT_GE(index, 0);
                EXPECT_EQ(index % 8, 0) << "period " << period;
                EXPECT_NE(sample, 0) << "every note names its instrument";
            }
        }
    }
    // Each allowed command kind must also actually appear somewhere in the song.
    EXPECT_GT(counts[0xA], 0);
    EXPECT_GT(counts[0xC], 0);
    EXPECT_GT(counts[0xF], 0);
    EXPECT_GT(retrigger, 0);
    EXPECT_GT(delay, 0);
}

TEST(MusicModule, FirstRowSetsSpeedThree) {
    const unsigned char* m = musicModule().data;
    // Row 0 of the pattern that the first order entry names, which is where playback begins.
    const unsigned char* row0 = m + kHeaderBytes + m[952] * kPatternBytes;
    bool speed = false;
    for (int k = 0; k < kChannels; ++k) {
        speed = speed || ((row0[4 * k + 2] & 0x0F) == 0xF && row0[4 * k + 3] == 3);
    }
    EXPECT_TRUE(speed);
}

struct EffectCase {
    // The resource id and the frame count it must have; the image size and data length follow from
    // the count.
    int id;
    uint32_t frames;
};

class SoundEffect : public testing::TestWithParam<EffectCase> {};

TEST_P(SoundEffect, ReadsAsMono16BitWaveWithFmtFactAndData) {
    const EffectCase e = GetParam();
    const resources::ResourceEntry* r = resources::findResource(e.id, "WAVE");
    ASSERT_NE(r, nullptr);
    const unsigned char* w = r->data;
    // 58 header bytes: RIFF header 12, an 18-byte fmt chunk with its 8-byte header, a 12-byte fact
    // chunk and the data chunk's 8-byte header.
    ASSERT_EQ(r->size, 58u + 2u * e.frames);
    EXPECT_EQ(std::memcmp(w, "RIFF", 4), 0);
    EXPECT_EQ(le32(w + 4), r->size - 8);
    EXPECT_EQ(std::memcmp(w + 8, "WAVE", 4), 0);
    EXPECT_EQ(std::memcmp(w + 12, "fmt ", 4), 0);
    // The 18-byte fmt body includes cbSize, which is why fact starts at 38 rather than 36.
    EXPECT_EQ(le32(w + 16), 18u);
    EXPECT_EQ(le16(w + 20), 1u) << "PCM";
    EXPECT_EQ(le16(w + 22), 1u) << "channels";
    EXPECT_EQ(le32(w + 24), 11025u);
    // Byte rate 22050 is 11025 frames per second times 2 bytes per mono 16-bit frame.
    EXPECT_EQ(le32(w + 28), 22050u);
    EXPECT_EQ(le16(w + 32), 2u);
    EXPECT_EQ(le16(w + 34), 16u);
    EXPECT_EQ(le16(w + 36), 0u) << "cbSize";
    EXPECT_EQ(std::memcmp(w + 38, "fact", 4), 0);
    EXPECT_EQ(le32(w + 42), 4u);
    EXPECT_EQ(le32(w + 46), e.frames);
    EXPECT_EQ(std::memcmp(w + 50, "data", 4), 0);
    EXPECT_EQ(le32(w + 54), 2u * e.frames);

    // Starts and ends at silence, and leaves room above it for the music it is mixed onto.
    auto value = [&](uint32_t i) { return static_cast<int16_t>(le16(w + 58 + 2 * i)); };
    // Ends within 64 of zero count as silence.
    EXPECT_LT(std::abs(value(0)), 64);
    EXPECT_LT(std::abs(value(e.frames - 1)), 64);
    int peak = 0;
    for (uint32_t i = 0; i < e.frames; ++i) peak = std::max(peak, std::abs(int{value(i)}));
    EXPECT_GT(peak, 4000);
    EXPECT_LT(peak, 20000);
}

INSTANTIATE_TEST_SUITE_P(GameSounds, SoundEffect,
                         testing::Values(EffectCase{125, 4083}, EffectCase{126, 2519}, EffectCase{115, 33075},
                                         EffectCase{123, 1201}),
                         [](const testing::TestParamInfo<EffectCase>& testInfo) {
                             // Each instance is named by its resource id.
                             return std::to_string(testInfo.param.id);
                         });

}  // namespace
