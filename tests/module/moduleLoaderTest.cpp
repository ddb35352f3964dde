// Tests of the module loader: layouts, headers, cells, sample data and cut-short images.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sound/module/modulePlayer.h"
#include "tests/module/moduleImage.h"

using moduletest::CellDef;
using moduletest::ModuleImage;
using moduletest::SampleDef;

namespace {

// Records a failed load as a non-fatal expectation but still returns the player, so a test keeps
// running and reports its own checks as well. The size is narrowed to int32_t because
// loadFromMemory takes a signed length.
std::unique_ptr<ModulePlayer> load(const std::vector<uint8_t>& image) {
    auto player = std::make_unique<ModulePlayer>();
    EXPECT_TRUE(player->loadFromMemory(image.data(), static_cast<int32_t>(image.size())));
    return player;
}

// The test name says pitch indices are truncated, not rounded. 856 gives 8 and 428 gives 103.
// Periods above 907 go negative, down to -87 for 1712, while period 0 gives -1, the same value an
// absent note gets.
TEST(ModuleLoader, PeriodsBecomeTruncatedPitchIndices) {
    const struct {
        int period;
        int pitch;
    } cases[] = {
        {856, 8},   {808, 15}, {762, 24}, {720, 31}, {453, 96}, {428, 103},  {214, 199},
        {113, 288}, {907, 0},  {914, -1}, {917, -1}, {920, -1}, {1712, -87}, {0, -1},
    };
    ModuleImage image("M.K.", 4, 1);
    int row = 0;
    // Each case goes in its own row of channel 1, so all fourteen periods are decoded by one load.
    // The second loop must walk the cases in the same order to find them again.
    for (const auto& c : cases) image.cell(0, row++, 1, {0, c.period, 0, 0});
    auto player = load(image.bytes());
    row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(player->patternRow(0, row++)[1].pitch, c.pitch) << "period " << c.period;
    }
}

// Only the uppercase signatures are recognised. Lowercase "m.k." and "8chn", and the unlisted
// "4CHN", all fall back to the 15-header, 4-channel layout, so the comparison is case-sensitive.
TEST(ModuleLoader, SignatureChoosesLayoutAndChannels) {
    const struct {
        const char* signature;
        int headers;
        int channels;
    } cases[] = {
        {"M.K.", 31, 4}, {"FLT4", 31, 4}, {"FLT8", 31, 8}, {"6CHN", 31, 6},
        {"8CHN", 31, 8}, {"m.k.", 15, 4}, {"8chn", 15, 4}, {"4CHN", 15, 4},
    };
    for (const auto& c : cases) {
        // Every image is built with 31 headers and the signature in place, so only the
        // signature's bytes decide.
        std::vector<uint8_t> bytes = ModuleImage("M.K.", 8, 1).bytes();
        // The four bytes at offset 1080 are the ones the loader reads as the signature; the rest
        // of the image is left as built.
        std::memcpy(bytes.data() + 1080, c.signature, 4);
        auto player = load(bytes);
        EXPECT_EQ(player->sampleHeaderCount(), c.headers) << c.signature;
        EXPECT_EQ(player->channelCount(), c.channels) << c.signature;
    }
}

// Cutting to 1083 bytes drops the signature's last byte. The image is then read as the old
// 15-sample, 4-channel layout even though the remaining bytes spell "8CHN", and the load still
// counts as done.
TEST(ModuleLoader, ShortImageIsFifteenSampleFourChannelWhateverItsBytes) {
    std::vector<uint8_t> bytes = ModuleImage("8CHN", 8, 1).bytes();
    bytes.resize(1083);
    auto player = load(bytes);
    EXPECT_EQ(player->sampleHeaderCount(), 15);
    EXPECT_EQ(player->channelCount(), 4);
    EXPECT_TRUE(player->loaded());
}

