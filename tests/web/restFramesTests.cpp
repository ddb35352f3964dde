// Tests of the rest rule the desktop and browser backends share: when the frame ticks may wait
// for one another, and what ends or settles a rest.
#include <gtest/gtest.h>

#include <string>

#include "platform/restFrames.h"

namespace {

// Plays a script of steps on a fresh rule and says after each whether it rests:
// '.' a frame showing nothing new, '*' a frame with a new picture, 'c' a callback timer ran,
// 'i' input came.
std::string restsAfterEach(const std::string& steps) {
    platform::RestFrames rest;
    std::string out;
    for (char step : steps) {
        switch (step) {
            case '.':
                rest.framePresented(false);
                break;
            case '*':
                rest.framePresented(true);
                break;
            case 'c':
                rest.callbackRan();
                break;
            case 'i':
                rest.input();
                break;
            default:
                ADD_FAILURE() << "unknown step " << step;
        }
        out += rest.resting() ? 'R' : '-';
    }
    return out;
}

TEST(RestFrames, RestsAfterEightStillFramesAndInputOrAnUnexplainedChangeEndsIt) {
    struct Case {
        const char* steps;
        const char* rests;
    };
    const Case cases[] = {
        {"........", "-------R"},
        // Input, or a new picture nothing explains (an animation), ends the rest.
        {"........i.", "-------R--"},
        {"........*.", "-------R--"},
        // A callback timer and the change it made: the rest goes on after two still frames.
        {"........c*..", "-------R---R"},
        {"........c...", "-------R--RR"},
        // A change two frames after the callback is not the callback's: the rest ends.
        {"........c.*..", "-------R-----"},
        // Before a rest, a callback never brings one nearer than its settling frames.
        {"...c*..", "-------"},
    };
    for (const Case& c : cases) EXPECT_EQ(restsAfterEach(c.steps), c.rests) << c.steps;
}

}  // namespace
