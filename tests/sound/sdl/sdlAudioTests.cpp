// sdlAudioTests.cpp — the desktop wave-out device, heard through SDL's disk driver: what reaches
// the output file is what a sound card would have played.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "sound/soundEngine.h"

namespace {

// Reads the raw output as native-order 16-bit values; an odd trailing byte is dropped.
std::vector<int16_t> readValues(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> v(bytes.size() / 2);
    std::memcpy(v.data(), bytes.data(), v.size() * 2);
    return v;
}

// Counts stereo frames with either channel nonzero. The disk driver pads with silence, so these
// are the frames actually played.
std::size_t heardFrames(const std::vector<int16_t>& out) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) n += out[i] != 0 || out[i + 1] != 0 ? 1 : 0;
    return n;
}

// Every test opens SDL audio on the disk driver writing to its own file.
class SdlAudioTest : public ::testing::Test {
protected:
    // The driver and output file are chosen through environment variables before any device opens.
    // The file is named after the test and removed first, so each test reads only what it
    // produced.
    void SetUp() override {
        ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a previous test left SDL audio open";
        path =
            ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw";
        std::remove(path.c_str());
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    }
    // Each test must close its device, since the next SetUp refuses to start with audio still
    // initialised.
    void TearDown() override { EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "audio left open"; }

    // Records only kWaveDone messages, whose first parameter is the finished header. It appends
    // under the lock and wakes waitReturned.
    static void callback(platform::WaveHandle, unsigned message, void* instance, uintptr_t p1, uintptr_t) {
        if (message != platform::kWaveDone) return;
        auto* self = static_cast<SdlAudioTest*>(instance);
        std::lock_guard<std::mutex> l(self->lock);
        self->returned.push_back(reinterpret_cast<platform::WaveHeader*>(p1));
        self->changed.notify_all();
    }
    // Waits up to 10 seconds for count headers to come back; returns false on timeout.
    bool waitReturned(std::size_t count) {
        std::unique_lock<std::mutex> l(lock);
        return changed.wait_for(l, std::chrono::seconds(10), [&] { return returned.size() >= count; });
    }
    // Stereo 16-bit at 11025 Hz: blockAlign 2 x 2 = 4 and 11025 x 4 = 44100 bytes per second. If
    // the open fails, the handle returned is null.
    platform::WaveHandle open() {
        platform::WaveFormat f;
        f.channels = 2;
        f.samplesPerSec = 11025;
        f.bitsPerSample = 16;
        f.blockAlign = 4;
        f.avgBytesPerSec = 44100;
        platform::WaveHandle h = nullptr;
        EXPECT_EQ(platform::waveOpen(&h, f, &callback, this), platform::kWaveOk);
        return h;
    }

    std::string path;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<platform::WaveHeader*> returned;
};

// A 4410-byte block per test block: frame k holds +a and -a with a = 1000 + block x 100 + k % 100;
// the trailing half frame holds a marker that must never be heard.
struct ToneBlock {
    // 4410 bytes are 2205 values: 1102 whole frames (4408 bytes) and one half frame.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(4410);
    platform::WaveHeader header;
    explicit ToneBlock(int index) {
        std::vector<int16_t> v(2205);
        for (int k = 0; k < 1102; ++k) {
            v[2 * k] = static_cast<int16_t>(1000 + index * 100 + k % 100);
            v[2 * k + 1] = static_cast<int16_t>(-v[2 * k]);
        }
        // Value 2204 is the lone half frame; its marker must never reach the output.
        v[2204] = 12345;
        std::memcpy(bytes.data(), v.data(), bytes.size());
        header.data = bytes.data();
        header.bufferLength = 4410;
    }
};

