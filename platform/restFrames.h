// restFrames.h — when a backend may run its frame ticks a few at a time.
//
// The game ticks every 16 ms frame, also when nothing moves; a frame that would draw the picture
// on screen again is skipped, and one it draws may still come out equal to that picture. A
// backend that has seen kRestAfterFrames frames in a row that showed nothing new (skipped, or
// presented equal to the picture on screen), with no input among them, is at rest: it may sleep through a few
// frame ticks and run them together when it wakes (the same ticks in the same order), since the picture they
// draw stands still. Input ends the rest at once. A callback timer (the level clock) may change the picture:
// the frames after it are woken for one by one until kSettleFrames of them in a row showed nothing new, and
// then the rest goes on; a change no input or callback explains ends the rest.
#pragma once

#include <algorithm>

namespace platform {

class RestFrames {
public:
    static constexpr int kRestAfterFrames = 8;
    static constexpr int kSettleFrames = 2;

    bool resting() const { return unchanged_ >= kRestAfterFrames; }

    // Input came (or anything else that may change the picture at once).
    void input() {
        unchanged_ = 0;
        callbackRan_ = false;
    }

    // A callback timer ran.
    void callbackRan() {
        unchanged_ = std::min(unchanged_, kRestAfterFrames - kSettleFrames);
        callbackRan_ = true;
    }

    // A frame tick ended: it showed a new picture, or nothing new (skipped, or presented the
    // picture on screen again).
    void framePresented(bool changed) {
        const bool afterCallback = callbackRan_;
        callbackRan_ = false;
        if (!changed) {
            ++unchanged_;
        } else if (afterCallback) {
            // The callback's change: the count goes on from where the callback left it.
            unchanged_ = std::min(unchanged_, kRestAfterFrames - kSettleFrames);
        } else {
            input();
        }
    }

private:
    int unchanged_ = 0;         // presented frames in a row equal to the picture on screen
    bool callbackRan_ = false;  // a callback timer ran since the last presented frame
};

}  // namespace platform
