// The runner's numbers: every value out of its range (too large, negative, overflowing, a
// display that could not be allocated or whose rows overlap) stops the script at its line with
// status 1, before anything happens; values in range work.
#include <gtest/gtest.h>

#include <string>

#include "app/runner/dump.h"
#include "app/runner/runner.h"
#include "platform/headless/headless.h"

namespace {

struct Outcome {
    int status;
    std::string errors;
};

Outcome run(const std::string& script) {
    testing::internal::CaptureStderr();
    const int status = runner::runScript(runner::parseScript(script));
    return {status, testing::internal::GetCapturedStderr()};
}

TEST(RunnerBounds, OutOfRangeNumbersStopTheScriptAtTheirLine) {
    struct Case {
        const char* line;
        const char* message;  // part of what stderr says after "3: "
    };
    const Case cases[] = {
        {"frames 1000001", "frames: N must be a whole number from 0 to 1000000, not 1000001"},
        {"frames 999999999", "frames: N must be"},
        {"frames 268435456", "frames: N must be"},  // 2^28 frames of 16 ms wrap 32 bits to 0
        {"frames -1", "frames: N must be"},
        {"frames 99999999999999999999", "frames: N must be"},
        {"frames 1.5", "usage: frames N"},
        {"wait 16000001", "wait: MS must be a whole number from 0 to 16000000"},
        {"wait 99999999999999999999", "wait: MS must be"},
        {"wait -99999999999999999999", "wait: MS must be"},
        {"wait 4294967296", "wait: MS must be"},
        {"tap 40000 10", "tap: X and Y must be a whole number from -32768 to 32767, not 40000"},
        {"tap 10 4294967306", "tap: X and Y must be"},  // would wrap to 10
        {"down -32769 0", "down: X and Y must be"},
        {"up 0 99999999999999999999", "up: X and Y must be"},
        {"display 240 320 2 2147483647 16 128", "display: ROWSTEP must be a whole number from 1 to 67108864"},
        {"display 4096 4096 4 16388 16 128", "display: ROWSTEP x HEIGHT must be at most 67108864 bytes"},
        {"display 480 320 2 480 16 128", "display: ROWSTEP must be at least WIDTH x PIXELSTEP (960)"},
        {"display 0 320 2 480 16 128", "display: WIDTH and HEIGHT must be"},
        {"display 240 -320 2 480 16 128", "display: WIDTH and HEIGHT must be"},
        {"display 240 320 0 480 16 128", "display: PIXELSTEP must be"},
        {"display 240 320 2 480 16 4294967424", "display: FLAGS must be"},  // 0x80 after a wrap
        {"display 64 128", "display: BPP must be a whole number from 1 to 32, not 64"},
        {"display 16 -1", "display: FLAGS must be"},
        {"repeat 100001 frames 1", "repeat: N must be a whole number from 0 to 100000"},
        {"repeat 2", "usage: repeat N COMMAND"},
        {"repeat 2 frames 1 ; ; frames 1", "usage: repeat N COMMAND"},
        {"repeat 2 repeat 2 frames 1", "repeat: repeat cannot be repeated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The refused line is the third; the start before it ran, nothing after it does.
        const Outcome o = run(std::string("start\nframes 2\n") + c.line + "\nframes 5\n");
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.errors.find(std::string("3: ") + c.message), std::string::npos) << o.errors;
        EXPECT_EQ(runner::dumpAll().find("time")->plain(), "32") << "the clock moved";
    }
}

TEST(RunnerBounds, NumbersInRangeWork) {
    const Outcome o =
        run("display 240 320 2 480 16 0x80\n"
            "display 4096 4096 2 8192 16 0x80\n"  // the largest frame memory
            "display 320 240 2 640 16 0x80\n"
            "start\n"
            "frames 0\nwait 0\nexpect time 0\n"
            "frames 3\nwait 7\nexpect time 55\n"
            "tap -32768 -32768\ntap 32767 32767\ndown 239 319\nup 0 0\n"
            "expect time 87\n");
    EXPECT_EQ(o.status, 0) << o.errors;
}

TEST(RunnerBounds, RepeatRunsItsCommandsInTurnAndFailsAtItsLine) {
    // Each round is the two commands in order: a wait between the frames would show as 5 ms more.
    Outcome o =
        run("start\nrepeat 0 frames 9\nrepeat 3 frames 1 ; wait 5\nexpect time 63\nrepeat 1 wait 1\n");
    EXPECT_EQ(o.status, 0) << o.errors;
    // A failure inside the repeat names the repeat's line and stops there.
    o = run("start\nframes 1\nrepeat 4 frames 1 ; expect time 32\nframes 5\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.errors.find("3: expect time"), std::string::npos) << o.errors;
    EXPECT_EQ(runner::dumpAll().find("time")->plain(), "48");
}

TEST(RunnerBounds, SetNeverWrapsAValueIntoAField) {
    Outcome o = run("start\nframes 1\nset reachedLevel 4294967298\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.errors.find("3: set: reachedLevel takes a whole number from -2147483648 to 2147483647"),
              std::string::npos)
        << o.errors;
    o = run("start\nframes 1\nset reachedLevel -7\nexpect reachedLevel -7\n");
    EXPECT_EQ(o.status, 0) << o.errors;
}

}  // namespace
