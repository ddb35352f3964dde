// Tests of the channel mixer and block rendering: volume table, sides, output formats, one-shot
// and looping samples, the loop seam, pause, and the channel states that make no progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "sound/module/modulePlayer.h"
#include "tests/module/moduleImage.h"

using moduletest::CellDef;
using moduletest::ModuleImage;
using moduletest::SampleDef;

namespace {

// A sample whose every byte is `value`.
std::vector<uint8_t> flat(int words, uint8_t value) {
    return std::vector<uint8_t>(static_cast<std::size_t>(words) * 2, value);
}

// The level of byte 0x40 at volume 64 and master level 255: (127 x 64 x 64) / 64.
constexpr int32_t kLevel40 = 8128;

class Mixer : public ::testing::Test {
protected:
    void load(const ModuleImage& image, uint8_t channels = 2, uint8_t bits = 16, uint8_t loop = 1) {
        const std::vector<uint8_t> bytes = image.bytes();
        player->loadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()));
        ASSERT_TRUE(player->setOutputFormat(channels, 11025, bits, 10));
        ASSERT_EQ(player->start(loop), 1);
        block.assign(ModulePlayer::kBlockHeaderBytes + player->blockDataBytes() + 16, 0xA5);
    }
    int render() { return player->renderBlock(block.data()); }
    uint8_t* data() { return block.data() + ModulePlayer::kBlockHeaderBytes; }
    // Sample `i` of the data area as a signed 16-bit little-endian value.
    int32_t sample16(int i) { return static_cast<int16_t>(data()[2 * i] | (data()[2 * i + 1] << 8)); }
    // Runs the first tick (the row's cells take effect) and mixes `count` frames directly.
    void mixFirstRow(int count) {
        left.assign(static_cast<std::size_t>(count), 0);
        right.assign(static_cast<std::size_t>(count), 0);
        ASSERT_TRUE(player->runTick());
        player->mixChannels(left.data(), right.data(), count);
    }
    int32_t stepOf(int k) const {
        return static_cast<int32_t>(player->channel(k).frequency * 1024.0f / 11025.0f);
    }

    std::unique_ptr<ModulePlayer> player = std::make_unique<ModulePlayer>();
    std::vector<uint8_t> block;
    std::vector<int32_t> left, right;
};

TEST(VolumeTable, RangeAndTruncation) {
    ModulePlayer player;
    EXPECT_EQ(player.volumeRow(64)[127], 16129);
    EXPECT_EQ(player.volumeRow(64)[128], -16256);
    EXPECT_EQ(player.volumeRow(1)[255], -1);  // (127 x 1 x -1) / 64 truncates toward zero
    EXPECT_EQ(player.volumeRow(1)[1], 1);
    EXPECT_EQ(player.volumeRow(32)[0x40], 4064);
    int32_t lowest = 0, highest = 0;
    for (int v = 0; v < 65; ++v) {
        for (int b = 0; b < 256; ++b) {
            lowest = std::min(lowest, player.volumeRow(v)[b]);
            highest = std::max(highest, player.volumeRow(v)[b]);
            if (v == 0) {
                EXPECT_EQ(player.volumeRow(v)[b], 0);
            }
        }
    }
    EXPECT_EQ(lowest, -16256);
    EXPECT_EQ(highest, 16129);
    for (uint8_t level : {0, 1}) {
        player.setMasterVolume(level);
        for (int b = 0; b < 256; ++b) EXPECT_EQ(player.volumeRow(64)[b], 0);
    }
}

TEST(OutputFormat, RefusesWhatCannotBeRendered) {
    ModulePlayer player;
    ASSERT_TRUE(player.setOutputFormat(2, 11025, 16, 10));
    EXPECT_FALSE(player.setOutputFormat(0, 22050, 16, 10));
    EXPECT_FALSE(player.setOutputFormat(3, 22050, 16, 10));
    EXPECT_FALSE(player.setOutputFormat(2, 49, 16, 10));
    EXPECT_FALSE(player.setOutputFormat(2, 22050, 16, 0));
    EXPECT_EQ(player.sampleRate(), 11025u);
    EXPECT_EQ(player.blockFrames(), 1102);
    EXPECT_EQ(player.blockDataBytes(), 4410u);
}

