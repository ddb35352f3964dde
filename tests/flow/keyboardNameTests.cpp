// A record name typed on the keyboard: letters (either case), Backspace and Enter are taps on the
// new-record screen's letter, delete and OK keys, and nothing else is; elsewhere a key without a
// meaning there does nothing (on the board only Escape goes home).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/dump.h"
#include "app/runner/runner.h"
#include "game/boardPlay.h"
#include "game/screens.h"
#include "tests/flow/gameSession.h"

namespace flow {
namespace {

using KeyboardName = GameSession;

// What a finished name entry leaves: the whole dumped state a few frames later, and game.dat.
struct Outcome {
    std::string dump;
    std::string file;
};

// One typing step, done either on the on-screen keys or on the keyboard; every step takes one
// frame either way, so the two runs stay on the same clock (the next board is drawn from it).
struct Step {
    int onScreenKey;       // 1..26 letters, kKeyDelete, kKeyOk
    const char* keyboard;  // the runner's `key` argument
};

TEST_F(KeyboardName, TypingIsTheSameAsTappingTheKeys) {
    // "SKYTALLY" (mixed case on the keyboard), a ninth letter the full name refuses, a delete,
    // two more deletes and a letter, then OK.
    const std::vector<Step> steps = {
        {19, "s"},
        {11, "K"},
        {25, "y"},
        {20, "T"},
        {1, "a"},
        {12, "L"},
        {12, "l"},
        {25, "Y"},
        {17, "q"},
        {kKeyDelete, "backspace"},
        {kKeyDelete, "backspace"},
        {kKeyDelete, "backspace"},
        {5, "E"},
        {kKeyOk, "enter"},
    };
    auto finish = [&](bool byKeyboard) {
        std::filesystem::remove(dir_ / "game.dat");
        Outcome out;
        std::vector<std::string> names;
        play([&] {
            toBoard();
            waitMs(3000);
            completeLevel();
            ASSERT_EQ(gameState.screen, ScreenState::NewRecord);
            for (const Step& s : steps) {
                if (byKeyboard) {
                    frames(1);  // so Enter comes when OK's lift would: the next board depends on it
                    run(std::string("key ") + s.keyboard);
                } else {
                    tapKey(s.onScreenKey);
                }
                names.emplace_back(gameState.screen == ScreenState::NewRecord ? gameState.typedName : "-");
                EXPECT_EQ(gameState.keyPressed, 0) << s.keyboard << ": the key is released again";
            }
            frames(3);
            out.dump = runner::dumpAll().json();
        });
        out.file = saveFile();
        const std::vector<std::string> expected = {"S",      "SK",      "SKY",      "SKYT",     "SKYTA",
                                                   "SKYTAL", "SKYTALL", "SKYTALLY", "SKYTALLY", "SKYTALL",
                                                   "SKYTAL", "SKYTA",   "SKYTAE",   "-"};
        EXPECT_EQ(names, expected) << (byKeyboard ? "keyboard" : "on-screen keys");
        return out;
    };
    const Outcome tapped = finish(false);
    const Outcome typed = finish(true);
    EXPECT_EQ(typed.file.substr(0, 4), "11 2");
    EXPECT_EQ(typed.file.substr(4, 16), "  SKYTAE       3");
    EXPECT_EQ(typed.file, tapped.file);
    EXPECT_EQ(typed.dump, tapped.dump) << "Enter moves on exactly as OK does";
}

TEST_F(KeyboardName, EnterOnTheLastLevelEndsTheGameLikeOk) {
    writeSaveFile(saveBytes(1, 1, 56));
    play([&] {
        toBoard();
        waitMs(2000);
        completeLevel();
        ASSERT_EQ(gameState.screen, ScreenState::NewRecord);
        run("key z");
        run("key enter");
        EXPECT_EQ(gameState.screen, ScreenState::GameComplete);
        const std::string file = saveFile();
        EXPECT_EQ(file.substr(0, 4), "1156");
        EXPECT_EQ(file.substr(4 + 16 * 55, 16), "       Z       2");
    });
}

TEST_F(KeyboardName, OtherKeysDoNothingOnTheNameEntry) {
    play([&] {
        toBoard();
        completeLevel();
        ASSERT_EQ(gameState.screen, ScreenState::NewRecord);
        run("key B");
        const std::string before = saveFile();
        for (int i = 0; i < 3; ++i) run("key");  // a key without a code of its own
        EXPECT_EQ(gameState.screen, ScreenState::NewRecord);
        EXPECT_STREQ(gameState.typedName, "B");
        EXPECT_EQ(gameState.keyPressed, 0);
        EXPECT_EQ(saveFile(), before);
        // Backspace on an empty name empties nothing further and stays.
        run("key backspace");
        run("key backspace");
        EXPECT_STREQ(gameState.typedName, "");
        EXPECT_EQ(gameState.screen, ScreenState::NewRecord);
    });
}

TEST_F(KeyboardName, OnTheBoardOnlyEscapeGoesHomeAndKeysWithoutAMeaningDoNothing) {
    play([&] {
        for (const char* k : {"key", "key A", "key z", "key Q", "key 9"}) {
            SCOPED_TRACE(k);
            toBoard();
            ASSERT_EQ(gameState.screen, ScreenState::Board);
            const std::string before = runner::dumpAll().json();
            run(k);
            EXPECT_EQ(runner::dumpAll().json(), before) << "the key did something";
            run("key escape");
            EXPECT_EQ(gameState.screen, ScreenState::HomeMenu);
            EXPECT_FALSE(headless::timerRunning(101)) << "the clock waits for PLAY";
            run(k);  // the home menu takes no key
            EXPECT_EQ(gameState.screen, ScreenState::HomeMenu);
        }
        tap(200, 210);  // QUIT
        ASSERT_EQ(gameState.screen, ScreenState::Credits);
        for (const char* k : {"key", "key A", "key backspace", "key escape", "key 1"}) run(k);
        EXPECT_EQ(gameState.screen, ScreenState::Credits);
        EXPECT_TRUE(headless::windowExists());
        run("key enter");  // Enter is the tap that ends the game
        EXPECT_FALSE(headless::windowExists());
    });
}

TEST(KeyCommand, TakesTheGameKeysByNameInEitherCaseAndNothingElse) {
    for (const char* good : {"key", "key a", "key Z", "key 1", "key backspace", "key Enter", "key SPACE",
                             "key left", "key Right", "key up", "key down", "key escape", "key delete",
                             "key pageup", "key PageDown", "key [", "key ]"}) {
        SCOPED_TRACE(good);
        EXPECT_EQ(runner::runScript(runner::parseScript(std::string("start\n") + good + "\n")), 0);
    }
    for (const char* bad : {"key AB", "key A B", "key \"\"", "key 12", "key tab", "key f1", "key {"}) {
        SCOPED_TRACE(bad);
        testing::internal::CaptureStderr();
        EXPECT_EQ(runner::runScript(runner::parseScript(std::string("start\n") + bad + "\n")), 1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(
                      "2: usage: key [A..Z|0..9|left|right|up|down|enter|space|escape|backspace|delete|"
                      "pageup|pagedown|[|]]\n"),
                  std::string::npos);
    }
}

TEST(PadCommand, TakesTheControllerButtonsByNameAndNothingElse) {
    for (const char* good : {"pad a", "pad B", "pad x", "pad y", "pad back", "pad start", "pad leftshoulder",
                             "pad RightShoulder", "pad dpup", "pad dpdown", "pad dpleft", "pad dpright"}) {
        SCOPED_TRACE(good);
        EXPECT_EQ(runner::runScript(runner::parseScript(std::string("start\n") + good + "\n")), 0);
    }
    for (const char* bad : {"pad", "pad guide", "pad a b", "pad 0", "pad leftstick"}) {
        SCOPED_TRACE(bad);
        testing::internal::CaptureStderr();
        EXPECT_EQ(runner::runScript(runner::parseScript(std::string("start\n") + bad + "\n")), 1);
        EXPECT_NE(
            testing::internal::GetCapturedStderr().find(
                "2: usage: pad a|b|x|y|back|start|leftshoulder|rightshoulder|dpup|dpdown|dpleft|dpright\n"),
            std::string::npos);
    }
}

}  // namespace
}  // namespace flow