// Channel 7 of row 5 and channel 0 of row 6 sit on either side of a row boundary. They decode
// correctly only if each 8-channel row is read as eight 4-byte cells, and FLT8 must give the same
// cells as 8CHN.
TEST(ModuleLoader, EightChannelRowsReadEightCellsAndFlt8MatchesThem) {
    for (const char* signature : {"8CHN", "FLT8"}) {
        ModuleImage image(signature, 8, 2);
        image.order(0, 1);
        image.cell(1, 5, 7, {3, 428, 0xC, 20});
        image.cell(1, 6, 0, {1, 856, 0, 0});
        auto player = load(image.bytes());
        const PatternCell& c = player->patternRow(1, 5)[7];
        EXPECT_EQ(c.sample, 3) << signature;
        EXPECT_EQ(c.pitch, 103) << signature;
        EXPECT_EQ(c.command, 0xC) << signature;
        EXPECT_EQ(c.parameter, 20) << signature;
        EXPECT_EQ(player->patternRow(1, 6)[0].pitch, 8) << signature;
    }
}

// Row arrays hold more cells than a 4-channel song uses. Those unused cells stay all zero, with
// pitch 0 rather than the -1 of an empty note, because no image byte is ever decoded into them.
TEST(ModuleLoader, FourChannelModuleLeavesUpperCellsZero) {
    ModuleImage image("M.K.", 4, 1);
    for (int r = 0; r < 64; ++r) image.cell(0, r, 3, {1, 856, 0xA, 0x0F});
    auto player = load(image.bytes());
    for (int r = 0; r < 64; ++r) {
        const PatternCell* row = player->patternRow(0, r);
        EXPECT_EQ(row[3].pitch, 8);
        for (int c = 4; c < 8; ++c) {
            EXPECT_EQ(row[c].sample, 0);
            EXPECT_EQ(row[c].pitch, 0);
            EXPECT_EQ(row[c].command, 0);
            EXPECT_EQ(row[c].parameter, 0);
        }
    }
}

// The song plays only one position, yet patterns 1 and 2 still count. The pattern count comes from
// every order entry, not just the first songLength of them.
TEST(ModuleLoader, PatternCountCountsEveryOrderEntry) {
    ModuleImage image("M.K.", 4, 3);
    image.songLength(1).order(0, 0).order(1, 1).order(2, 2);
    auto player = load(image.bytes());
    EXPECT_EQ(player->songLength(), 1);
    EXPECT_EQ(player->patternCount(), 3);
    EXPECT_EQ(player->orderTable()[2], 2);
}

TEST(ModuleLoader, SampleHeadersDecode) {
    ModuleImage image("M.K.", 4, 1);
    // SampleDef lengths and loop values are in 2-byte words. Length 10 loads as 20 bytes, and
    // sample 5's loop of 100 + 50 words is cut back so it ends at 240, the sample's byte length.
    image.sample(1, {10, 7, 40, 0, 1, {}});
    image.sample(2, {10, 8, 64, 0, 1, {}});
    image.sample(3, {10, 15, 0, 0, 1, {}});
    image.sample(4, {10, 0x17, 80, 0, 1, {}});   // finetune byte above 15, volume above 64
    image.sample(5, {120, 0, 64, 100, 50, {}});  // loop clamped to the length
    auto player = load(image.bytes());
    EXPECT_EQ(player->sample(1).finetune, 7);
    // The finetune nibble is signed: 8 becomes -8 and 15 becomes -1. Volume 80 is capped at 64.
    EXPECT_EQ(player->sample(2).finetune, -8);
    EXPECT_EQ(player->sample(3).finetune, -1);
    EXPECT_EQ(player->sample(4).finetune, 7);  // 0x17 - 16: the whole byte is taken
    EXPECT_EQ(player->sample(1).volume, 40);
    EXPECT_EQ(player->sample(4).volume, 64);
    EXPECT_EQ(player->sample(1).length, 20);
    EXPECT_EQ(player->sample(1).name, "sample 1");
    const ModuleSample& looped = player->sample(5);
    EXPECT_EQ(looped.loopStart, 200);
    EXPECT_EQ(looped.loopLength, 100);
    EXPECT_EQ(looped.loopEnd, 240);
    // Record 0 is never given sample data.
    EXPECT_TRUE(player->sample(0).data.empty());
}

