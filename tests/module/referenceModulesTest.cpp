// Every real module of the shared reference set loads with the layout its bytes call for and
// plays once to its end, within a bound of rows, without a fault (the sanitizer build runs this).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sound/module/modulePlayer.h"
#include "sound/module/songMeasure.h"
#include "tests/module/moduleImage.h"

namespace {

struct Facts {
    const char* file;
    int headers;
    int channels;
    int songLength;
    int patterns;
    bool audible;  // false where no sample data is present in the image as this player reads it
};

// From the layout of each file's header bytes (see the set's MANIFEST.md).
const Facts kFacts[] = {
    {"bad_load_mod_no_valid_orders.mod", 31, 6, 127, 256, false},
    {"bad_load_st_truncated.mod", 15, 4, 8, 32, false},
    {"bad_play_mod_bad_invloop.mod", 15, 4, 0, 65, false},
    {"ch6_bonus.mod", 31, 6, 6, 5, true},
    {"ch8_testmodfive.mod", 31, 8, 20, 8, true},
    {"flt4_zob_the_zob.mod", 31, 4, 29, 6, false},
    {"flt8_gidion_graveland.mod", 31, 8, 3, 21, false},
    {"fx_AmigaLimitsFinetune.mod", 31, 4, 1, 1, true},
    {"fx_ArpWraparound.mod", 31, 4, 1, 1, true},
    {"fx_PTInstrSwap.mod", 31, 4, 1, 1, true},
    {"fx_PatternJump.mod", 31, 4, 2, 2, true},
    {"fx_PortaTarget.mod", 31, 4, 1, 1, true},
    {"fx_TempoChange.mod", 31, 4, 1, 1, true},
    {"fx_VibratoReset.mod", 31, 4, 1, 1, true},
    {"fx_finetune.mod", 31, 4, 1, 1, true},
    {"fx_ptoffset.mod", 31, 4, 1, 1, true},
    {"m15_crepequs.mod", 15, 4, 19, 9, true},
    {"m15_dragonf_orderquirk.mod", 15, 4, 19, 64, false},
    {"m15_oxygene2.mod", 15, 4, 25, 17, true},
    {"m15_sll7_short_rip.mod", 15, 4, 26, 9, true},
    {"m15_ust_lepeltheme.mod", 15, 4, 36, 13, true},
    {"song_condom_corruption.mod", 31, 4, 45, 39, true},
    {"song_flowerpower.mod", 31, 4, 22, 12, true},
    {"song_klisje_paa_klisje.mod", 31, 4, 93, 64, true},
    {"song_lexstacy_theme.mod", 31, 4, 10, 9, true},
    {"song_listen.mod", 31, 4, 28, 24, true},
    {"song_nebulos.mod", 31, 4, 96, 58, true},
    {"song_ode2ptk.mod", 31, 4, 18, 15, true},
    {"song_ponylips.mod", 31, 4, 18, 9, true},
    {"song_space_traveller_2.mod", 31, 4, 70, 41, true},
};

std::vector<uint8_t> readAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

class ReferenceModules : public ::testing::Test {
protected:
    void SetUp() override {
        dir = moduletest::sharedModsDir();
        if (dir.empty() || !std::filesystem::is_directory(dir)) {
            GTEST_SKIP() << "no reference modules (SKY_SHARED_DIR/refdata/mods)";
        }
    }
    std::string dir;
};

TEST_F(ReferenceModules, HeadersDecodeAsTheirBytesSay) {
    for (const Facts& f : kFacts) {
        const std::string path = dir + "/" + f.file;
        if (!std::filesystem::exists(path)) continue;
        auto player = std::make_unique<ModulePlayer>();
        ASSERT_TRUE(player->loadFromFile(path)) << f.file;
        EXPECT_EQ(player->sampleHeaderCount(), f.headers) << f.file;
        EXPECT_EQ(player->channelCount(), f.channels) << f.file;
        EXPECT_EQ(player->songLength(), f.songLength) << f.file;
        EXPECT_EQ(player->patternCount(), f.patterns) << f.file;
    }
}

// Renders each module once with loop off: until the player stops at the song's end, or until
// the song has played every row it reaches once (a song that jumps back never stops by itself).
TEST_F(ReferenceModules, EveryModulePlaysToItsEnd) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".mod") continue;
        ++seen;
        const std::string name = entry.path().filename().string();
        const std::vector<uint8_t> image = readAll(entry.path().string());
        ASSERT_FALSE(image.empty()) << name;

        const SongMeasure song = measureSong(image.data(), static_cast<int32_t>(image.size()));
        EXPECT_GT(song.rows, 0) << name;
        EXPECT_LE(song.rows, 128 * 64) << name;

        auto player = std::make_unique<ModulePlayer>();
        ASSERT_TRUE(player->setOutputFormat(2, 11025, 16, 10));
        player->loadFromMemory(image.data(), static_cast<int32_t>(image.size()));
        ASSERT_EQ(player->start(0), 1) << name;
        std::vector<uint8_t> block(ModulePlayer::kBlockHeaderBytes + player->blockDataBytes());
        const int64_t bound = song.ticks * player->samplesPerTick() + player->blockFrames();
        int64_t frames = 0;
        int32_t peak = 0;
        while (player->playing() && frames < bound) {
            player->renderBlock(block.data());
            frames += player->blockFrames();
            if (!player->playing()) break;  // the engine silences the block the song ended in
            const uint8_t* data = block.data() + ModulePlayer::kBlockHeaderBytes;
            for (int i = 0; i < 2 * player->blockFrames(); ++i) {
                const int32_t v = static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
                peak = std::max(peak, v < 0 ? -v : v);
            }
        }
        EXPECT_LE(frames, bound) << name;
        for (const Facts& f : kFacts) {
            if (name == f.file) {
                EXPECT_EQ(peak > 0, f.audible) << name << " peak " << peak;
            }
        }
    }
    EXPECT_GT(seen, 0);
}

// The pattern-jump case of the set: a B on the same row as a D keeps the D's row, so the song
// plays 57 distinct rows before it starts over.
TEST_F(ReferenceModules, PatternJumpCasePlaysFiftySevenRows) {
    const std::vector<uint8_t> image = readAll(dir + "/fx_PatternJump.mod");
    if (image.empty()) GTEST_SKIP() << "fx_PatternJump.mod missing";
    EXPECT_EQ(measureSong(image.data(), static_cast<int32_t>(image.size())).rows, 57);
}

}  // namespace
