// effectMixerTests.cpp — the voice pass and the echo on blocks made by hand.
#include "soundTestUtil.h"

namespace {

// An engine with no device, its mixer configured by hand, and one output block.
class MixerTest : public ::testing::Test {
protected:
    // The block holds 11025 × (bits/8) × channels / 10 bytes. For stereo 16-bit that is 4410
    // bytes, so 2205 values or 1102.5 frames, which is why tests write 2205 values and treat the
    // last one as a half frame. The fill is 128 for 8-bit blocks and 0 otherwise, and the data
    // starts 32 bytes into the storage.
    void configure(uint32_t channels, uint32_t bits, uint8_t echo = 0) {
        engine.mixer().configure(channels, 11025, bits, 10, echo);
        const uint32_t bytes = 11025 * (bits / 8) * channels / 10;
        storage.assign(32 + bytes, bits == 8 ? 128 : 0);
        // Each call reassigns the storage, so the header pointer must be set again afterwards.
        header.data = storage.data() + 32;
        header.bufferLength = bytes;
    }
    // Music "plays": the mixer then keeps what the block holds.
    void musicPlays() {
        const std::vector<uint8_t> mod = soundtest::tinyModule();
        ASSERT_TRUE(engine.player.loadFromMemory(mod.data(), static_cast<int32_t>(mod.size())));
        // With a playing player the mixer adds voices onto the block instead of clearing it first.
        ASSERT_EQ(engine.player.start(1), 1);
    }
    int addMono16(int32_t frames, int16_t value, bool ramp = false) {
        return engine.addSample("s", 16, 11025, frames, 0, soundtest::mono16(frames, value, ramp), {});
    }
    // Reads through memcpy rather than casting the byte pointer to int16_t.
    int16_t at(std::size_t i) const {
        int16_t v;
        std::memcpy(&v, header.data + 2 * i, 2);
        return v;
    }
    void set(std::size_t i, int16_t v) { std::memcpy(header.data + 2 * i, &v, 2); }
    void mix() { engine.mixer().mixBlock(&header, engine.mixInput()); }

    SoundEngine engine;
    std::vector<uint8_t> storage;
    platform::WaveHeader header;
};

struct VoiceCase {
    const char* what;
    std::vector<int16_t> voices;  // one constant-valued voice each
    int16_t music;                // 0: music stopped
    int16_t expected;
};

// A single voice at full volume gives value × 255 / 256, so 1000 becomes 996. Voices are summed
// and divided by their count, so two 1000s also give 996. Music is added unscaled: 100 + 996 =
// 1096, and 30000 + 9960 saturates to 32767.
TEST_F(MixerTest, VoicesAreAveragedScaledAndClipped) {
    const VoiceCase cases[] = {
        {"one voice", {1000}, 0, 996},
        {"one negative voice", {-1000}, 0, -996},
        {"two equal voices", {1000, 1000}, 0, 996},
        {"two voices average", {1000, -1000}, 0, 0},
        {"music plus voice clips high", {10000}, 30000, 32767},
        {"music plus voice clips low", {-10000}, -30000, -32768},
        {"music plus voice", {1000}, 100, 1096},
    };
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        configure(2, 16);
        if (c.music != 0) {
            musicPlays();
            // Music plays, so the block's existing values act as the music. Stopping the player
            // instead makes the mixer silence the block.
            for (std::size_t i = 0; i < 2205; ++i) set(i, c.music);
        } else {
            engine.player.stop();
        }
        for (int16_t v : c.voices) {
            const int slot = addMono16(5000, v);
            ASSERT_GE(slot, 0);
            ASSERT_EQ(engine.playEffect(slot, 0, 255, 0), 1);
        }
        mix();
        EXPECT_EQ(at(0), c.expected);
        EXPECT_EQ(at(1), c.expected);
        EXPECT_EQ(at(2203), c.expected);
        EXPECT_EQ(at(2204), c.music);  // the half frame is not mixed
        // Drain the voices so the next case starts with an empty list.
        for (EffectVoice* v = engine.voiceHead(); v != nullptr; v = engine.voiceHead()) {
            engine.unlinkVoice(v);
            delete v;
        }
    }
}

TEST_F(MixerTest, NoVoicesLeavesMusicAndSilencesStoppedOrPausedMusic) {
    configure(2, 16);
    for (std::size_t i = 0; i < 2205; ++i) set(i, static_cast<int16_t>(i));
    mix();  // music stopped
    for (std::size_t i = 0; i < 2205; ++i) ASSERT_EQ(at(i), 0);
    musicPlays();
    for (std::size_t i = 0; i < 2205; ++i) set(i, static_cast<int16_t>(i));
    mix();
    for (std::size_t i = 0; i < 2205; ++i) ASSERT_EQ(at(i), static_cast<int16_t>(i));
    engine.player.setPaused(1);
    mix();
    for (std::size_t i = 0; i < 2205; ++i) ASSERT_EQ(at(i), 0);
}