// Exactly blockFrames frames are written; the rest of the data area and the header stay.
TEST_F(Mixer, WritesWholeFramesOnly) {
    const struct {
        uint8_t channels;
        uint8_t bits;
        uint32_t dataBytes;
        uint32_t written;
    } cases[] = {{2, 16, 4410, 4408}, {1, 16, 2205, 2204}, {2, 8, 2205, 2204}, {1, 8, 1102, 1102}};
    for (const auto& c : cases) {
        load(ModuleImage("M.K.", 4, 1), c.channels, c.bits);
        EXPECT_EQ(player->blockDataBytes(), c.dataBytes);
        EXPECT_EQ(render(), 1);
        for (int i = 0; i < ModulePlayer::kBlockHeaderBytes; ++i) ASSERT_EQ(block[i], 0xA5);
        const uint8_t silence = c.bits == 8 ? 128 : 0;
        for (uint32_t i = 0; i < c.written; ++i) ASSERT_EQ(data()[i], silence) << i;
        for (uint32_t i = c.written; i < c.dataBytes + 16; ++i) ASSERT_EQ(data()[i], 0xA5) << i;
        player->stop();
    }
}

TEST_F(Mixer, ChannelsGoToFixedSides) {
    for (int k = 0; k < 8; ++k) {
        ModuleImage image("8CHN", 8, 1);
        image.sample(1, {64, 0, 64, 0, 64, flat(64, 0x40)});
        image.cell(0, 0, k, {1, 428, 0, 0});
        load(image);
        render();
        const bool onLeft = k % 4 == 0 || k % 4 == 3;
        EXPECT_EQ(sample16(200), onLeft ? kLevel40 >> 1 : 0) << "channel " << k;
        EXPECT_EQ(sample16(201), onLeft ? 0 : kLevel40 >> 1) << "channel " << k;
        player->stop();
    }
}

TEST_F(Mixer, ConversionOfEachFormat) {
    const struct {
        uint8_t channels;
        uint8_t bits;
        uint8_t fill;                // the byte every sample holds
        std::vector<int32_t> frame;  // the first frame's samples
    } cases[] = {
        {2, 16, 0x40, {4 * kLevel40 >> 1, 4 * kLevel40 >> 1}},
        {1, 16, 0x40, {8 * kLevel40 >> 1}},
        {2, 8, 0x40, {((4 * kLevel40) >> 9) + 128, ((4 * kLevel40) >> 9) + 128}},
        {1, 8, 0x40, {((8 * kLevel40) >> 9) + 128}},        // 255 exactly
        {2, 16, 0x80, {4 * -16256 >> 1, 4 * -16256 >> 1}},  // the loudest sum still fits
        {1, 16, 0x80, {-32768}},                            // saturated
        {2, 8, 0x80, {1, 1}},
        {1, 8, 0x80, {0}},  // saturated
        {1, 16, 0x7F, {32767}},
    };
    for (const auto& c : cases) {
        ModuleImage image("8CHN", 8, 1);
        image.sample(1, {64, 0, 64, 0, 64, flat(64, c.fill)});
        for (int k = 0; k < 8; ++k) image.cell(0, 0, k, {1, 428, 0, 0});
        load(image, c.channels, c.bits);
        render();
        for (std::size_t i = 0; i < c.frame.size(); ++i) {
            const int32_t got = c.bits == 8 ? data()[i] : sample16(static_cast<int>(i));
            EXPECT_EQ(got, c.frame[i])
                << int(c.channels) << "ch " << int(c.bits) << "-bit fill " << int(c.fill) << " sample " << i;
        }
        player->stop();
    }
}

