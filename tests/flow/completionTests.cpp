// Completing levels through real taps: the new-record name entry, the level-complete screen,
// the level reached when an earlier level is replayed, and the end of the game.
#include <gtest/gtest.h>

#include <string>

#include "game/boardPlay.h"
#include "game/screens.h"
#include "platform/platform.h"
#include "sound/soundEngine.h"
#include "tests/flow/gameSession.h"

namespace flow {
namespace {

using CompletionFlow = GameSession;

constexpr int kDelete = 27;
constexpr int kOk = 28;

// The 16 bytes of level `level`'s record in the save file.
std::string recordOf(const std::string& file, int level) {
    return file.substr(static_cast<std::size_t>(4 + 16 * (level - 1)), 16);
}

TEST_F(CompletionFlow, NewRecordTakesANameOfEightLettersAndMovesOnToTheNextLevel) {
    play([&] {
        toBoard();
        waitMs(3000);
        completeLevel();
        ASSERT_EQ(gameState.screen, ScreenState::NewRecord);
        EXPECT_STREQ(gameState.typedName, "");

        // Typing happens on the touch; the key shows pressed until the lift.
        down(keyX(1), keyY(1));
        EXPECT_STREQ(gameState.typedName, "A");
        EXPECT_EQ(gameState.keyPressed, 1);
        EXPECT_EQ(gameState.pressedKey, 1);
        EXPECT_EQ(gameState.pressedKeyX, 44);
        EXPECT_EQ(gameState.pressedKeyY, 161);
        up(keyX(1), keyY(1));
        EXPECT_EQ(gameState.keyPressed, 0);
        tapKey(kDelete);
        EXPECT_STREQ(gameState.typedName, "");

        tapLetters("SKYTALLY");
        EXPECT_STREQ(gameState.typedName, "SKYTALLY");
        // A full name takes no more letters and shows no key pressed.
        down(keyX(24), keyY(24));
        EXPECT_STREQ(gameState.typedName, "SKYTALLY");
        EXPECT_EQ(gameState.keyPressed, 0);
        up(keyX(24), keyY(24));
        tapKey(kDelete);
        EXPECT_STREQ(gameState.typedName, "SKYTALL");

        down(keyX(kOk), keyY(kOk));
        EXPECT_EQ(gameState.pressedKey, kOk);
        EXPECT_EQ(gameState.pressedKeyX, 104);
        EXPECT_EQ(gameState.pressedKeyY, 223);
        EXPECT_EQ(saveFile().substr(0, 4), "11 1");  // nothing written before OK is lifted
        up(keyX(kOk), keyY(kOk));
        EXPECT_EQ(gameState.screen, ScreenState::Board);
        EXPECT_EQ(gameState.currentLevel, 2);
        EXPECT_EQ(gameState.reachedLevel, 2);
        EXPECT_EQ(gameState.elapsedSeconds, 0.0);
        EXPECT_TRUE(headless::timerRunning(101));
        EXPECT_EQ(soundEngine.musicPaused(), 0);
        const std::string file = saveFile();
        EXPECT_EQ(file.size(), 900u);
        EXPECT_EQ(file.substr(0, 4), "11 2");
        EXPECT_EQ(recordOf(file, 1), " SKYTALL       3");

        // The next record offers the same name; deleting it all and confirming stores blanks.
        frames(1);
        completeLevel();
        ASSERT_EQ(gameState.screen, ScreenState::NewRecord);
        EXPECT_STREQ(gameState.typedName, "SKYTALL");
        for (int i = 0; i < 7; ++i) tapKey(kDelete);
        EXPECT_STREQ(gameState.typedName, "");
        down(keyX(kDelete), keyY(kDelete));  // delete on an empty name: pressed, nothing else
        EXPECT_EQ(gameState.keyPressed, 1);
        EXPECT_EQ(gameState.pressedKey, kDelete);
        EXPECT_EQ(gameState.pressedKeyX, 180);
        EXPECT_EQ(gameState.pressedKeyY, 201);
        up(keyX(kDelete), keyY(kDelete));
        tapKey(kOk);
        EXPECT_EQ(gameState.currentLevel, 3);
        EXPECT_EQ(recordOf(saveFile(), 2), "               0");
        EXPECT_EQ(saveFile().substr(0, 4), "11 3");
    });
}

TEST_F(CompletionFlow, LiftingAnywhereButOkLeavesTheNameEntryOpen) {
    play([&] {
        toBoard();
        completeLevel();
        ASSERT_EQ(gameState.screen, ScreenState::NewRecord);
        down(keyX(kOk), keyY(kOk));
        up(10, 10);
        EXPECT_EQ(gameState.screen, ScreenState::NewRecord);
        EXPECT_EQ(gameState.keyPressed, 0);
        key();  // keys do nothing here
        EXPECT_EQ(gameState.screen, ScreenState::NewRecord);
    });
}

TEST_F(CompletionFlow, AnEqualTimeIsNoRecordAndLevelCompleteMovesOnWithoutWriting) {
    std::string bytes = saveBytes(1, 1, 1);
    putRecord(bytes, 1, "BOB", 2);
    writeSaveFile(bytes);
    play([&] {
        toBoard();
        waitMs(2000);
        completeLevel();
        EXPECT_EQ(gameState.screen, ScreenState::LevelComplete);
        EXPECT_FALSE(headless::timerRunning(101));
        EXPECT_EQ(soundEngine.musicPaused(), 1);
        frames(1);
        tap(120, 160);
        EXPECT_EQ(gameState.screen, ScreenState::Board);
        EXPECT_EQ(gameState.currentLevel, 2);
        EXPECT_EQ(gameState.reachedLevel, 2);
        EXPECT_TRUE(headless::timerRunning(101));
        EXPECT_TRUE(headless::timerRunning(103));
        EXPECT_EQ(soundEngine.musicPaused(), 0);
    });
    EXPECT_EQ(saveFile(), bytes);
}

TEST_F(CompletionFlow, ReplayingAnEarlierLevelKeepsTheLevelReached) {
    writeSaveFile(saveBytes(1, 1, 20));
    play([&] {
        toBoard();
        ASSERT_EQ(gameState.currentLevel, 20);
        for (int i = 0; i < 15; ++i) panel(kPanelPrev);
        ASSERT_EQ(gameState.currentLevel, 5);
        frames(1);
        completeLevel();
        ASSERT_EQ(gameState.screen, ScreenState::NewRecord);
        tapKey(kOk);
        EXPECT_EQ(gameState.currentLevel, 6);
        EXPECT_EQ(gameState.reachedLevel, 20);
        EXPECT_EQ(saveFile().substr(0, 4), "1120");
        for (int i = 0; i < 20; ++i) panel(kPanelNext);
        EXPECT_EQ(gameState.currentLevel, 20);
    });
}

struct LastLevelCase {
    const char* name;
    int soundOn;
    int recordSeconds;  // 0: no record, so the completion is a new one
};

class LastLevelFlow : public GameSession, public ::testing::WithParamInterface<LastLevelCase> {};

TEST_P(LastLevelFlow, EndsOnGameCompleteAndReturnsHomeWithTheMusicGoingOn) {
    const LastLevelCase& c = GetParam();
    std::string bytes = saveBytes(c.soundOn, 1, 56);
    if (c.recordSeconds > 0) putRecord(bytes, 56, "BOB", c.recordSeconds);
    writeSaveFile(bytes);
    play([&] {
        toBoard();
        ASSERT_EQ(gameState.currentLevel, 56);
        waitMs(2000);
        completeLevel();
        EXPECT_EQ(soundEngine.musicPlaying(), c.soundOn);
        EXPECT_EQ(soundEngine.musicPaused(), c.soundOn);
        if (c.recordSeconds == 0) {
            ASSERT_EQ(gameState.screen, ScreenState::NewRecord);
            tapLetters("ZED");
            tapKey(kOk);
            const std::string file = saveFile();
            EXPECT_EQ(file.substr(0, 4), std::string(c.soundOn == 1 ? "1" : "0") + "156");
            EXPECT_EQ(recordOf(file, 56), "     ZED       2");
        } else {
            ASSERT_EQ(gameState.screen, ScreenState::LevelComplete);
            tap(120, 160);
            EXPECT_EQ(saveFile(), bytes);
        }
        EXPECT_EQ(gameState.screen, ScreenState::GameComplete);
        EXPECT_EQ(gameState.reachedLevel, 56);
        EXPECT_EQ(gameState.currentLevel, 56);
        EXPECT_FALSE(headless::timerRunning(101));
        frames(1);
        tap(120, 160);
        EXPECT_EQ(gameState.screen, ScreenState::HomeMenu);
        EXPECT_EQ(soundEngine.musicPaused(), 0);
        EXPECT_EQ(soundEngine.musicPlaying(), c.soundOn);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, LastLevelFlow,
                         ::testing::Values(LastLevelCase{"NewRecordSoundOn", 1, 0},
                                           LastLevelCase{"NoRecordSoundOn", 1, 1},
                                           LastLevelCase{"NewRecordSoundOff", 0, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The game ending on a completion screen keeps what leaving it would: the window closed (or the
// session ended) on the new-record screen stores the record under the name as typed so far and
// the next level; on level complete the next level. A session end leaves the game running, and
// OK later stores the whole name. Elsewhere the quit writes nothing.
struct QuitCase {
    const char* name;
    int recordSeconds;   // level 1's record before: 0 none, so the completion is a new record
    bool complete;       // level 1 is completed (after 3 s) before the quit
    bool sessionEnd;     // the session ends instead of the window closing
    const char* header;  // the save file's first 4 bytes afterwards
    const char* record;  // level 1's record in the save file afterwards
};

class QuitFlow : public GameSession, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitFlow, KeepsTheLevelJustSolved) {
    const QuitCase& c = GetParam();
    std::string bytes = saveBytes(1, 1, 1);
    if (c.recordSeconds > 0) putRecord(bytes, 1, "BOB", c.recordSeconds);
    writeSaveFile(bytes);
    play([&] {
        toBoard();
        waitMs(3000);
        if (c.complete) completeLevel();
        if (gameState.screen == ScreenState::NewRecord) tapLetters("JO");
        if (!c.sessionEnd) {
            run("quit");
            return;
        }
        platform::Event end;
        end.type = platform::EventType::SessionEnd;
        platform::sendEvent(end);
        EXPECT_EQ(saveFile().substr(0, 4), c.header);
        EXPECT_EQ(recordOf(saveFile(), 1), c.record);
        ASSERT_EQ(gameState.screen, ScreenState::NewRecord) << "the game goes on";
        tapLetters("E");
        tapKey(kOk);
        EXPECT_EQ(gameState.currentLevel, 2);
        EXPECT_EQ(recordOf(saveFile(), 1), "     JOE       3");
    });
    if (c.sessionEnd) return;
    const std::string file = saveFile();
    EXPECT_EQ(file.substr(0, 4), c.header);
    EXPECT_EQ(recordOf(file, 1), c.record);
    if (!c.complete) {
        EXPECT_EQ(file, bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuitFlow,
    ::testing::Values(QuitCase{"WindowClosedOnTheNewRecord", 0, true, false, "11 2", "      JO       3"},
                      QuitCase{"SessionEndOnTheNewRecord", 0, true, true, "11 2", "      JO       3"},
                      QuitCase{"WindowClosedOnLevelComplete", 2, true, false, "11 2", "     BOB       2"},
                      QuitCase{"WindowClosedOnTheBoard", 0, false, false, "11 1", "--------       0"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CompletionFlow, TheWholeGameFromLevelOneToTheCredits) {
    play([&] {
        toBoard();
        for (int level = 1; level <= 56; ++level) {
            ASSERT_EQ(gameState.currentLevel, level);
            ASSERT_EQ(gameState.screen, ScreenState::Board);
            frames(1);
            completeLevel();
            ASSERT_EQ(gameState.screen, ScreenState::NewRecord) << level;
            tapKey(kOk);
        }
        EXPECT_EQ(gameState.screen, ScreenState::GameComplete);
        tap(120, 160);
        tap(180, 210);  // QUIT
        EXPECT_EQ(gameState.screen, ScreenState::Credits);
        tap(120, 160);
        EXPECT_FALSE(headless::windowExists());
    });
    const std::string file = saveFile();
    ASSERT_EQ(file.size(), 900u);
    EXPECT_EQ(file.substr(0, 4), "1156");
    for (int level = 1; level <= 56; ++level)
        EXPECT_EQ(recordOf(file, level).substr(0, 8), "        ") << level;
}

}  // namespace
}  // namespace flow