TEST_F(MixerTest, VoiceEndingMidBlockStillCountsAndIsReleased) {
    configure(2, 16);
    // A sample frame goes to both channels, so frame k lands at values 2k and 2k+1. The short
    // voice's last frame, frame 99, is value 199.
    const int longSlot = addMono16(100000, 2000);
    const int shortSlot = addMono16(100, 1000);
    engine.playEffect(longSlot, 0, 255, 0);
    engine.playEffect(shortSlot, 0, 255, 0);
    mix();
    // (2000 + 1000) × 255 / 512 = 1494: the sum divided by two voices and scaled by 255/256.
    EXPECT_EQ(at(0), (3000 * 255) / 512);  // both voices
    EXPECT_EQ(at(2 * 99 + 1), (3000 * 255) / 512);
    // After the short voice ends, the divisor stays at the count taken at block start: 2000 × 255
    // / 512 = 996.
    EXPECT_EQ(at(2 * 100), (2000 * 255) / 512);  // the short one ended, still counted
    EXPECT_EQ(engine.voiceCount(), 1);
    EXPECT_EQ(engine.voiceHead()->sample, engine.sample(longSlot));
    // 1102 is the whole frames in a 2205-value stereo block.
    EXPECT_EQ(engine.voiceHead()->position, 1102);
    mix();
    EXPECT_EQ(at(0), 1992);  // alone now
}

// In one mono block the 100-frame sample plays three times with 2 as the second argument, giving
// 300 values. The voice is then released inside the block, and value 300 stays 0.
TEST_F(MixerTest, RepeatsRestartInTheSameBlockWithoutAGap) {
    configure(1, 16);
    const int slot = addMono16(100, 100, true);  // 100, 101, ... 199
    engine.playEffect(slot, 2, 255, 0);
    mix();
    for (int k = 0; k < 300; ++k) ASSERT_EQ(at(k), ((100 + k % 100) * 255) / 256) << k;
    EXPECT_EQ(at(300), 0);
    EXPECT_EQ(engine.voiceCount(), 0);
}

// 2100 + 253 − 2205 = 148, so the echo of the last block's value lands at value 148 of the next
// block. This shows the delay history is carried across blocks.
TEST_F(MixerTest, EchoComesBack253ValuesLaterAtHalfLevelAcrossBlocks) {
    configure(2, 16, 1);
    musicPlays();
    EXPECT_EQ(engine.mixer().echoDelay, 253u);
    set(10, 1000);
    set(2100, -1000);
    mix();
    EXPECT_EQ(at(10), 1000);
    EXPECT_EQ(at(10 + 253), 500);
    EXPECT_EQ(at(2100), -1000);
    for (std::size_t i = 0; i < 2205; ++i) set(i, 0);
    mix();
    EXPECT_EQ(at(2100 + 253 - 2205), -500);
    EXPECT_EQ(at(10 + 253), 0);
}

TEST_F(MixerTest, EchoIsOffWithOneChannel) {
    configure(1, 16, 1);
    musicPlays();
    set(10, 1000);
    // applyEcho is called directly, so the mixer's voice pass plays no part here.
    engine.mixer().applyEcho(&header);
    EXPECT_EQ(at(10 + 253), 0);
    EXPECT_EQ(at(10), 1000);
}

// 228 is 100 above the 128 midpoint. Scaled by 255/256 that gives 99, so 227 is stored.
TEST_F(MixerTest, EightBitBlocksMixAroundSilence) {
    configure(2, 8);
    std::vector<uint8_t> bytes(1000, 228);  // +100 above silence
    ASSERT_EQ(engine.addSample("b", 8, 11025, 1000, 0, std::move(bytes), {}), 0);
    engine.playEffect(0, 0, 255, 0);
    mix();
    EXPECT_EQ(header.data[0], 128 + 99);
    EXPECT_EQ(header.data[1], 128 + 99);
    EXPECT_EQ(header.data[2 * 1000], 128);  // silence after the sample, cleared to 128
    // Byte 2204 is the half frame of a 2205-byte stereo block and keeps its fill.
    EXPECT_EQ(header.data[2204], 128);
}

TEST_F(MixerTest, SamplesOfAnotherWidthOrWithoutFramesAreNeverMixed) {
    configure(2, 16);
    ASSERT_EQ(engine.addSample("bytes", 8, 11025, 100, 0, std::vector<uint8_t>(100, 255), {}), 0);
    ASSERT_EQ(engine.addSample("none", 16, 11025, 0, 0, {}, {}), 1);
    const int good = addMono16(5000, 1000);
    engine.playEffect(0, 0, 255, 0);
    engine.playEffect(1, 5, 255, 0);
    engine.playEffect(good, 0, 255, 0);
    mix();
    // 996 is 1000 × 255 / 256, divided by one voice only. The 8-bit sample and the zero-frame
    // sample never become counted voices.
    EXPECT_EQ(at(0), 996);  // the good voice alone, not divided by the others
    EXPECT_EQ(engine.voiceCount(), 1);
}

}  // namespace
