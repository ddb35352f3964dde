// soundEngineTests.cpp — the output device's life: opening, the two circulating blocks, refills,
// failures, volumes, music requests and the engine's end.
#include <algorithm>
#include <cstring>

#include "soundTestUtil.h"

namespace {

using soundtest::HeadlessSound;

// Holds one played block; `data` tells which of the engine's two buffers was played, and `values`
// copies its samples at play time, because the next refill overwrites the same buffer.
struct PlayedBlock {
    const uint8_t* data;
    std::vector<int16_t> values;
};

// Records every block the headless output plays.
class EngineTest : public HeadlessSound {
protected:
    // The base SetUp resets the audio probe, which clears any hook, so the played-block hook has
    // to be installed after it.
    void SetUp() override {
        HeadlessSound::SetUp();
        vclock::audio::setPlayedHook(
            [this](const uint8_t* data, std::size_t bytes, const platform::WaveFormat&) {
                // Copies the samples while the block is playing; reading through `data` later
                // would see whatever the following refill wrote.
                played.push_back({data, soundtest::values16(data, bytes)});
            });
    }
    // A block with no values counts as silent, since all_of is true on an empty range.
    static bool silent(const PlayedBlock& b) {
        return std::all_of(b.values.begin(), b.values.end(), [](int16_t v) { return v == 0; });
    }
    void loadTinyModule(SoundEngine& e) {
        const std::vector<uint8_t> mod = soundtest::tinyModule();
        ASSERT_EQ(e.loadMusic(mod.data(), static_cast<int32_t>(mod.size())), 1);
    }
    std::vector<PlayedBlock> played;
};

struct BadOpen {
    uint8_t channels;
    uint32_t rate;
    uint8_t bits;
    int result;
};

// One engine is reused for every case, so each refusal is also shown to leave no channels, rate,
// bits, blocks or open device behind from the case before it.
TEST_F(EngineTest, OpenDeviceRefusesBadArgumentsAndKeepsTheFormat) {
    const BadOpen cases[] = {
        {3, 11025, 16, SoundEngine::kBadChannels}, {0, 11025, 16, SoundEngine::kBadChannels},
        {2, 12000, 16, SoundEngine::kBadRate},     {2, 0, 16, SoundEngine::kBadRate},
        {2, 11025, 12, SoundEngine::kBadBits},     {1, 8000, 24, SoundEngine::kBadBits},
    };
    SoundEngine e;
    for (const BadOpen& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.channels) << " " << c.rate << " " << int(c.bits));
        EXPECT_EQ(e.openDevice(c.channels, c.rate, c.bits, 0), c.result);
        EXPECT_EQ(e.channels(), 0);
        EXPECT_EQ(e.sampleRate(), 0u);
        EXPECT_EQ(e.bitsPerSample(), 0);
        EXPECT_FALSE(e.deviceOpen());
        EXPECT_EQ(e.block(0), nullptr);
        EXPECT_EQ(vclock::audio::openDevices(), 0);
    }
}

struct Geometry {
    uint8_t channels;
    uint32_t rate;
    uint8_t bits;
    uint32_t dataBytes;
    uint16_t blockAlign;
    uint32_t bytesPerSecond;
};

// Each block holds a tenth of a second of bytes (avgBytesPerSec / 10); for example, mono 8000 Hz
// 8-bit gives 8000 bytes per second, so blocks of 800 bytes.
TEST_F(EngineTest, BlockGeometryAndDeviceFormat) {
    const Geometry cases[] = {
        {2, 11025, 16, 4410, 4, 44100},
        {1, 8000, 8, 800, 1, 8000},
        {1, 22050, 16, 4410, 2, 44100},
        {2, 44100, 16, 17640, 4, 176400},
    };
    for (const Geometry& g : cases) {
        SCOPED_TRACE(testing::Message() << int(g.channels) << " " << g.rate << " " << int(g.bits));
        SoundEngine e;
        ASSERT_EQ(e.openDevice(g.channels, g.rate, g.bits, 0), 0);
        for (int i = 0; i < 2; ++i) {
            const platform::WaveHeader* h = e.block(i);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->bufferLength, g.dataBytes);
            // The header and its data share one allocation, with the data starting 32 bytes after
            // the header.
            EXPECT_EQ(h->data, reinterpret_cast<const uint8_t*>(h) + 32);
            // `user` carries the engine's address so that the static device callback can find its
            // engine.
            EXPECT_EQ(h->user, reinterpret_cast<uintptr_t>(&e));
            EXPECT_EQ(h->loops, 0u);
        }
        const platform::WaveFormat f = vclock::audio::lastFormat();
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.channels, g.channels);
        EXPECT_EQ(f.samplesPerSec, g.rate);
        EXPECT_EQ(f.avgBytesPerSec, g.bytesPerSecond);
        EXPECT_EQ(f.blockAlign, g.blockAlign);
        EXPECT_EQ(f.bitsPerSample, g.bits);
        EXPECT_EQ(f.cbSize, 0);
        // Both blocks are queued at open, before anything is asked of the engine.
        EXPECT_EQ(vclock::audio::queuedBlocks(), 2u);
    }
}