TEST(ModuleLoader, SampleDataGetsGuardByteAndSpareByte) {
    ModuleImage image("M.K.", 4, 1);
    image.sample(1, {8, 0, 64, 2, 4, moduletest::ramp(8, 1)});  // loop bytes 4..11 of 16
    image.sample(2, {8, 0, 64, 0, 1, moduletest::ramp(8, 1)});  // no loop
    image.sample(3, {0, 0, 64, 0, 0, {}});                      // empty
    image.sample(4, {8, 0, 64, 4, 4, moduletest::ramp(8, 1)});  // loop ends at the sample's end
    auto player = load(image.bytes());

    const ModuleSample& looped = player->sample(1);
    // 16 sample bytes plus one spare byte. For the looped sample, byte 12, just past the loop, is
    // overwritten with a copy of the loop's first byte.
    ASSERT_EQ(looped.data.size(), 17u);
    EXPECT_EQ(looped.data[3], 4);
    EXPECT_EQ(looped.data[12], looped.data[4]);  // guard: the loop's first byte after its end
    EXPECT_EQ(looped.data[16], 0);

    const ModuleSample& plain = player->sample(2);
    ASSERT_EQ(plain.data.size(), 17u);
    EXPECT_EQ(plain.data[12], 13);  // data untouched
    EXPECT_EQ(plain.data[16], 0);   // spare byte

    // An empty sample still gets the single spare byte, so data is never empty for a record that
    // was loaded.
    EXPECT_EQ(player->sample(3).data.size(), 1u);
    EXPECT_EQ(player->sample(3).data[0], 0);

    const ModuleSample& atEnd = player->sample(4);
    EXPECT_EQ(atEnd.loopEnd, 16);
    EXPECT_EQ(atEnd.data[16], atEnd.data[8]);  // the spare byte carries the guard
}

TEST(ModuleLoader, FifteenSampleLoadKeepsRecordsAboveFifteen) {
    ModuleImage first("M.K.", 4, 1);
    first.sample(1, {4, 0, 30, 0, 1, {}});
    first.sample(20, {6, 3, 50, 0, 1, moduletest::ramp(6, 9)});
    first.sample(31, {2, 0, 10, 0, 1, {}});
    // An empty signature string builds the 15-sample layout.
    ModuleImage second("", 4, 1);
    second.sample(1, {8, 0, 20, 0, 1, {}});

    auto player = load(first.bytes());
    const std::vector<uint8_t> bytes = second.bytes();
    ASSERT_TRUE(player->loadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size())));
    EXPECT_EQ(player->sampleHeaderCount(), 15);
    EXPECT_EQ(player->sample(1).length, 16);
    EXPECT_EQ(player->sample(1).volume, 20);
    EXPECT_EQ(player->sample(20).length, 12);
    EXPECT_EQ(player->sample(20).finetune, 3);
    EXPECT_EQ(player->sample(20).data[0], 9);
    EXPECT_EQ(player->sample(31).volume, 10);
}

TEST(ModuleLoader, FifteenSampleLayoutReadsPatternsAfterTheOrderTable) {
    ModuleImage image("", 4, 1);
    // In this layout the patterns start right after the order table (offset 600). If the loader
    // read them at the 31-sample offset, the cell and sample bytes would come out wrong.
    image.title("old song").cell(0, 0, 0, {1, 428, 0xF, 3});
    image.sample(1, {2, 0, 64, 0, 1, {0x11, 0x22, 0x33, 0x44}});
    auto player = load(image.bytes());
    EXPECT_EQ(player->title(), "old song");
    EXPECT_EQ(player->patternRow(0, 0)[0].pitch, 103);
    EXPECT_EQ(player->patternRow(0, 0)[0].command, 0xF);
    EXPECT_EQ(player->sample(1).data[3], 0x44);
}

TEST(ModuleLoader, OutOfRangeHeaderValuesAreTamed) {
    ModuleImage image("M.K.", 4, 1);
    // 200 is above the 128-entry order table, so it is capped at 128. Sample number 37 is above
    // the last record and becomes 0, while the cell's period is still decoded.
    image.songLength(200);
    image.cell(0, 0, 0, {0x25, 856, 0, 0});  // sample 37: there are records 0..31 only
    image.cell(0, 1, 0, {31, 856, 0, 0});
    auto player = load(image.bytes());
    EXPECT_EQ(player->songLength(), 128);
    EXPECT_EQ(player->patternRow(0, 0)[0].sample, 0);
    EXPECT_EQ(player->patternRow(0, 0)[0].pitch, 8);
    EXPECT_EQ(player->patternRow(0, 1)[0].sample, 31);
}

