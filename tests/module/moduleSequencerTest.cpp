// Tests of the sequencer: period table, row and position flow, the effect commands, start,
// stop and pause, stepped tick by tick on small crafted modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "sound/module/modulePlayer.h"
#include "tests/module/moduleImage.h"

using moduletest::CellDef;
using moduletest::ModuleImage;
using moduletest::SampleDef;

namespace {

using Place = std::pair<int32_t, int32_t>;  // position, row

// Six positions over six patterns; sample 1 loops, sample 2 does not.
ModuleImage songOfSix() {
    ModuleImage image("M.K.", 4, 6);
    image.songLength(6);
    for (int p = 0; p < 6; ++p) image.order(p, p);
    image.sample(1, {512, 0, 40, 0, 512, moduletest::ramp(512)});
    image.sample(2, {512, 3, 64, 0, 1, moduletest::ramp(512)});
    return image;
}

class Sequencer : public ::testing::Test {
protected:
    void load(const ModuleImage& image, uint8_t loop = 1) {
        const std::vector<uint8_t> bytes = image.bytes();
        player->loadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()));
        ASSERT_TRUE(player->setOutputFormat(2, 11025, 16, 10));
        ASSERT_EQ(player->start(loop), 1);
    }
    // Runs the ticks of one row; returns the place of the row fetched, or (-1, -1) when the
    // tick that would fetch it ended the song.
    Place playRow() {
        const Place fetched{player->position(), player->row()};
        for (int guard = 0; guard < 64; ++guard) {
            if (!player->runTick()) return {-1, -1};
            if (player->tick() == 0 || player->songEnded()) break;
        }
        return fetched;
    }
    std::vector<Place> playRows(int count) {
        std::vector<Place> places;
        for (int i = 0; i < count; ++i) places.push_back(playRow());
        return places;
    }
    const ModuleChannel& channel(int k) const { return player->channel(k); }

    std::unique_ptr<ModulePlayer> player = std::make_unique<ModulePlayer>();
};

