// loadWaveTests.cpp — WAVE images into sample slots, and starting voices.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "resources/resources.h"
#include "soundTestUtil.h"

namespace {

using soundtest::HeadlessSound;
using soundtest::makeWave;
using soundtest::WaveSpec;

class LoadWaveTest : public HeadlessSound {
protected:
    // Hands the whole vector to the engine's loadWave, with its byte count cast to uint32_t, and
    // returns loadWave's result as is: a slot index on success or one of the SoundEngine refusal
    // codes the tests compare against.
    int load(const std::vector<uint8_t>& image, const char* name = "test") {
        return engine->loadWave(name, image.data(), static_cast<uint32_t>(image.size()));
    }
};

// Slots are given out in load order from 0, so the i-th effect loaded into a freshly opened engine
// must land in slot i.
TEST_F(LoadWaveTest, TheGameSoundsLoadIntoSlotsZeroToThree) {
    struct GameSound {
        int id;
        const char* name;
        int32_t frames;
    };
    // Two entries share the name "remove" but have different ids and frame counts; each slot keeps
    // the name passed to loadWave.
    const GameSound sounds[] = {
        {125, "remove", 4083}, {126, "remove", 2519}, {115, "claps", 33075}, {123, "buttons", 1201}};
    // Only resource 125 decides the skip; if it exists but another of the four does not, the
    // ASSERT inside the loop fails instead.
    if (resources::findResource(125, "WAVE") == nullptr)
        GTEST_SKIP() << "the WAVE resources are not built yet";
    openGameDevice();
    for (int i = 0; i < 4; ++i) {
        const resources::ResourceEntry* r = resources::findResource(sounds[i].id, "WAVE");
        ASSERT_NE(r, nullptr) << sounds[i].id;
        EXPECT_EQ(engine->loadWave(sounds[i].name, r->data, static_cast<uint32_t>(r->size)), i);
        const SoundSample* s = engine->sample(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->frameCount, sounds[i].frames);
        EXPECT_EQ(s->bitsPerSample, 16);
        EXPECT_EQ(s->sampleRate, 11025u);
        EXPECT_EQ(s->stereo, 0);
        EXPECT_EQ(s->name, sounds[i].name);
        // left holds raw bytes, two per 16-bit mono frame, so 4083 frames give 8166 bytes.
        EXPECT_EQ(s->left.size(), static_cast<std::size_t>(sounds[i].frames) * 2);
    }
}

// One malformed image, a label for failure messages, and the exact code loadWave must return for
// it.
struct BadImage {
    const char* what;
    std::vector<uint8_t> image;
    int result;
};

// Every case starts from the same valid image of 10 mono 16-bit frames and breaks one thing, so
// each refusal can only come from that one change.
std::vector<BadImage> badImages() {
    std::vector<BadImage> v;
    WaveSpec w;
    w.data = soundtest::mono16(10, 100);
    const std::vector<uint8_t> good = makeWave(w);

    std::vector<uint8_t> notRiff = good;
    // Only the four-byte tag at the start changes; sizes and chunks stay valid.
    std::memcpy(notRiff.data(), "RIFX", 4);
    v.push_back({"not RIFF", notRiff, SoundEngine::kBadWave});
    WaveSpec fact = w;
    fact.firstChunk = "fact";
    v.push_back({"first chunk not fmt", makeWave(fact), SoundEngine::kBadWave});
    // The first 30 bytes of the good image: a RIFF header with a cut-off fmt chunk.
    v.push_back({"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 30),
                 SoundEngine::kBadWave});
    WaveSpec floating = w;
    // Format tag 3 is IEEE float in WAVE, which is refused with its own code, kNotPcm, rather than
    // kBadWave.
    floating.formatTag = 3;
    v.push_back({"format tag 3", makeWave(floating), SoundEngine::kNotPcm});
    WaveSpec noData = w;
    noData.withData = false;
    v.push_back({"fmt and fact but no data", makeWave(noData), SoundEngine::kNoData});
    // The RIFF size promises more chunks than the image holds: the walk stops at the image's end.
    std::vector<uint8_t> truncated = makeWave(noData);
    // Offset 4 is the RIFF size field; a million bytes is far past this image, so chunk walking
    // must stop at the image's own end.
    const uint32_t bigRiff = 1000000;
    std::memcpy(truncated.data() + 4, &bigRiff, 4);
    v.push_back({"RIFF size past the image", truncated, SoundEngine::kNoData});
    WaveSpec empty = w;
    empty.data.clear();
    // A data chunk that is present but empty gives kUnsupportedWave, unlike a missing one, which
    // gives kNoData.
    v.push_back({"zero frames", makeWave(empty), SoundEngine::kUnsupportedWave});
    WaveSpec three = w;
    three.channels = 3;
    // Nine mono 16-bit values are 18 bytes, exactly three whole frames of 6 bytes at three
    // channels, so only the channel count can cause the refusal.
    three.data = soundtest::mono16(9, 1);
    v.push_back({"three channels", makeWave(three), SoundEngine::kUnsupportedWave});
    WaveSpec twelve = w;
    twelve.bits = 12;
    v.push_back({"12 bits", makeWave(twelve), SoundEngine::kUnsupportedWave});
    return v;
}

// Besides returning its code, no refusal may take a slot.
TEST_F(LoadWaveTest, MalformedImagesAreRefusedWithTheirCode) {
    openGameDevice();
    for (const BadImage& b : badImages()) {
        EXPECT_EQ(load(b.image), b.result) << b.what;
    }
    // A null image pointer is refused even though its size is nonzero.
    EXPECT_EQ(engine->loadWave("null", nullptr, 100), SoundEngine::kBadWave);
    for (int slot = 0; slot < SoundEngine::kSampleSlots; ++slot) ASSERT_EQ(engine->sample(slot), nullptr);
}

// The data chunk claims 100000 bytes but only 100 follow. The loader keeps what is there: 100
// bytes divided by 2 bytes per frame gives 50 frames.
TEST_F(LoadWaveTest, DataChunkLongerThanTheImageIsCutToTheBytesPresent) {
    openGameDevice();
    WaveSpec w;
    w.data = soundtest::mono16(50, 7);
    w.dataSizeOverride = 100000;
    EXPECT_EQ(load(makeWave(w)), 0);
    EXPECT_EQ(engine->sample(0)->frameCount, 50);
}

// Interleaved values L0 R0 L1 R1…: even positions go to left and odd ones to right, so frame k
// holds 10(k+1) on the left and -10(k+1) on the right.
TEST_F(LoadWaveTest, StereoSplitsEvenAndOddValues) {
    openGameDevice();
    WaveSpec w;
    w.channels = 2;
    w.data = soundtest::samples16({10, -10, 20, -20, 30, -30});
    ASSERT_EQ(load(makeWave(w)), 0);
    const SoundSample* s = engine->sample(0);
    EXPECT_EQ(s->stereo, 1);
    ASSERT_EQ(s->frameCount, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(SoundSample::value16(s->left.data(), k), 10 * (k + 1));
        EXPECT_EQ(SoundSample::value16(s->right.data(), k), -10 * (k + 1));
    }
}

// A two-channel 16-bit device widens unsigned 8-bit samples as (v - 128) x 256: 128 gives 0, 255
// gives 32512, 0 gives -32768 and 130 gives 512.
TEST_F(LoadWaveTest, WidthIsConvertedToTheDevicesWidth) {
    engine = std::make_unique<SoundEngine>();
    ASSERT_EQ(engine->openDevice(2, 11025, 16, 0), 0);
    WaveSpec bytes;
    bytes.bits = 8;
    bytes.data = {128, 255, 0, 130};
    ASSERT_EQ(load(makeWave(bytes)), 0);
    const SoundSample* s = engine->sample(0);
    EXPECT_EQ(s->bitsPerSample, 16);
    const int16_t want[] = {0, 127 * 256, -128 * 256, 2 * 256};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(SoundSample::value16(s->left.data(), k), want[k]);

    // Reopening the same engine at 8 bits leaves slot 0 filled, so the next load takes slot 1.
    // Narrowing reverses the mapping: 32767 gives 255, -32768 gives 0 and 512 gives 130.
    ASSERT_EQ(engine->openDevice(1, 11025, 8, 0), 0);
    WaveSpec words;
    words.data = soundtest::samples16({0, 32767, -32768, 512});
    ASSERT_EQ(load(makeWave(words)), 1);
    const SoundSample* t = engine->sample(1);
    EXPECT_EQ(t->bitsPerSample, 8);
    EXPECT_EQ(t->left, (std::vector<uint8_t>{128, 255, 0, 130}));
}

// Fills every slot through addSample, then checks that both loadWave and addSample refuse a 257th
// sample without disturbing the table.
TEST_F(LoadWaveTest, TableHoldsAtMost256Samples) {
    openGameDevice();
    for (int i = 0; i < SoundEngine::kSampleSlots; ++i) {
        ASSERT_EQ(engine->addSample("s", 16, 11025, 1, 0, std::vector<uint8_t>(2, 0), {}), i);
    }
    const SoundSample* last = engine->sample(255);
    WaveSpec w;
    w.data = soundtest::mono16(10, 1);
    EXPECT_EQ(load(makeWave(w)), SoundEngine::kBadWave);
    std::vector<uint8_t> kept(2, 9);
    // std::move only casts. Because addSample refuses, the vector is left untouched in kept.
    EXPECT_EQ(engine->addSample("t", 16, 11025, 1, 0, std::move(kept), {}), -1);
    EXPECT_EQ(kept.size(), 2u);  // still the caller's
    // The pointer for slot 255 is unchanged, so the refused calls replaced nothing.
    EXPECT_EQ(engine->sample(255), last);
}

// Compares every field a decode produces. Its ASSERTs return only from this helper, so a null
// pointer stops the comparison but not the calling test.
void expectSameSample(const SoundSample* kept, const SoundSample* fresh) {
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(kept->sampleRate, fresh->sampleRate);
    EXPECT_EQ(kept->bitsPerSample, fresh->bitsPerSample);
    EXPECT_EQ(kept->frameCount, fresh->frameCount);
    EXPECT_EQ(kept->stereo, fresh->stereo);
    EXPECT_EQ(kept->left, fresh->left);
    EXPECT_EQ(kept->right, fresh->right);
    EXPECT_EQ(kept->name, fresh->name);
}

// A start after the first copies the samples the first one made: value for value what decoding
// afresh gives, for every effect of the game and a stereo 8-bit image to convert, at every device
// rate and width. Different bytes at the same address are decoded afresh.
TEST_F(LoadWaveTest, KeptSamplesEqualFreshOnesAtEveryDeviceFormat) {
    // Any of the game's effects that are built, plus one synthetic image that needs both width and
    // rate conversion.
    std::vector<std::vector<uint8_t>> images;
    for (int id : {125, 126, 115, 123}) {
        if (const resources::ResourceEntry* r = resources::findResource(id, "WAVE"))
            images.emplace_back(r->data, r->data + r->size);
    }
    WaveSpec stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.rate = 44100;
    // 2000 bytes are 1000 stereo 8-bit frames. The k / 13 term keeps the byte pattern from
    // repeating every few values.
    for (int k = 0; k < 2000; ++k) stereo8.data.push_back(static_cast<uint8_t>(k * 7 + k / 13));
    images.push_back(makeWave(stereo8));

    struct Format {
        uint32_t rate;
        uint8_t bits;
    };
    const Format formats[] = {{8000, 8},  {8000, 16},  {11025, 8}, {11025, 16},
                              {22050, 8}, {22050, 16}, {44100, 8}, {44100, 16}};
    for (const Format& f : formats) {
        SCOPED_TRACE(testing::Message() << f.rate << " Hz, " << int{f.bits} << " bits");
        // Empties the shared store of made samples, so `fresh` decodes each image from scratch.
        // `again` loads second, so it takes the copies `fresh` just made.
        SoundEngine::forgetMadeSamples();
        SoundEngine fresh;
        SoundEngine again;
        ASSERT_EQ(fresh.openDevice(2, f.rate, f.bits, 0), 0);
        ASSERT_EQ(again.openDevice(2, f.rate, f.bits, 0), 0);
        for (std::size_t i = 0; i < images.size(); ++i) {
            const auto size = static_cast<uint32_t>(images[i].size());
            // The order matters: fresh loads first and fills the store, so again's identical load
            // must come out equal from the kept copy.
            ASSERT_EQ(fresh.loadWave("effect", images[i].data(), size), static_cast<int>(i));
            ASSERT_EQ(again.loadWave("effect", images[i].data(), size), static_cast<int>(i));
            expectSameSample(again.sample(static_cast<int>(i)), fresh.sample(static_cast<int>(i)));
        }

        // The stereo image is edited in place: same address, same size, last byte flipped. Byte
        // 1999 is odd, so the change lands in the right channel.
        std::vector<uint8_t>& changed = images.back();
        changed[changed.size() - 1] ^= 0x55;
        const auto size = static_cast<uint32_t>(changed.size());
        // again loads the edited bytes while the store still holds the old image, so it must
        // notice the changed content. The store is emptied only afterwards, for fresh's reference
        // decode.
        const int slot = again.loadWave("changed", changed.data(), size);
        SoundEngine::forgetMadeSamples();
        ASSERT_EQ(fresh.loadWave("changed", changed.data(), size), slot);
        expectSameSample(again.sample(slot), fresh.sample(slot));
        // The right channel differs from the unedited image one slot back, showing that the edit
        // reached the decode.
        EXPECT_NE(again.sample(slot)->right, again.sample(slot - 1)->right);
        // Undoes the flip so the next format starts from the original image.
        changed[changed.size() - 1] ^= 0x55;
    }
}

struct RateCase {
    uint32_t rate;
    int32_t frames;
};

// Converting down keeps the length in time and the level of a tone well inside the pass band.
TEST_F(LoadWaveTest, HigherRatesAreConvertedDownKeepingLengthAndLevel) {
    // The third case is a short image: 1001 frames at 44100 Hz.
    const RateCase cases[] = {{22050, 22050}, {44100, 44100}, {44100, 1001}};
    openGameDevice();
    int slot = 0;
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.rate);
        const double freq = 200.0;
        std::vector<int16_t> tone(static_cast<std::size_t>(c.frames));
        for (int32_t k = 0; k < c.frames; ++k)
            tone[k] =
                static_cast<int16_t>(std::lround(16000 * std::sin(2 * std::numbers::pi * freq * k / c.rate)));
        WaveSpec w;
        w.rate = c.rate;
        w.data = soundtest::samples16(tone);
        ASSERT_EQ(load(makeWave(w)), slot);
        const SoundSample* s = engine->sample(slot++);
        // Expected length is frames x 11025 / rate + 1 in integer arithmetic. 22050 frames at
        // 22050 Hz give 11026, and 1001 at 44100 give 250 + 1 = 251.
        EXPECT_EQ(s->frameCount, static_cast<int32_t>(static_cast<int64_t>(c.frames) * 11025 / c.rate + 1));
        // The stored sampleRate stays the image's own rate even though the frames were converted.
        EXPECT_EQ(s->sampleRate, c.rate);
        int32_t peak = 0;
        for (int32_t k = 0; k < s->frameCount; ++k)
            peak = std::max(peak, std::abs(static_cast<int32_t>(SoundSample::value16(s->left.data(), k))));
        // Within 2 percent of the tone's 16000 amplitude, that is 15680 to 16320.
        EXPECT_NEAR(peak, 16000, 16000 * 0.02);
    }
}

