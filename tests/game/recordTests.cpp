// Records and the level clock: what beats a record, how one is stored, the two timer callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/shell.h"
#include "game/gameState.h"
#include "game/levelTimer.h"
#include "game/records.h"
#include "platform/headless/headless.h"

namespace {

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        resetGameState();
        gameState.currentLevel = 5;
    }
    static void setRecordTime(const char* text) { std::strcpy(gameState.recordTimes[4], text); }
};

TEST_F(RecordTest, NewRecordOnlyForALowerTimeOrWhenThereIsNone) {
    struct Case {
        const char* stored;
        double elapsed;
        int isNew;
    };
    const Case cases[] = {
        {"       0", 0.0, 1},                         // no record: whatever the time
        {"       0", 9999.0, 1},     {"", 500.0, 1},  // never read from a file: no record
        {"      75", 75.0, 0},                        // equal is not better
        {"      75", 74.0, 1},       {"      75", 76.0, 0},
        {"12345678", 12345677.0, 1}, {"     abc", 3.0, 1},  // not a number: reads as no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.stored << "\" at " << c.elapsed);
        setRecordTime(c.stored);
        gameState.elapsedSeconds = c.elapsed;
        EXPECT_EQ(isNewRecord(), c.isNew);
    }
}

TEST_F(RecordTest, StoredRecordIsRightAlignedNameAndWholeSeconds) {
    struct Case {
        const char* typed;
        double elapsed;
        const char* name;
        const char* time;
    };
    const Case cases[] = {
        {"ABC", 74.0, "     ABC", "      74"},
        {"", 0.0, "        ", "       0"},
        {"ABCDEFGH", 3599.0, "ABCDEFGH", "    3599"},
    };
    for (const Case& c : cases) {
        std::strcpy(gameState.typedName, c.typed);
        gameState.elapsedSeconds = c.elapsed;
        storeRecord();
        EXPECT_STREQ(gameState.recordNames[4], c.name);
        EXPECT_STREQ(gameState.recordTimes[4], c.time);
        EXPECT_STREQ(gameState.typedName, c.typed);  // kept for the next record
    }
    // A record stored at 0 seconds counts as none at the next completion.
    gameState.elapsedSeconds = 0.0;
    storeRecord();
    gameState.elapsedSeconds = 100.0;
    EXPECT_EQ(isNewRecord(), 1);
}

TEST_F(RecordTest, NoLevelMeansNoRecordAndNothingStored) {
    for (int level : {0, 57}) {
        gameState.currentLevel = level;
        EXPECT_EQ(isNewRecord(), 0);
        storeRecord();
    }
    for (const auto& name : gameState.recordNames) EXPECT_STREQ(name, "");
}

TEST(LevelClock, TimersCountSecondsAndAlternateTheRecordField) {
    headless::reset();
    resetGameState();
    platform::setTimer(kSecondsTimer, 1000, tickSeconds);
    platform::setTimer(kRecordToggleTimer, 3000, toggleRecordDisplay);
    headless::runFor(2999);
    EXPECT_EQ(gameState.elapsedSeconds, 2.0);
    EXPECT_EQ(gameState.showRecordName, 0);
    headless::runFor(1);
    EXPECT_EQ(gameState.elapsedSeconds, 3.0);
    EXPECT_EQ(gameState.showRecordName, 1);
    headless::runFor(3000);
    EXPECT_EQ(gameState.elapsedSeconds, 6.0);
    EXPECT_EQ(gameState.showRecordName, 0);
}

}  // namespace