TEST(PeriodTable, TellingEntries) {
    ModulePlayer player;
    const struct {
        int index;
        float period;
    } cases[] = {
        {0, 905.97f},   {8, 855.12f},   {16, 807.13f}, {24, 761.83f},
        {104, 427.56f}, {200, 213.78f}, {487, 26.92f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(player.periodTable()[c.index], c.period, 0.005f) << "index " << c.index;
    }
    for (int i = 1; i < ModulePlayer::kPeriodCount; ++i) {
        EXPECT_LT(player.periodTable()[i], player.periodTable()[i - 1]) << i;
    }
    EXPECT_NEAR(ModulePlayer::frequencyFromPeriod(player.periodTable()[8]), 4186.0f, 0.05f);
}

TEST(PeriodTable, FrequencyOfNoPeriodIsZero) {
    EXPECT_EQ(ModulePlayer::frequencyFromPeriod(0.0f), 0.0f);
    EXPECT_EQ(ModulePlayer::frequencyFromPeriod(-3.5f), 0.0f);
    EXPECT_FLOAT_EQ(ModulePlayer::frequencyFromPeriod(428.0f), 3579545.25f / 428.0f);
}

TEST_F(Sequencer, FirstTickReadsRowZeroAtOnce) {
    load(songOfSix());
    EXPECT_EQ(player->samplesPerTick(), 220);
    EXPECT_EQ(player->speed(), 6);
    EXPECT_EQ(player->samplesLeftInTick(), 0);
    EXPECT_EQ(playRow(), Place(0, 0));
    EXPECT_EQ(player->samplesLeftInTick(), 220);
    EXPECT_EQ(playRow(), Place(0, 1));
}

// Jumps and breaks: each case puts up to two commands on one row and names the next row played.
TEST_F(Sequencer, JumpsAndBreaks) {
    struct Command {
        int channel;
        int command;
        int parameter;
    };
    const struct {
        const char* name;
        int position;
        int row;
        std::vector<Command> commands;
        Place next;
    } cases[] = {
        {"B05 on row 10 keeps the next row", 0, 10, {{0, 0xB, 5}}, {5, 11}},
        {"B05 on row 63", 0, 63, {{0, 0xB, 5}}, {5, 0}},
        {"B00 jumps back", 2, 30, {{1, 0xB, 0}}, {0, 31}},
        {"D12 on row 5", 0, 5, {{0, 0xD, 0x12}}, {1, 12}},
        {"D00 on row 63 skips a position", 0, 63, {{0, 0xD, 0x00}}, {2, 0}},
        {"a break row above 63 is row 0", 1, 7, {{2, 0xD, 0x70}}, {2, 0}},
        {"B after D: the B's position, the D's row", 0, 4, {{0, 0xD, 0x10}, {1, 0xB, 3}}, {3, 10}},
        {"D after B: position + 1, the D's row", 0, 4, {{0, 0xB, 3}, {1, 0xD, 0x10}}, {1, 10}},
        {"B beyond the song restarts at position 0", 3, 10, {{3, 0xB, 6}}, {0, 11}},
        {"D on the last position restarts at 0", 5, 20, {{0, 0xD, 0x08}}, {0, 8}},
    };
    for (const auto& c : cases) {
        ModuleImage image = songOfSix();
        for (const Command& command : c.commands) {
            image.cell(c.position, c.row, command.channel, {0, 0, command.command, command.parameter});
        }
        load(image);
        // Reach the row by playing every row before it, following the song as it goes.
        Place fetched{-1, -1};
        for (int guard = 0; guard < 6 * 64 && fetched != Place(c.position, c.row); ++guard) {
            fetched = playRow();
        }
        ASSERT_EQ(fetched, Place(c.position, c.row)) << c.name;
        EXPECT_EQ(playRow(), c.next) << c.name;
        player->stop();
    }
}

TEST_F(Sequencer, SongEndingJumpWithoutLoopEndsTheBlockAtOnce) {
    ModuleImage image = songOfSix();
    image.cell(0, 2, 1, {0, 0, 0xB, 9});
    load(image, 0);
    playRows(2);
    EXPECT_FALSE(player->runTick());
    EXPECT_TRUE(player->songEnded());
    EXPECT_EQ(player->position(), 0);
    EXPECT_EQ(player->row(), 3);
}

// The arpeggio of a row whose jump ends the song with loop set runs on the tick numbered -1,
// which has no phase: the frequency stays the one the row set.
TEST_F(Sequencer, ArpeggioOnTheTickAfterASongEndingJumpChangesNothing) {
    ModuleImage image = songOfSix();
    image.cell(0, 0, 0, {2, 428, 0x0, 0x37});
    image.cell(0, 0, 1, {0, 0, 0xB, 40});
    load(image);
    ASSERT_TRUE(player->runTick());
    EXPECT_EQ(player->tick(), 0);   // -1 + 1: the next tick reads the next row
    const int32_t index = 103 + 3;  // note + finetune of sample 2
    EXPECT_FLOAT_EQ(channel(0).frequency, 3579545.25f / player->periodTable()[index]);
}

TEST_F(Sequencer, ArpeggioCyclesThroughThreePitches) {
    ModuleImage image = songOfSix();
    image.cell(0, 0, 0, {2, 428, 0x0, 0x47});
    load(image);
    const float* table = player->periodTable();
    const float expected[6] = {table[106], table[106 + 32], table[106 + 56],
                               table[106], table[106 + 32], table[106 + 56]};
    for (float period : expected) {
        player->runTick();
        EXPECT_FLOAT_EQ(channel(0).frequency, 3579545.25f / period);
    }
    EXPECT_FLOAT_EQ(channel(0).period, table[106]);
}

TEST_F(Sequencer, SongEndWithAndWithoutLoop) {
    for (uint8_t loop : {0, 1}) {
        ModuleImage image = songOfSix();
        image.songLength(2);
        load(image, loop);
        playRows(127);
        EXPECT_FALSE(player->songEnded());
        EXPECT_EQ(playRow(), Place(1, 63));
        EXPECT_EQ(player->songEnded(), loop == 0);
        EXPECT_EQ(player->position(), loop ? 0 : 2);
        if (loop) {
            EXPECT_EQ(playRow(), Place(0, 0));
        } else {
            for (int t = 0; t < 8; ++t) player->runTick();  // the rest of the block's ticks
            EXPECT_GE(player->tick(), player->speed());
            EXPECT_EQ(player->row(), 0);  // no further row was fetched
            EXPECT_EQ(player->position(), 2);
        }
        player->stop();
    }
}

TEST_F(Sequencer, SongLengthZeroPlaysTheFirstPatternOnce) {
    ModuleImage image = songOfSix();
    image.songLength(0);
    load(image, 0);
    playRows(63);
    EXPECT_FALSE(player->songEnded());
    EXPECT_EQ(playRow(), Place(0, 63));
    EXPECT_TRUE(player->songEnded());
}

TEST_F(Sequencer, SpeedCommand) {
    const struct {
        int parameter;
        int speed;
    } cases[] = {{0x01, 1}, {0x03, 3}, {0x1F, 31}, {0x20, 6}, {0x7E, 6}, {0xFF, 6}};
    for (const auto& c : cases) {
        ModuleImage image = songOfSix();
        image.cell(0, 0, 2, {0, 0, 0xF, c.parameter});
        load(image);
        playRow();
        EXPECT_EQ(player->speed(), c.speed) << "F" << std::hex << c.parameter;
        player->stop();
    }
}

TEST_F(Sequencer, SpeedZeroFetchesARowEveryTickAndStopsAtTheBlockEnd) {
    ModuleImage image = songOfSix();
    image.cell(0, 0, 0, {0, 0, 0xF, 0x00});
    load(image);
    std::vector<uint8_t> block(ModulePlayer::kBlockHeaderBytes + player->blockDataBytes());
    EXPECT_EQ(player->renderBlock(block.data()), 0);
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(player->row(), 6);  // ticks at frames 0, 220, .. 1100 of the 1102-frame block
}

TEST_F(Sequencer, VolumeSlidesAtSpeedThree) {
    const struct {
        int sampleVolume;
        int parameter;
        int volume;
    } cases[] = {{64, 0x0F, 19}, {40, 0x32, 43}, {10, 0x0F, 0}, {63, 0xF0, 64}};
    for (const auto& c : cases) {
        ModuleImage image = songOfSix();
        image.sample(1, {512, 0, c.sampleVolume, 0, 512, {}});
        image.cell(0, 0, 3, {0, 0, 0xF, 3});
        image.cell(0, 0, 0, {1, 856, 0, 0});
        image.cell(0, 1, 0, {0, 0, 0xA, c.parameter});
        load(image);
        playRows(2);
        EXPECT_EQ(channel(0).volume, c.volume) << "A" << std::hex << c.parameter;
        EXPECT_EQ(channel(0).effectiveVolume, c.volume);
        player->stop();
    }
}

TEST_F(Sequencer, NoteCut) {
    const struct {
        int parameter;
        int ticksRun;
        int volume;
    } cases[] = {{0xC0, 1, 0}, {0xC3, 3, 40}, {0xC3, 4, 0}, {0xC9, 6, 40}};
    for (const auto& c : cases) {
        ModuleImage image = songOfSix();
        image.cell(0, 0, 0, {1, 856, 0xE, c.parameter});
        load(image);
        for (int t = 0; t < c.ticksRun; ++t) player->runTick();
        EXPECT_EQ(channel(0).volume, c.volume) << "E" << std::hex << c.parameter;
        EXPECT_EQ(channel(0).effectiveVolume, c.volume);
        player->stop();
    }
}

// Which cells restart the sample (position back to 0) and which change pitch or volume.
TEST_F(Sequencer, NoteAndSampleRestartRules) {
    const struct {
        const char* name;
        CellDef cell;
        bool restarts;
        int pitchIndex;  // of the channel's period afterwards
        int volume;
    } cases[] = {
        {"note alone restarts", {0, 428, 0x0, 0}, true, 103, 20},
        {"note with a command keeps playing", {0, 428, 0xA, 0}, false, 103, 20},
        {"note with 8xx keeps playing", {0, 428, 0x8, 0}, false, 103, 20},
        {"sample alone restarts at the old pitch", {1, 0, 0x0, 0}, true, 8, 40},
        {"sample with 3xx keeps playing", {1, 0, 0x3, 0}, false, 8, 40},
        {"note with 3xx keeps the period", {0, 428, 0x3, 0}, false, 8, 20},
        {"note and sample restart", {1, 428, 0x0, 0}, true, 103, 40},
    };
    for (const auto& c : cases) {
        ModuleImage image = songOfSix();
        image.cell(0, 0, 0, {1, 856, 0x9, 2});  // sample 1 from byte 512
        image.cell(0, 1, 0, {0, 0, 0xC, 20});
        image.cell(0, 2, 0, c.cell);
        load(image);
        playRows(3);
        EXPECT_EQ(channel(0).position, c.restarts ? 0 : 512 * 1024) << c.name;
        EXPECT_FLOAT_EQ(channel(0).period, player->periodTable()[c.pitchIndex]) << c.name;
        EXPECT_EQ(channel(0).volume, c.volume) << c.name;
        player->stop();
    }
}

TEST_F(Sequencer, TonePortamentoSlidesToTheTargetWithoutPassingIt) {
    ModuleImage image = songOfSix();
    image.cell(0, 0, 0, {1, 856, 0, 0});
    image.cell(0, 1, 0, {0, 808, 0x3, 0x08});  // target index 15: 811 or so, 44 below
    image.cell(0, 2, 0, {0, 0, 0x3, 0x00});    // goes on with the same speed
    load(image);
    playRow();
    const float start = channel(0).period;
    const float target = player->periodTable()[15];
    player->runTick();
    EXPECT_FLOAT_EQ(channel(0).portaTarget, target);
    EXPECT_EQ(channel(0).portaSpeed, 8);
    EXPECT_FLOAT_EQ(channel(0).period, start - 8.0f);
    playRow();
    playRow();
    EXPECT_FLOAT_EQ(channel(0).period, target);
    EXPECT_FLOAT_EQ(channel(0).frequency, 3579545.25f / target);
}

TEST_F(Sequencer, VibratoLeavesThePeriodAndRunsTheWave) {
    ModuleImage image = songOfSix();
    image.cell(0, 0, 0, {1, 428, 0x4, 0x8F});
    load(image);
    const float period = player->periodTable()[103];
    player->runTick();  // phase 0: no offset
    EXPECT_FLOAT_EQ(channel(0).frequency, 3579545.25f / period);
    player->runTick();  // phase 8: (15 x 180) >> 7 = 21
    EXPECT_FLOAT_EQ(channel(0).frequency, 3579545.25f / (period + 21.0f));
    player->runTick();
    player->runTick();
    EXPECT_EQ(channel(0).wavePhase, 0);
    EXPECT_EQ(channel(0).waveHalf, ~0);
    player->runTick();  // phase 0 of the second half
    player->runTick();  // phase 8, below the period
    EXPECT_FLOAT_EQ(channel(0).frequency, 3579545.25f / (period - 21.0f));
    EXPECT_FLOAT_EQ(channel(0).period, period);
}

// After a tremolo row the effective volume keeps its last tremolo value until a sample number
// or a volume command sets it again.
TEST_F(Sequencer, TremoloValuePersistsUntilVolumeIsSetAgain) {
    ModuleImage image = songOfSix();
    image.cell(0, 0, 0, {1, 856, 0x7, 0x44});
    image.cell(0, 2, 0, {0, 0, 0xE, 0x00});
    image.cell(0, 3, 0, {0, 0, 0xC, 0x10});
    load(image);
    playRow();
    // Phases 0, 4, .. 20 over six ticks: the last is (4 x wave[20] = 235) >> 6 = 14 above 40.
    EXPECT_EQ(channel(0).effectiveVolume, 54);
    EXPECT_EQ(channel(0).volume, 40);
    playRows(2);  // an empty cell, then E00
    EXPECT_EQ(channel(0).effectiveVolume, 54);
    playRow();
    EXPECT_EQ(channel(0).effectiveVolume, 16);
}

TEST_F(Sequencer, SampleOffsetFinetuneAndFineSlides) {
    ModuleImage image = songOfSix();
    image.cell(0, 0, 0, {2, 856, 0x9, 0x03});
    image.cell(0, 1, 1, {1, 0, 0xE, 0x5A});    // finetune of sample 1 becomes -6
    image.cell(0, 2, 1, {0, 856, 0xE, 0x15});  // note at 8 - 6, then 5 units up in pitch
    image.cell(0, 3, 1, {0, 0, 0xE, 0x2F});
    load(image);
    playRow();
    EXPECT_EQ(channel(0).position, 3 * 256 * 1024);
    EXPECT_FLOAT_EQ(channel(0).period, player->periodTable()[8 + 3]);
    playRows(2);
    EXPECT_EQ(player->sample(1).finetune, -6);
    EXPECT_FLOAT_EQ(channel(1).period, player->periodTable()[2] - 5.0f);
    playRow();
    EXPECT_FLOAT_EQ(channel(1).period, player->periodTable()[2] + 10.0f);
}

TEST_F(Sequencer, SlidesUpStopAtTheFloorAndDownHaveNone) {
    ModuleImage image = songOfSix();
    image.cell(0, 0, 0, {1, 113, 0x1, 0xFF});
    image.cell(0, 0, 1, {1, 113, 0x2, 0xFF});
    load(image);
    playRow();
    EXPECT_FLOAT_EQ(channel(0).period, 54.0f);
    EXPECT_FLOAT_EQ(channel(1).period, player->periodTable()[288] + 6 * 255.0f);
}

// Fine slides have no floor: a period slid below zero has no pitch, so the frequency is 0 and
// the channel stops advancing instead of playing at a meaningless rate.
TEST_F(Sequencer, PeriodSlidBelowZeroGivesFrequencyZero) {
    ModuleImage image = songOfSix();
    image.cell(0, 0, 0, {1, 27, 0, 0});
    image.cell(0, 1, 0, {0, 0, 0xE, 0x1F});
    image.cell(0, 2, 0, {0, 0, 0xE, 0x1F});
    image.cell(0, 3, 0, {0, 0, 0x0, 0x01});
    load(image);
    playRows(3);
    EXPECT_LT(channel(0).period, 0.0f);
    EXPECT_GT(channel(0).frequency, 0.0f);  // the row's frequency is set only from a period above 0
    player->runTick();
    EXPECT_EQ(channel(0).frequency, 0.0f);  // arpeggio phase 0: from the period itself
    std::vector<int32_t> left(100, 7), right(100, 7);
    const int32_t position = channel(0).position;
    player->mixChannels(left.data(), right.data(), 100);
    EXPECT_EQ(channel(0).position, position);
    EXPECT_EQ(*std::max_element(left.begin(), left.end()), 0);
}

TEST_F(Sequencer, StartStopAndPauseContracts) {
    ModulePlayer idle;
    EXPECT_EQ(idle.start(1), 0);
    EXPECT_FALSE(idle.playing());

    load(songOfSix(), 0);
    EXPECT_EQ(player->start(1), 1);  // already playing: nothing changes, not even loop
    EXPECT_EQ(player->looping(), 0);
    playRows(3);
    EXPECT_EQ(player->stop(), 1);
    EXPECT_EQ(player->row(), 3);  // kept until the next start
    EXPECT_EQ(player->start(1), 1);
    EXPECT_EQ(player->row(), 0);
    EXPECT_EQ(player->speed(), 6);
    EXPECT_EQ(player->looping(), 1);

    EXPECT_EQ(player->setPaused(1), 1);
    player->stop();
    EXPECT_EQ(player->start(1), 1);
    EXPECT_EQ(player->paused(), 1);  // start leaves pause alone
}

}  // namespace