// Each block lasts 100 ms, so 600 ms plays six blocks. The first two were queued silent at open;
// music appears only from the first refill on.
TEST_F(EngineTest, FirstTwoBlocksAreSilentThenMusicFollowsAndBlocksAlternate) {
    SoundEngine& e = openGameDevice();
    loadTinyModule(e);
    EXPECT_EQ(e.startMusic(1), 1);
    headless::runFor(600);
    ASSERT_EQ(played.size(), 6u);
    EXPECT_TRUE(silent(played[0]));
    EXPECT_TRUE(silent(played[1]));
    for (std::size_t i = 2; i < played.size(); ++i) EXPECT_FALSE(silent(played[i])) << "block " << i;
    // Block 0, block 1, block 0, ...: each refill fills the block just played.
    for (std::size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ(played[i].data, e.block(static_cast<int>(i % 2))->data);
    // Six blocks played, an even count, so the alternation is back at block 0.
    EXPECT_EQ(e.nextBlock(), 0);
    // Whole frames only: 1102 frames, the trailing value of the 4410-byte block is not played.
    EXPECT_EQ(played[2].values.size(), 2204u);
}

// With nothing to mix, every refill over ten 100 ms blocks still writes zeros.
TEST_F(EngineTest, NoMusicAndNoVoicesGiveSilence) {
    openGameDevice();
    headless::runFor(1000);
    ASSERT_EQ(played.size(), 10u);
    for (const PlayedBlock& b : played) EXPECT_TRUE(silent(b));
}

TEST_F(EngineTest, FailedWriteInARefillClosesTheDevice) {
    SoundEngine& e = openGameDevice();
    // With a count of 0 the very next write fails. That is the refill after block 0 ends at 100
    // ms, so exactly one block is ever played.
    vclock::audio::failWriteAfter(0);
    headless::runFor(100);
    EXPECT_FALSE(e.deviceOpen());
    EXPECT_EQ(e.block(0), nullptr);
    EXPECT_EQ(e.block(1), nullptr);
    // The other block was taken back before the blocks were released, and the device closed.
    EXPECT_EQ(vclock::audio::queuedBlocks(), 0u);
    EXPECT_EQ(vclock::audio::openDevices(), 0);
    // A closed engine answers a refill request with -1.
    EXPECT_EQ(e.refillBlock(), -1);
    headless::runFor(1000);
    EXPECT_EQ(played.size(), 1u);
    // Effects started now stay in the list; nothing advances them.
    ASSERT_EQ(e.addSample("s", 16, 11025, 10, 0, std::vector<uint8_t>(20, 1), {}), 0);
    EXPECT_EQ(e.playEffect(0, 0, 255, 0), 1);
    headless::runFor(500);
    EXPECT_EQ(e.voiceCount(), 1);
}

TEST_F(EngineTest, RefusedBlockAtOpenReturnsMinusFive) {
    SoundEngine e;
    // Opening takes back block 0 as well and closes the device, so a half-queued open leaves
    // nothing playing.
    vclock::audio::failWriteAfter(1);  // block 0 is accepted, block 1 refused
    EXPECT_EQ(e.openDevice(2, 11025, 16, 0), SoundEngine::kBlockRefused);
    EXPECT_FALSE(e.deviceOpen());
    EXPECT_EQ(e.block(0), nullptr);
    EXPECT_EQ(vclock::audio::queuedBlocks(), 0u);
    EXPECT_EQ(vclock::audio::openDevices(), 0);
    headless::runFor(500);
    EXPECT_TRUE(played.empty());
}

TEST_F(EngineTest, NoDeviceLeavesTheGameSilentButWorking) {
    vclock::audio::setDeviceAvailable(false);
    SoundEngine e;
    // The engine stays usable without a device: requests succeed, voices and music state are kept,
    // and no block is ever played.
    EXPECT_EQ(e.openDevice(2, 11025, 16, 0), SoundEngine::kNoDevice);
    // The format is stored, the mixer and player configured; no blocks exist.
    EXPECT_EQ(e.sampleRate(), 11025u);
    // 2205 is the 4410-byte stereo 16-bit block divided into 2-byte values.
    EXPECT_EQ(e.mixer().valuesPerBlock, 2205u);
    EXPECT_EQ(e.block(0), nullptr);
    ASSERT_EQ(e.addSample("s", 16, 11025, 10, 0, std::vector<uint8_t>(20, 1), {}), 0);
    EXPECT_EQ(e.playEffect(0, 0, 255, 0), 1);
    loadTinyModule(e);
    EXPECT_EQ(e.startMusic(1), 1);
    EXPECT_EQ(e.musicPlaying(), 1);
    EXPECT_EQ(e.setDeviceVolume(255), platform::kWaveOk);
    headless::runFor(1000);
    EXPECT_EQ(e.voiceCount(), 1);
    EXPECT_TRUE(played.empty());
}

struct VolumeCase {
    uint8_t level;
    uint32_t word;
};

TEST_F(EngineTest, DeviceVolumeIsLevelTimes256InTheLowWord) {
    // The word is level × 256; for example, 128 × 256 = 0x8000 and 255 × 256 = 0xFF00.
    const VolumeCase cases[] = {{255, 0xFF00}, {0, 0}, {1, 0x100}, {128, 0x8000}};
    SoundEngine& e = openGameDevice();
    for (const VolumeCase& c : cases) {
        EXPECT_EQ(e.setDeviceVolume(c.level), platform::kWaveOk);
        EXPECT_EQ(e.deviceVolume(), c.level);
        EXPECT_EQ(vclock::audio::volume(), c.word);
    }
    // Without a device the level is stored and still reaches the output.
    SoundEngine closed;
    closed.setDeviceVolume(7);
    EXPECT_EQ(closed.deviceVolume(), 7);
    EXPECT_EQ(vclock::audio::volume(), 0x700u);
}

TEST_F(EngineTest, DestructorRestoresTheVolumeFoundAtOpen) {
    // Whatever volume the output has before open is the one the engine saves at open.
    ASSERT_EQ(platform::waveSetVolume(nullptr, 0x12345678u), platform::kWaveOk);
    {
        SoundEngine e;
        ASSERT_EQ(e.openDevice(2, 11025, 16, 0), 0);
        EXPECT_EQ(e.savedDeviceVolume(), 0x12345678u);
        e.setDeviceVolume(255);
        EXPECT_EQ(vclock::audio::volume(), 0xFF00u);
        headless::runFor(250);
    }
    EXPECT_EQ(vclock::audio::volume(), 0x12345678u);
    EXPECT_EQ(vclock::audio::openDevices(), 0);
    EXPECT_EQ(vclock::audio::queuedBlocks(), 0u);
}

TEST_F(EngineTest, ReopeningStopsTheOldDeviceFirst) {
    ASSERT_EQ(platform::waveSetVolume(nullptr, 0xABCDu), platform::kWaveOk);
    SoundEngine& e = openGameDevice();
    e.setDeviceVolume(255);
    headless::runFor(150);
    // Reopening closes the old device first. That close restores 0xABCD, so the new open saves
    // 0xABCD, not the 0xFF00 set above.
    ASSERT_EQ(e.openDevice(1, 22050, 16, 0), 0);
    EXPECT_EQ(vclock::audio::openDevices(), 1);
    EXPECT_EQ(vclock::audio::queuedBlocks(), 2u);
    // The old device gave its volume back, so the new one saves the original again.
    EXPECT_EQ(e.savedDeviceVolume(), 0xABCDu);
    // Mono 22050 Hz 16-bit is 44100 bytes per second, so 4410-byte blocks.
    EXPECT_EQ(e.block(0)->bufferLength, 4410u);
    played.clear();
    headless::runFor(300);
    EXPECT_EQ(played.size(), 3u);
    // A bad format on an open device still closes it.
    EXPECT_EQ(e.openDevice(2, 12000, 16, 0), SoundEngine::kBadRate);
    EXPECT_EQ(vclock::audio::openDevices(), 0);
    EXPECT_FALSE(e.deviceOpen());
}

TEST_F(EngineTest, PausingTheMusicKeepsEffectsPlaying) {
    // A block is heard two blocks after its refill: block n played at (n + 1) x 100 ms was
    // refilled at (n - 1) x 100 ms.
    SoundEngine& e = openGameDevice();
    loadTinyModule(e);
    // A long constant-level mono sample that outlasts the whole test, so the effect is present in
    // every block after its start.
    ASSERT_EQ(e.addSample("tone", 16, 11025, 100000, 0, soundtest::mono16(100000, 1000), {}), 0);
    e.startMusic(1);
    ASSERT_EQ(e.playEffect(0, 0, 255, 0), 1);
    headless::runFor(300);
    ASSERT_EQ(played.size(), 3u);
    const std::vector<int16_t> musicAndEffect = played[2].values;
    EXPECT_EQ(e.pauseMusic(1), 1);
    EXPECT_EQ(e.musicPaused(), 1);
    EXPECT_EQ(e.musicPlaying(), 1);
    headless::runFor(300);
    ASSERT_EQ(played.size(), 6u);
    // Block 4 was refilled at 300 ms, before the pause took hold, so it still has music. Block 5,
    // refilled at 400 ms, has the effect alone.
    EXPECT_NE(played[4].values, played[5].values);
    // 996 is the constant value the 1000-level sample gives when played on its own at volume 255.
    for (int16_t v : played[5].values) ASSERT_EQ(v, 996);
    EXPECT_EQ(e.pauseMusic(0), 1);
    headless::runFor(300);
    // Block 8 was refilled at 700 ms, after the resume, so music is mixed in again.
    EXPECT_NE(played[8].values, played[5].values);
    // Block 2, with music and effect, is not made of nothing but the effect's value in all of its
    // 2204 values.
    EXPECT_NE(std::count(musicAndEffect.begin(), musicAndEffect.end(), 996), 2204);
}

TEST_F(EngineTest, MusicRequestsAnswerAtOnceAndReachThePlayerWithTheNextRefill) {
    SoundEngine& e = openGameDevice();
    EXPECT_EQ(e.startMusic(1), 0);  // nothing loaded
    EXPECT_EQ(e.musicPlaying(), 0);
    loadTinyModule(e);
    EXPECT_EQ(e.startMusic(1), 1);
    EXPECT_EQ(e.musicPlaying(), 1);
    // The engine's flag answers at once, while the player itself only changes at the next refill,
    // 100 ms later.
    EXPECT_EQ(e.player.playing(), 0);
    headless::runFor(100);
    EXPECT_EQ(e.player.playing(), 1);
    EXPECT_EQ(e.player.looping(), 1);
    EXPECT_EQ(e.stopMusic(), 1);
    EXPECT_EQ(e.musicPlaying(), 0);
    e.setMusicVolume(40);
    EXPECT_EQ(e.musicVolume(), 40);
    headless::runFor(100);
    EXPECT_EQ(e.player.playing(), 0);
    // Loading while the device runs stops the music, as the player's load does.
    e.startMusic(1);
    // Loading clears the music request at once, and the next refill leaves the player stopped.
    loadTinyModule(e);
    EXPECT_EQ(e.musicPlaying(), 0);
    headless::runFor(100);
    EXPECT_EQ(e.player.playing(), 0);
}

TEST_F(EngineTest, LoadMusicFileReadsTheWholeFile) {
    SoundEngine& e = openGameDevice();
    const std::string path = ::testing::TempDir() + "tiny.mod";
    const std::vector<uint8_t> mod = soundtest::tinyModule();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(mod.data(), 1, mod.size(), f);
    std::fclose(f);
    EXPECT_EQ(e.loadMusicFile(path.c_str()), 1);
    // The module's "M.K." tag makes the player report four channels.
    EXPECT_EQ(e.player.channelCount(), 4);
    EXPECT_EQ(e.loadMusicFile((path + ".missing").c_str()), 0);
}

TEST_F(EngineTest, DeviceCallbackIgnoresOtherMessagesAndForeignBlocks) {
    SoundEngine& e = openGameDevice();
    platform::WaveHeader foreign;
    // The foreign header points at the engine just like a real block; only its address differs
    // from the engine's two blocks.
    foreign.user = reinterpret_cast<uintptr_t>(&e);
    SoundEngine::deviceCallback(nullptr, platform::kWaveOpened, nullptr, 0, 0);
    SoundEngine::deviceCallback(nullptr, platform::kWaveDone, nullptr, reinterpret_cast<uintptr_t>(&foreign),
                                0);
    // Neither message led to a refill: both blocks are still queued and the next block to refill
    // is still 0.
    EXPECT_EQ(vclock::audio::queuedBlocks(), 2u);
    EXPECT_EQ(e.nextBlock(), 0);
}

}  // namespace
