// headlessAudioTests.cpp — the headless wave-out device and the runner's sound dump and capture.
#include <deque>
#include <fstream>
#include <iterator>

#include "app/runner/dump.h"
#include "app/runner/runner.h"
#include "soundTestUtil.h"

namespace {

// One hand-back: which header came back, and the platform tick count when it did.
struct Returned {
    platform::WaveHeader* header;
    uint32_t time;
};

class HeadlessAudioTest : public soundtest::HeadlessSound {
protected:
    // The instance is the test object given to waveOpen. Only kWaveDone messages are recorded, and
    // their first parameter carries the header.
    static void callback(platform::WaveHandle, unsigned message, void* instance, uintptr_t p1, uintptr_t) {
        auto* self = static_cast<HeadlessAudioTest*>(instance);
        if (message == platform::kWaveDone) {
            self->returned.push_back({reinterpret_cast<platform::WaveHeader*>(p1), platform::tickCount()});
        }
    }
    platform::WaveHandle open(uint16_t channels = 2, uint32_t rate = 11025, uint16_t bits = 16) {
        platform::WaveFormat f;
        f.channels = channels;
        f.samplesPerSec = rate;
        f.bitsPerSample = bits;
        // For stereo 16-bit: blockAlign 4, avgBytesPerSec 44100.
        f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
        f.avgBytesPerSec = rate * f.blockAlign;
        platform::WaveHandle h = nullptr;
        EXPECT_EQ(platform::waveOpen(&h, f, &callback, this), platform::kWaveOk);
        return h;
    }
    // Deques keep references to earlier elements valid when adding at the back. Headers already
    // handed to the device therefore stay put as more blocks are made.
    platform::WaveHeader* makeBlock(uint32_t bytes, uint8_t fill) {
        blocks.emplace_back(bytes, fill);
        headers.emplace_back();
        headers.back().data = blocks.back().data();
        headers.back().bufferLength = bytes;
        return &headers.back();
    }
    std::deque<std::vector<uint8_t>> blocks;
    std::deque<platform::WaveHeader> headers;
    std::vector<Returned> returned;
};

// 4410 bytes at 44100 bytes per second last 100 ms. The first block is handed back at tick 100 and
// the second queued behind it at 200, so nothing is back by 99 and both are back by 249.
TEST_F(HeadlessAudioTest, BlocksReturnInOrderAfterTheirDuration) {
    platform::WaveHandle h = open();
    platform::WaveHeader* a = makeBlock(4410, 1);
    platform::WaveHeader* b = makeBlock(4410, 2);
    // Writing an unprepared header is refused before anything is queued.
    EXPECT_EQ(platform::waveWrite(h, a), platform::kWaveNotPrepared);
    platform::wavePrepare(h, a);
    platform::wavePrepare(h, b);
    ASSERT_EQ(platform::waveWrite(h, a), platform::kWaveOk);
    ASSERT_EQ(platform::waveWrite(h, b), platform::kWaveOk);
    EXPECT_EQ(platform::waveWrite(h, b), platform::kWaveError);      // already queued
    EXPECT_EQ(platform::waveUnprepare(h, a), platform::kWaveError);  // still playing
    headless::runFor(99);
    EXPECT_TRUE(returned.empty());
    headless::runFor(150);
    ASSERT_EQ(returned.size(), 2u);
    EXPECT_EQ(returned[0].header, a);
    EXPECT_EQ(returned[0].time, 100u);
    EXPECT_EQ(returned[1].header, b);
    EXPECT_EQ(returned[1].time, 200u);
    // 4410 bytes hold 1102 whole frames of 4 bytes, which is 4408 bytes.
    EXPECT_EQ(a->bytesPlayed, 4408u);  // whole frames: the half frame is dropped
    EXPECT_NE(a->flags & platform::kWaveHeaderDone, 0u);
    EXPECT_EQ(platform::waveUnprepare(h, a), platform::kWaveOk);
    EXPECT_EQ(vclock::audio::playedBlocks(), 2u);
    EXPECT_EQ(platform::waveClose(h), platform::kWaveOk);
    EXPECT_EQ(platform::waveClose(h), platform::kWaveError);
}

// waveReset returns all three queued blocks at once through the callback, oldest first. Afterwards
// none counts as played.
TEST_F(HeadlessAudioTest, ResetHandsBackEveryQueuedBlockInOrder) {
    platform::WaveHandle h = open();
    platform::WaveHeader* blocksWritten[3];
    for (auto& b : blocksWritten) {
        b = makeBlock(4410, 0);
        platform::wavePrepare(h, b);
        ASSERT_EQ(platform::waveWrite(h, b), platform::kWaveOk);
    }
    EXPECT_EQ(platform::waveClose(h), platform::kWaveError);  // still playing
    ASSERT_EQ(platform::waveReset(h), platform::kWaveOk);
    ASSERT_EQ(returned.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(returned[i].header, blocksWritten[i]);
    // Hand-backs scheduled before the reset are void.
    headless::runFor(1000);
    EXPECT_EQ(returned.size(), 3u);
    EXPECT_EQ(vclock::audio::playedBlocks(), 0u);
    EXPECT_EQ(platform::waveClose(h), platform::kWaveOk);
}

// A 12-bit format is refused as a bad format. With the device marked unavailable, a valid format
// fails as no device. The handle stays null in both cases.
TEST_F(HeadlessAudioTest, MissingDeviceAndBadFormats) {
    platform::WaveFormat f;
    f.channels = 2;
    f.samplesPerSec = 11025;
    f.bitsPerSample = 12;
    f.blockAlign = 3;
    platform::WaveHandle h = nullptr;
    EXPECT_EQ(platform::waveOpen(&h, f, &callback, this), platform::kWaveBadFormat);
    EXPECT_EQ(h, nullptr);
    vclock::audio::setDeviceAvailable(false);
    f.bitsPerSample = 16;
    f.blockAlign = 4;
    EXPECT_EQ(platform::waveOpen(&h, f, &callback, this), platform::kWaveNoDevice);
    EXPECT_EQ(h, nullptr);
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as binary. A missing file gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The runner's `audio` command appends what the game's engine plays; the dump shows the engine.
TEST(SoundRunner, AudioCommandCapturesPlayedBlocksAndDumpShowsTheEngine) {
    runner::resetAll();
    ASSERT_EQ(soundEngine.openDevice(2, 11025, 16, 0), 0);
    soundEngine.setDeviceVolume(255);
    ASSERT_EQ(soundEngine.addSample("tone", 16, 11025, 20000, 0, soundtest::mono16(20000, 1000), {}), 0);
    soundEngine.playEffect(0, 0, 255, 0);
    const std::string path = ::testing::TempDir() + "capture.wav";
    const runner::Command& audio = runner::extensions().commands.at("audio");
    // Without arguments the command returns a non-empty string. With a path it returns an empty
    // string.
    EXPECT_FALSE(audio({}).empty());
    ASSERT_EQ(audio({path}), "");
    // 400 ms is four 100 ms blocks of 4408 played bytes each, matching the expected size after the
    // 44-byte header.
    headless::runFor(400);

    const std::vector<uint8_t> wav = readFile(path);
    ASSERT_EQ(wav.size(), 44u + 4 * 4408u);
    const std::vector<int16_t> values = soundtest::values16(wav.data() + 44, wav.size() - 44);
    EXPECT_EQ(values[0], 0);           // the two silent blocks first
    // Index 2 × 2204 is the first frame after the two silent blocks of 1102 frames each. It holds
    // 1000 × 255 / 256 = 996.
    EXPECT_EQ(values[2 * 2204], 996);  // then the effect, in both channels
    EXPECT_EQ(values[2 * 2204 + 1], 996);

    const runner::Value dump = runner::dumpAll();
    const struct {
        const char* field;
        const char* value;
    } fields[] = {
        {"sound.deviceOpen", "1"},   {"sound.voiceCount", "1"},     {"sound.musicPlaying", "0"},
        {"sound.musicPaused", "0"},  {"sound.deviceVolume", "255"}, {"sound.outputVolume", "65280"},
        {"sound.blocksPlayed", "4"}, {"sound.samplesLoaded", "1"},  {"sound.effectVolume", "255"},
    };
    // 65280 equals 255 × 256, and blocksPlayed 4 matches the four blocks captured.
    for (const auto& f : fields) {
        const runner::Value* v = dump.find(f.field);
        ASSERT_NE(v, nullptr) << f.field;
        EXPECT_EQ(v->plain(), f.value) << f.field;
    }
    // Back to program start: a fresh engine, the device closed, the volume as it was.
    runner::resetAll();
    // After resetAll no sample occupies slot 0 and no device remains open.
    EXPECT_FALSE(soundEngine.deviceOpen());
    EXPECT_EQ(soundEngine.sample(0), nullptr);
    EXPECT_EQ(vclock::audio::openDevices(), 0);
}

}  // namespace
