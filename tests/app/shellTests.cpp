// The shell on the headless platform: start-up refusals, single instance, focus and quitting.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/dump.h"
#include "app/runner/runner.h"
#include "app/shell.h"
#include "game/gameState.h"
#include "game/screenFlow.h"
#include "gfx/frameBuffer.h"
#include "platform/headless/headless.h"

namespace {

// Parses the script text and runs it, returning the runner's status; unlike a capturing helper it
// leaves stderr alone, so a failing script's messages reach the test log.
int run(const std::string& script) {
    return runner::runScript(runner::parseScript(script));
}

// The first four displays have the wrong bit depth and the last two have 16 bits but flags without
// the 0x80 bit; each must be refused in exactly the same way.
TEST(Shell, RefusesDisplaysThatAreNot16BitRgb565) {
    const char* displays[] = {"8 0x80", "12 0x80", "24 0x80", "32 0x80", "16 0", "16 0x7F"};
    for (const char* d : displays) {
        SCOPED_TRACE(d);
        // The script itself succeeds: the refusal shows in the shell's state and its exit status
        // of 1, not in the runner's status.
        ASSERT_EQ(run(std::string("display ") + d + "\nstart\n"), 0);
        ASSERT_EQ(headless::messageBoxes().size(), 1u);
        EXPECT_EQ(headless::messageBoxes()[0].text, "Full 16-bit color display is required!");
        EXPECT_EQ(headless::messageBoxes()[0].caption, "Problem:");
        EXPECT_EQ(headless::messageBoxes()[0].style, 0x30u);
        // A refused start opens nothing, so neither a display nor input nor a back buffer is left
        // behind.
        EXPECT_FALSE(headless::displayOpen());
        EXPECT_FALSE(headless::inputOpen());
        EXPECT_EQ(backBuffer, nullptr);
        EXPECT_EQ(startOutcome, StartOutcome::DisplayRefused);
        // The runner's dump reports the same refusal, so scripts can check it with expect.
        EXPECT_EQ(runner::dumpAll().find("exitStatus")->plain(), "1");
        EXPECT_EQ(runner::dumpAll().find("messageBoxes[0].caption")->plain(), "Problem:");
    }
}

TEST(Shell, SecondInstanceHandsOverAndEndsWithStatusZero) {
    // With another instance reported as running, start brings that one forward and ends with
    // status 0, without a window or a message box.
    ASSERT_EQ(run("instance-running\nstart\nexpect exitStatus 0\n"), 0);
    EXPECT_TRUE(headless::instanceBroughtForward());
    EXPECT_FALSE(headless::windowExists());
    EXPECT_TRUE(headless::messageBoxes().empty());
    EXPECT_EQ(startOutcome, StartOutcome::HandedOver);
}

TEST(Shell, StartsCapturesTheStylusAndTicksFrames) {
    ASSERT_EQ(run("start\nframes 10\n"), 0);
    EXPECT_TRUE(headless::windowExists());
    EXPECT_TRUE(headless::stylusCaptured());
    // The frame timer drives the frames that the runner's frames command ticks.
    EXPECT_TRUE(headless::timerRunning(kFrameTimer));
    EXPECT_EQ(appActive, 1);
    // Ten frames, the first of which also presents the start-up fill.
    EXPECT_EQ(headless::presentCount(), 11);
    EXPECT_NE(backBuffer, nullptr);
}

// The browser runs the start-up's steps ahead of the first frame, one task each: nothing is
// presented and no key taken meanwhile, and the first frame shows the home menu as it does when
// it runs the whole start-up itself. (The boards differ: they are seeded from the clock.)
TEST(Shell, StartUpStepsRunAheadGiveTheSameFirstFrame) {
    // Both runs use this folder as their data folder, and it is wiped before each run so neither
    // one sees files the other wrote.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "skytally-start-up-steps";
    struct Start {
        std::vector<uint16_t> picture;
        std::string fields;
        int steps = 0;
    };
    Start starts[2];
    // Run 0 lets appMain do the whole start-up; run 1 calls startInstance, steps the start-up by
    // hand, then calls runInstance.
    for (int ahead = 0; ahead < 2; ++ahead) {
        Start& s = starts[ahead];
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        runner::resetAll();
        headless::setDataFolder(folder.string() + "/");
        // The picture and fields are taken after one frame period of the headless clock, so both
        // runs record what their first frame leaves.
        headless::setDriver([&s] {
            headless::runFor(kFramePeriodMs);
            s.picture.assign(backBuffer, backBuffer + platform::kScreenWidth * platform::kScreenHeight);
            const runner::Value dump = runner::dumpAll();
            for (const char* f :
                 {"screen", "currentLevel", "reachedLevel", "soundOn", "clapsSlot", "buttonsSlot",
                  "presentCount", "spoken", "focus", "sound.musicPlaying", "sound.samplesLoaded"})
                s.fields += std::string(f) + "=" + dump.find(f)->plain() + " ";
            return false;
        });
        if (ahead == 1) {
            ASSERT_EQ(startInstance(), 1);
            // Each true return means a step ran; during the steps nothing may be presented and the
            // start-up stays marked pending.
            while (runStartUpStep()) {
                ++s.steps;
                EXPECT_EQ(headless::presentCount(), 0);
                EXPECT_EQ(gameState.startUpPending, 1);
            }
            ASSERT_EQ(runInstance(), 1);
        } else {
            ASSERT_EQ(appMain(), 1);
        }
        headless::setDriver(nullptr);
        // Whichever way the start-up ran, no step is left afterwards.
        EXPECT_FALSE(runStartUpStep());  // the start-up has run
    }
    runner::resetAll();
    std::filesystem::remove_all(folder);
    // More than one step shows the start-up really was split, so the comparison below is not
    // trivially true.
    EXPECT_GT(starts[1].steps, 1);
    EXPECT_EQ(starts[1].fields, starts[0].fields);
    EXPECT_EQ(starts[1].picture, starts[0].picture);
}

TEST(Shell, FocusLossStopsFramesAndRegainResumesThem) {
    // Three frames give four presents; the five frames while focus is lost add none, and two
    // frames after regaining it bring the count to six.
    ASSERT_EQ(run("start\nframes 3\nfocus lost\nframes 5\n"
                  "expect appActive 0\nexpect displaySuspended 1\nexpect presentCount 4\n"
                  "focus gained\nframes 2\nexpect appActive 1\nexpect displaySuspended 0\n"
                  "expect presentCount 6\n"),  // the first frame presents twice (start-up)
              0);
}

TEST(Shell, QuitTearsEverythingDown) {
    // Quitting releases everything the start acquired and posts a quit, and the exit status is 0.
    ASSERT_EQ(run("start\nframes 2\nquit\n"), 0);
    EXPECT_FALSE(headless::windowExists());
    EXPECT_FALSE(headless::displayOpen());
    EXPECT_FALSE(headless::inputOpen());
    EXPECT_FALSE(headless::stylusCaptured());
    EXPECT_FALSE(headless::timerRunning(kFrameTimer));
    EXPECT_EQ(backBuffer, nullptr);
    EXPECT_TRUE(headless::quitPosted());
    EXPECT_EQ(runner::dumpAll().find("exitStatus")->plain(), "0");
}

TEST(Runner, ReportsTheLineOfAFailure) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("start\n# comment\n\nexpect appActive 7\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("4: expect appActive"), std::string::npos);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("start\nfly 3\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("2: unknown command: fly"), std::string::npos);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("frames x\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("1: usage: frames N"), std::string::npos);
}

TEST(HeadlessClock, TimersFireInDueOrderAndRestartWhenSetAgain) {
    headless::reset();
    // Static, because the callbacks are captureless lambdas and can only reach it that way.
    static std::string order;
    order.clear();
    platform::setTimer(101, 1000, [](int id) { order += std::to_string(id) + " "; });
    platform::setTimer(103, 3000, [](int id) { order += std::to_string(id) + " "; });
    headless::runFor(2500);
    // Setting 101 again restarts its period: it fired at 1000 and 2000, and next fires at 3500
    // instead of 3000, after 103 fires at 3000.
    platform::setTimer(101, 1000, [](int id) { order += std::to_string(id) + " "; });  // restarts at 2500
    headless::runFor(1000);
    EXPECT_EQ(order, "101 101 103 101 ");
    platform::killTimer(101);
    // From 3500 to 8500 only 103 fires, once at 6000, because 101 was killed and 103's next time
    // after that is 9000.
    headless::runFor(5000);
    EXPECT_EQ(order, "101 101 103 101 103 ");
}

}  // namespace