TEST(ModuleLoader, TitleStopsAtNulAndConvertsLatin1) {
    std::vector<uint8_t> bytes = ModuleImage("M.K.", 4, 1).bytes();
    // Bytes after the first NUL ('x', 'y') are ignored. The Latin-1 byte 0xE9 becomes its two-byte
    // UTF-8 form.
    const uint8_t title[20] = {'C', 'a', 'f', 0xE9, 0, 'x', 'y'};
    std::memcpy(bytes.data(), title, sizeof title);
    auto player = load(bytes);
    EXPECT_EQ(player->title(), "Caf\xC3\xA9");
    // With no NUL in all 20 bytes, the title is exactly 20 characters; nothing past the field is
    // read.
    std::memset(bytes.data(), 'A', 20);
    ASSERT_TRUE(player->loadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size())));
    EXPECT_EQ(player->title(), std::string(20, 'A'));
}

// Images cut short: nothing past the end is read (ASan checks), missing cells are empty and a
// sample running past the end keeps the bytes present.
TEST(ModuleLoader, CutShortImageReadsMissingBytesAsZero) {
    ModuleImage image("M.K.", 4, 1);
    image.sample(1, {8, 0, 64, 2, 6, moduletest::ramp(8, 1)});  // loop bytes 4..15
    image.sample(2, {8, 0, 64, 0, 1, {}});
    for (int r = 0; r < 64; ++r) image.cell(0, r, 2, {1, 856, 0, 0});
    const std::vector<uint8_t> full = image.bytes();
    // One pattern of 64 rows × 4 channels × 4 bytes follows the 1084-byte header, so sample data
    // starts at byte 2108.
    const int32_t sampleStart = 1084 + 64 * 4 * 4;

    {  // Cut in the middle of the patterns: rows from 32 on are missing.
        // 32 full 16-byte rows, then 11 bytes of row 32: channels 0 and 1 whole and three bytes of
        // channel 2's cell.
        std::vector<uint8_t> cut(full.begin(), full.begin() + 1084 + 32 * 16 + 11);
        auto player = std::make_unique<ModulePlayer>();
        ASSERT_TRUE(player->loadFromMemory(cut.data(), static_cast<int32_t>(cut.size())));
        EXPECT_EQ(player->patternRow(0, 31)[2].pitch, 8);
        EXPECT_EQ(player->patternRow(0, 32)[2].sample, 1);  // b0..b2 present, b3 missing
        EXPECT_EQ(player->patternRow(0, 32)[2].pitch, 8);
        const PatternCell& missing = player->patternRow(0, 33)[2];
        EXPECT_EQ(missing.sample, 0);
        // A missing cell reads as four zero bytes, so its period 0 gives pitch -1, as in the
        // period test.
        EXPECT_EQ(missing.pitch, -1);
        // No sample byte is present, so sample 1 is cut to length 0 and keeps only its spare byte.
        EXPECT_EQ(player->sample(1).length, 0);
        EXPECT_EQ(player->sample(1).loopEnd, 0);
        EXPECT_EQ(player->sample(1).data.size(), 1u);
    }
    {  // Cut inside sample 1: 10 of its 16 bytes are present.
        std::vector<uint8_t> cut(full.begin(), full.begin() + sampleStart + 10);
        auto player = std::make_unique<ModulePlayer>();
        ASSERT_TRUE(player->loadFromMemory(cut.data(), static_cast<int32_t>(cut.size())));
        const ModuleSample& rec = player->sample(1);
        // Length and loop end shrink to the 10 bytes present (the loop was 4..15). The guard copy
        // then sits at byte 10, and sample 2, with none of its bytes present, gets length 0.
        EXPECT_EQ(rec.length, 10);
        EXPECT_EQ(rec.loopEnd, 10);
        ASSERT_EQ(rec.data.size(), 11u);
        EXPECT_EQ(rec.data[9], 10);
        EXPECT_EQ(rec.data[10], rec.data[4]);  // guard at the new loop end
        EXPECT_EQ(player->sample(2).length, 0);
    }
    {  // Cut so that the loop starts past what is left: played once, no guard byte.
        std::vector<uint8_t> cut(full.begin(), full.begin() + sampleStart + 3);
        auto player = std::make_unique<ModulePlayer>();
        ASSERT_TRUE(player->loadFromMemory(cut.data(), static_cast<int32_t>(cut.size())));
        const ModuleSample& rec = player->sample(1);
        // Only 3 bytes remain and the loop would start at 4. The loop end is cut to 3 but its
        // start stays, and byte 3 is the zero spare byte, not a guard.
        EXPECT_EQ(rec.length, 3);
        EXPECT_EQ(rec.loopEnd, 3);
        EXPECT_EQ(rec.loopStart, 4);
        EXPECT_EQ(rec.data[3], 0);
    }
}