TEST_F(LoadWaveTest, LowerRatesAreStoredUnchanged) {
    openGameDevice();
    WaveSpec w;
    w.rate = 8000;
    w.data = soundtest::mono16(80, 5, true);
    ASSERT_EQ(load(makeWave(w)), 0);
    EXPECT_EQ(engine->sample(0)->frameCount, 80);
    // Byte for byte the decoded data equal the image's, so no conversion was applied.
    EXPECT_EQ(engine->sample(0)->left, w.data);
}

// A missing file and an empty file are both refused with kBadWave. A good file loads into slot 0
// named by the path given.
TEST_F(LoadWaveTest, LoadWaveFileReadsAFileWhole) {
    openGameDevice();
    const std::string dir = ::testing::TempDir();
    WaveSpec w;
    w.data = soundtest::mono16(30, 3);
    const std::vector<uint8_t> image = makeWave(w);
    const std::string good = dir + "good.wav";
    const std::string empty = dir + "empty.wav";
    std::FILE* f = std::fopen(good.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
    f = std::fopen(empty.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(engine->loadWaveFile((dir + "missing.wav").c_str()), SoundEngine::kBadWave);
    EXPECT_EQ(engine->loadWaveFile(empty.c_str()), SoundEngine::kBadWave);
    EXPECT_EQ(engine->loadWaveFile(good.c_str()), 0);
    EXPECT_EQ(engine->sample(0)->name, good);
}

// No device is opened here; addSample and playEffect still work without one.
TEST_F(LoadWaveTest, PlayEffectLinksNewVoicesAtTheHead) {
    engine = std::make_unique<SoundEngine>();
    ASSERT_EQ(engine->addSample("a", 16, 11025, 4, 0, soundtest::mono16(4, 1), {}), 0);
    // Slot 1 is empty and the others are out of range. Each returns 0 and starts no voice.
    for (int slot : {1, -1, 256, 1000}) EXPECT_EQ(engine->playEffect(slot, 0, 255, 0), 0) << slot;
    EXPECT_EQ(engine->voiceCount(), 0);
    // The second argument becomes repeatsLeft and the third volume, as the checks on the older
    // voice below show.
    EXPECT_EQ(engine->playEffect(0, 3, 200, 0), 1);
    // This later voice becomes the head, so the earlier one is found at head->next.
    EXPECT_EQ(engine->playEffect(0, 0, 255, 1), 1);
    EXPECT_EQ(engine->voiceCount(), 2);
    const EffectVoice* head = engine->voiceHead();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->prev, nullptr);
    EXPECT_EQ(head->repeatsLeft, 0);
    EXPECT_EQ(head->sampleRate, 0u);  // rate flag set: not recorded
    ASSERT_NE(head->next, nullptr);
    EXPECT_EQ(head->next->prev, head);
    EXPECT_EQ(head->next->repeatsLeft, 3);
    EXPECT_EQ(head->next->volume, 200);
    EXPECT_EQ(head->next->sampleRate, 11025u);
    EXPECT_EQ(head->next->position, 0);
    EXPECT_EQ(head->next->sample, engine->sample(0));
}

}  // namespace