// A one-shot sample is mixed for (L - pos - 1) / (step + 1) frames per span: the divisor is
// step + 1, and the last byte or so is never played.
TEST_F(Mixer, OneShotSpanUsesStepPlusOne) {
    ModuleImage image("M.K.", 4, 1);
    image.sample(1, {8, 0, 64, 0, 1, flat(8, 0x40)});
    image.cell(0, 0, 0, {1, 428, 0, 0});
    load(image);
    mixFirstRow(200);
    const int32_t step = stepOf(0);
    ASSERT_GT(step, 100);
    const int32_t frames = (16 * 1024 - 1) / (step + 1);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(left[i], i < frames ? kLevel40 : 0) << i;
    EXPECT_EQ(player->channel(0).position, frames * step);
    // The next span starts too close to the end to mix anything.
    player->mixChannels(left.data(), right.data(), 200);
    EXPECT_EQ(*std::max_element(left.begin(), left.end()), 0);
}

// At the loop seam the last loop byte blends toward the guard copy of the loop's first byte, or
// toward the sample's first byte when the loop ends at the sample's end.
TEST_F(Mixer, LoopSeamPartner) {
    // Bytes 0..11; loop 4..7. Byte 7 is 0 and byte 4 is 100: between 7 and the partner the level
    // rises when the partner is the guard (100) and falls when it is byte 8 (-100) or byte 0.
    std::vector<uint8_t> bytes = {20, 20, 20, 20, 100, 50, 50, 0, 0x9C, 0x9C, 0x9C, 0x9C};
    ModuleImage image("M.K.", 4, 1);
    image.sample(1, {6, 0, 64, 2, 2, bytes});
    std::vector<uint8_t> atEnd(bytes.begin(), bytes.begin() + 8);
    atEnd[0] = 0x9C;
    image.sample(2, {4, 0, 64, 2, 2, atEnd});
    image.cell(0, 0, 0, {1, 856, 0, 0});
    image.cell(0, 0, 1, {2, 856, 0, 0});
    load(image);
    mixFirstRow(400);
    EXPECT_EQ(player->sample(1).data[8], 100);
    // Skip the first pass (byte 0 of sample 2 is negative) and look at the loop only.
    const auto lowest = [](const std::vector<int32_t>& v) {
        return *std::min_element(v.begin() + 40, v.end());
    };
    EXPECT_GE(lowest(left), 0);   // guard partner: never below byte 7's level
    EXPECT_LT(lowest(right), 0);  // partner data[0] = -100
}

TEST_F(Mixer, LevelZeroIsSilentButTheSongAdvances) {
    ModuleImage image("M.K.", 4, 1);
    image.sample(1, {64, 0, 64, 0, 64, flat(64, 0x40)});
    image.cell(0, 0, 0, {1, 428, 0, 0});
    load(image);
    player->setMasterVolume(0);
    for (int b = 0; b < 3; ++b) render();
    for (uint32_t i = 0; i < 4408; ++i) ASSERT_EQ(data()[i], 0);
    EXPECT_EQ(player->row(), 3);  // 3306 frames: ticks 0..15, rows at ticks 0, 6 and 12
}

TEST_F(Mixer, TicksCarryAcrossBlocks) {
    ModuleImage image("M.K.", 4, 1);
    image.cell(0, 0, 0, {0, 0, 0xF, 3});
    load(image);
    render();
    render();
    // 2204 frames: ticks start at 0, 220, .. 2200; rows at every third tick.
    EXPECT_EQ(player->row(), 4);
    EXPECT_EQ(player->samplesLeftInTick(), 216);
}

TEST_F(Mixer, IdleAndPausedBlocks) {
    ModulePlayer idle;
    ASSERT_TRUE(idle.setOutputFormat(2, 11025, 16, 10));
    std::vector<uint8_t> untouched(ModulePlayer::kBlockHeaderBytes + 4410, 0xA5);
    EXPECT_EQ(idle.renderBlock(untouched.data()), 1);
    EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](uint8_t b) { return b == 0xA5; }));

    ModuleImage image("M.K.", 4, 1);
    image.sample(1, {64, 0, 64, 0, 64, flat(64, 0x40)});
    image.cell(0, 0, 0, {1, 428, 0, 0});
    load(image);
    render();
    const int32_t row = player->row();
    player->setPaused(1);
    EXPECT_EQ(render(), 0);
    EXPECT_TRUE(player->playing());
    for (uint32_t i = 0; i < 4410; ++i) ASSERT_EQ(data()[i], 0) << i;  // the whole data area
    EXPECT_EQ(data()[4410], 0xA5);
    EXPECT_EQ(player->row(), row);
    player->setPaused(2);  // only 1 pauses
    EXPECT_EQ(render(), 1);
    EXPECT_EQ(sample16(0), kLevel40 >> 1);
}