// Compares every cell of every pattern across all kMaxChannels channels, then the data and length
// of records 1 and up. A failing ASSERT returns only from this helper.
void expectSameSong(const ModulePlayer& again, const ModulePlayer& fresh) {
    ASSERT_EQ(again.patternCount(), fresh.patternCount());
    for (int32_t p = 0; p < fresh.patternCount(); ++p) {
        for (int32_t r = 0; r < ModulePlayer::kRowsPerPattern; ++r) {
            for (int32_t c = 0; c < ModulePlayer::kMaxChannels; ++c) {
                const PatternCell& x = again.patternRow(p, r)[c];
                const PatternCell& y = fresh.patternRow(p, r)[c];
                // The four fields are packed into vectors so a mismatch prints the whole cell at
                // once.
                ASSERT_EQ(std::vector<int32_t>({x.sample, x.pitch, x.command, x.parameter}),
                          std::vector<int32_t>({y.sample, y.pitch, y.command, y.parameter}))
                    << "pattern " << p << " row " << r << " channel " << c;
            }
        }
    }
    for (int32_t k = 1; k < ModulePlayer::kSampleRecords; ++k) {
        EXPECT_EQ(again.sample(k).data, fresh.sample(k).data) << k;
        EXPECT_EQ(again.sample(k).length, fresh.sample(k).length) << k;
    }
}

// A load of pattern bytes decoded before shares those cells: they equal a fresh decoding's for
// each layout, an image cut short in its patterns and one that ends before them. Changed pattern
// bytes at the same address are decoded afresh.
TEST(ModuleLoader, SharedPatternsEqualFreshOnes) {
    ModuleImage four("M.K.", 4, 2);
    ModuleImage eight("8CHN", 8, 1);
    ModuleImage fifteen("", 4, 1);
    four.sample(1, {8, 0, 64, 2, 6, moduletest::ramp(8, 1)});
    for (int r = 0; r < 64; ++r) {
        // Varying sample, period, command and parameter per row, spread over channels and, for
        // `four`, over two patterns, makes any wrongly shared cell show up as a difference.
        four.cell(r % 2, r, r % 4, {1 + r % 3, 856 - 4 * r, r % 16, r});
        eight.cell(0, r, 7 - r % 8, {2, 428 + r, 12, 64 - r});
        fifteen.cell(0, r, r % 4, {1, 214 + r, 10, r / 2});
    }
    const std::vector<uint8_t> whole = four.bytes();
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        std::size_t patternStart;
    };
    // "cut in the patterns" keeps pattern 0 whole, then 6 rows and 7 bytes of pattern 1. "no
    // pattern bytes" ends exactly where the patterns would start.
    const Case cases[] = {
        {"four channels", whole, 1084},
        {"eight channels", eight.bytes(), 1084},
        {"fifteen samples", fifteen.bytes(), 600},
        {"cut in the patterns", std::vector<uint8_t>(whole.begin(), whole.begin() + 1084 + 70 * 16 + 7),
         1084},
        {"no pattern bytes", std::vector<uint8_t>(whole.begin(), whole.begin() + 1084), 1084},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the decoded patterns first makes `fresh` a real decoding. The second load of
        // the same bytes can then be served from what `fresh` decoded.
        ModulePlayer::forgetDecodedPatterns();
        auto fresh = load(c.image);
        expectSameSong(*load(c.image), *fresh);

        // Skips the image with no pattern bytes, which has no byte to change.
        if (c.image.size() <= c.patternStart + 1) continue;
        std::vector<uint8_t> changed = c.image;
        changed[c.patternStart + 1] ^= 0x5A;  // the first cell's period
        // Loaded while the unchanged image's decoding is still kept, then compared with a load
        // made after forgetting it. A stale shared decoding would therefore fail.
        auto changedAgain = load(changed);
        ModulePlayer::forgetDecodedPatterns();
        expectSameSong(*changedAgain, *load(changed));
        // Checks that the changed byte really changes the decoded pitch, so the comparison above
        // cannot pass by matching the old cells.
        EXPECT_NE(changedAgain->patternRow(0, 0)[0].pitch, fresh->patternRow(0, 0)[0].pitch);
    }
}