TEST_F(SdlAudioTest, WholeFramesInOrderWithLeftAndRightInPlace) {
    platform::WaveHandle h = open();
    ASSERT_NE(h, nullptr);
    ToneBlock blocks[3] = {ToneBlock(0), ToneBlock(1), ToneBlock(2)};
    for (ToneBlock& b : blocks) {
        ASSERT_EQ(platform::wavePrepare(h, &b.header), platform::kWaveOk);
        ASSERT_EQ(platform::waveWrite(h, &b.header), platform::kWaveOk);
    }
    ASSERT_TRUE(waitReturned(3));
    // Headers come back in the order they were written.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(returned[i], &blocks[i].header);
    EXPECT_EQ(platform::waveReset(h), platform::kWaveOk);
    EXPECT_EQ(platform::waveClose(h), platform::kWaveOk);

    const std::vector<int16_t> out = readValues(path);
    std::size_t first = 0;
    while (first < out.size() && out[first] == 0) ++first;
    ASSERT_EQ(first % 2, 0u) << "the first value heard is not a left value";
    ASSERT_GE(out.size(), first + 3 * 2204);
    for (int b = 0; b < 3; ++b) {
        for (int k = 0; k < 1102; ++k) {
            // Blocks follow each other directly, 2204 values apart. The half frame is dropped, so
            // block b+1 starts right after block b's last whole frame.
            const std::size_t at = first + static_cast<std::size_t>(b) * 2204 + 2 * k;
            const int16_t a = static_cast<int16_t>(1000 + b * 100 + k % 100);
            ASSERT_EQ(out[at], a) << "block " << b << " frame " << k;
            ASSERT_EQ(out[at + 1], -a) << "block " << b << " frame " << k;
        }
    }
    // Everything after the three blocks is silence, so the 12345 marker was never played.
    for (std::size_t i = first + 3 * 2204; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST_F(SdlAudioTest, VolumeIsAGainAndReadsBackAsSet) {
    // Set with a null handle before the device opens, the volume reads back unchanged through the
    // handle.
    ASSERT_EQ(platform::waveSetVolume(nullptr, 0x12348000u), platform::kWaveOk);
    platform::WaveHandle h = open();
    uint32_t volume = 0;
    EXPECT_EQ(platform::waveGetVolume(h, &volume), platform::kWaveOk);
    EXPECT_EQ(volume, 0x12348000u);
    ToneBlock block(0);
    platform::wavePrepare(h, &block.header);
    platform::waveWrite(h, &block.header);
    ASSERT_TRUE(waitReturned(1));
    platform::waveReset(h);
    platform::waveClose(h);
    // Restores full volume so later tests are unaffected.
    platform::waveSetVolume(nullptr, 0xFFFFFFFFu);

    const std::vector<int16_t> out = readValues(path);
    std::size_t first = 0;
    while (first < out.size() && out[first] == 0) ++first;
    ASSERT_GE(out.size(), first + 2);
    // Both channels come out scaled by 0x8000 / 0xFFFF: 1000 x 32768 / 65535 truncates to 500.
    EXPECT_EQ(out[first], 1000 * 0x8000 / 0xFFFF);
    EXPECT_EQ(out[first + 1], -1000 * 0x8000 / 0xFFFF);
}

// The engine on the desktop device: a stereo effect comes out with its channels in place, and
// the engine leaves the output's volume as it found it.
TEST_F(SdlAudioTest, EngineEffectIsHeardWithLeftAndRightInPlace) {
    ASSERT_EQ(platform::waveSetVolume(nullptr, 0xABCDEF01u), platform::kWaveOk);
    {
        SoundEngine engine;
        ASSERT_EQ(engine.openDevice(2, 11025, 16, 0), 0);
        // Engine volume 255 shows up as a device gain of 0xFF00 in the expected values below.
        engine.setDeviceVolume(255);
        std::vector<uint8_t> left(2 * 5000), right(2 * 5000);
        for (int k = 0; k < 5000; ++k) {
            const int16_t l = 8000, r = -4000;
            std::memcpy(&left[2 * k], &l, 2);
            std::memcpy(&right[2 * k], &r, 2);
        }
        // Stereo flag 1 with separate left and right byte vectors of 5000 16-bit frames each.
        ASSERT_EQ(engine.addSample("tone", 16, 11025, 5000, 1, std::move(left), std::move(right)), 0);
        ASSERT_EQ(engine.playEffect(0, 0, 255, 0), 1);
        // The effect is over once the output holds all its frames (or after a generous bound).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls the output file until all 5000 frames have been played.
        while (heardFrames(readValues(path)) < 5000 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(engine.deviceOpen());
        // The voice is gone once its frames have all been mixed.
        EXPECT_EQ(engine.voiceCount(), 0);
    }
    uint32_t volume = 0;
    EXPECT_EQ(platform::waveGetVolume(nullptr, &volume), platform::kWaveOk);
    EXPECT_EQ(volume, 0xABCDEF01u);
    platform::waveSetVolume(nullptr, 0xFFFFFFFFu);

    const std::vector<int16_t> out = readValues(path);
    // Effect level 8000 x 255 / 256 = 7968, then the device gain 0xFF00 / 0xFFFF.
    const int16_t wantLeft = static_cast<int16_t>(7968 * 0xFF00 / 0xFFFF);
    // -4000 x 255 / 256 truncates to -3984, and the gain gives -3968; the left value works out to
    // 7936.
    const int16_t wantRight = static_cast<int16_t>(-3984 * 0xFF00 / 0xFFFF);
    std::size_t heard = 0;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        if (out[i] == 0 && out[i + 1] == 0) continue;
        ASSERT_EQ(out[i], wantLeft) << "frame " << i / 2;
        ASSERT_EQ(out[i + 1], wantRight) << "frame " << i / 2;
        ++heard;
    }
    // Every nonzero frame matched, and there were exactly 5000, so the effect was neither cut
    // short nor repeated.
    EXPECT_EQ(heard, 5000u);
}

TEST_F(SdlAudioTest, NoAudioDeviceLetsTheGameRunSilent) {
    // An unknown driver makes the device open fail. The engine reports kNoDevice but still accepts
    // volume, samples and effects, so the game runs silent.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SoundEngine engine;
    EXPECT_EQ(engine.openDevice(2, 11025, 16, 0), SoundEngine::kNoDevice);
    EXPECT_FALSE(engine.deviceOpen());
    EXPECT_EQ(engine.setDeviceVolume(255), platform::kWaveOk);
    ASSERT_EQ(engine.addSample("s", 16, 11025, 10, 0, std::vector<uint8_t>(20, 0), {}), 0);
    EXPECT_EQ(engine.playEffect(0, 0, 255, 0), 1);
    // Resets the output volume to full for later tests.
    platform::waveSetVolume(nullptr, 0xFFFFFFFFu);
}

}  // namespace