TEST_F(Mixer, SongEndInsideABlockStopsThePlayer) {
    for (uint8_t loop : {0, 1}) {
        load(ModuleImage("M.K.", 4, 1), 2, 16, loop);
        // Row 63 starts at tick 378, frame 83160, inside block 75.
        int blocks = 0;
        int result = 1;
        while (result == 1 && blocks < 200) {
            result = render();
            ++blocks;
        }
        if (loop) {
            EXPECT_EQ(blocks, 200);
            EXPECT_TRUE(player->playing());
        } else {
            EXPECT_EQ(blocks, 76);
            EXPECT_FALSE(player->playing());
        }
        player->stop();
    }
}

// Channel states that cannot advance: nothing hangs, nothing is read out of bounds.
TEST_F(Mixer, ChannelsThatMakeNoProgress) {
    ModuleImage image("M.K.", 4, 1);
    image.sample(1, {64, 0, 64, 0, 64, flat(64, 0x40)});  // looping
    image.sample(2, {64, 0, 64, 0, 1, flat(64, 0x40)});   // one-shot
    image.sample(3, {0, 0, 64, 0, 0, {}});                // empty
    image.cell(0, 0, 0, {1, 0, 0, 0});                    // a sample but no note yet: frequency 0
    image.cell(0, 0, 1, {2, 0, 0, 0});
    image.cell(0, 0, 2, {3, 428, 0, 0});
    load(image);
    mixFirstRow(300);
    // Looping with step 0: silent. One-shot with step 0: holds its level at the position.
    EXPECT_EQ(*std::max_element(left.begin(), left.end()), 0);
    EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](int32_t v) { return v == kLevel40; }));
    EXPECT_EQ(player->channel(0).position, 0);
    EXPECT_EQ(player->channel(1).position, 0);
}

// A loop of no bytes holds the level at its start once reached; at the sample's end that level
// is the spare byte, 0. A loop starting past the end plays the sample once.
TEST_F(Mixer, ZeroLengthLoopsHoldTheirStart) {
    std::vector<uint8_t> bytes(32, 0x20);
    bytes[16] = 0x40;
    ModuleImage image("M.K.", 4, 1);
    image.sample(1, {16, 0, 64, 8, 0, bytes});   // loop start 16, length 0
    image.sample(2, {16, 0, 64, 16, 4, bytes});  // loop start at the end: one pass
    image.cell(0, 0, 0, {1, 856, 0, 0});
    image.cell(0, 0, 1, {2, 856, 0, 0});
    load(image);
    mixFirstRow(1000);
    const int32_t step = stepOf(0);
    const int32_t reached = 16 * 1024 / step + 1;
    for (int i = reached; i < 1000; ++i) ASSERT_EQ(left[i], kLevel40) << i;
    const int32_t played = 32 * 1024 / step + 1;
    EXPECT_NE(right[played - 2], 0);
    for (int i = played; i < 1000; ++i) ASSERT_EQ(right[i], 0) << i;
}

TEST_F(Mixer, LoopStartingPastACutSampleEndPlaysOnce) {
    ModuleImage image("M.K.", 4, 1);
    image.sample(1, {32, 0, 64, 20, 8, flat(32, 0x40)});
    image.cell(0, 0, 0, {1, 856, 0, 0});
    std::vector<uint8_t> bytes = image.bytes();
    bytes.resize(bytes.size() - 40);  // 24 of the 64 bytes remain, the loop starts at 40
    player->loadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(player->setOutputFormat(2, 11025, 16, 10));
    ASSERT_EQ(player->start(1), 1);
    ASSERT_EQ(player->sample(1).length, 24);
    mixFirstRow(1000);
    EXPECT_EQ(left[0], kLevel40);
    EXPECT_EQ(left[999], 0);
}

}  // namespace