TEST(ModuleLoader, AcceptsEveryImage) {
    ModulePlayer player;
    // A null pointer with size 0 still loads: one pattern whose cells are empty notes (pitch -1).
    // A negative size and a single byte are accepted too, and the last falls back to 4 channels.
    EXPECT_TRUE(player.loadFromMemory(nullptr, 0));
    EXPECT_TRUE(player.loaded());
    EXPECT_EQ(player.patternCount(), 1);
    EXPECT_EQ(player.patternRow(0, 0)[0].pitch, -1);
    const uint8_t one = 0x55;
    EXPECT_TRUE(player.loadFromMemory(&one, -5));
    EXPECT_TRUE(player.loadFromMemory(&one, 1));
    EXPECT_EQ(player.channelCount(), 4);
}

TEST(ModuleLoader, LoadStopsPlaybackButKeepsOutputFormat) {
    const std::vector<uint8_t> bytes = ModuleImage("M.K.", 4, 1).bytes();
    auto player = load(bytes);
    // The block holds the rate divided by the last argument: 11025 / 10 = 1102 frames, truncated.
    ASSERT_TRUE(player->setOutputFormat(2, 11025, 16, 10));
    ASSERT_EQ(player->start(1), 1);
    EXPECT_TRUE(player->playing());
    // Reloading stops the song, but the block size set before is kept.
    player->loadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(player->blockFrames(), 1102);
}

class ModuleFile : public ::testing::Test {
protected:
    // Files go in the test temp directory under a fixed prefix; each test removes its own file.
    std::string path(const char* name) { return ::testing::TempDir() + "moduleLoaderTest_" + name; }
    void write(const std::string& file, const std::vector<uint8_t>& bytes) {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // An empty vector writes nothing, leaving a zero-length file. A failed fopen makes the
        // ASSERT return from write before any write or close.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

TEST_F(ModuleFile, LoadsAWholeFile) {
    ModuleImage image("6CHN", 6, 1);
    image.sample(2, {4, 0, 33, 0, 1, moduletest::ramp(4)});
    const std::string file = path("six.mod");
    write(file, image.bytes());
    ModulePlayer player;
    EXPECT_TRUE(player.loadFromFile(file));
    EXPECT_EQ(player.channelCount(), 6);
    EXPECT_EQ(player.sample(2).volume, 33);
    std::remove(file.c_str());
}

TEST_F(ModuleFile, MissingOrEmptyFileFails) {
    ModulePlayer player;
    // Unlike loadFromMemory, which accepts even no bytes, loading from a file fails when the file
    // is missing or empty, or the path is null.
    EXPECT_FALSE(player.loadFromFile(path("does-not-exist.mod")));
    const std::string empty = path("empty.mod");
    write(empty, {});
    EXPECT_FALSE(player.loadFromFile(empty));
    EXPECT_FALSE(player.loaded());
    EXPECT_FALSE(player.loadFromFile(static_cast<const char*>(nullptr)));
    std::remove(empty.c_str());
}

}  // namespace
