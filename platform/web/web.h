// web.h — what the browser backend reports about itself, for the page's dump; the game never
// includes this.
//
// The browser backend runs the game inside the page on the shared virtual clock
// (platform/virtualClock/): a timeout wakes the backend when the next timer falls due, the
// real time that passed moves the clock, and an animation frame is asked for only when the game
// presented a picture that differs from the one on the canvas. The page's script feeds input
// (skyInput) and the audio device's played blocks back in, and the save folder lives in
// IndexedDB. Everything here runs on the page's main thread.
#pragma once

#include <cstdint>

namespace web {

// The browser runs no timeouts in a hidden tab for a long while; when it comes back, the frame
// tick catches up at most this much (the level clock catches up in full). See TimerQueue.
inline constexpr uint64_t kMaxWindowTimerLagMs = 100;

struct Status {
    bool quitPosted = false;
    int presentCount = 0;         // frames copied to the display (endDraw calls)
    int shownCount = 0;           // new pictures converted and drawn on the canvas
    int skippedCount = 0;         // presented pictures equal to the one on the canvas, not drawn again
    bool pictureWaiting = false;  // a new picture waits for its animation frame
    int wakeCount = 0;            // timeouts that moved the clock
    int filesFlushed = 0;         // filesChanged calls, each a flush of the save folder to IndexedDB
};
Status status();

struct AudioStatus {
    bool open = false;            // a wave-out device is open
    uint32_t blocksWritten = 0;   // waveWrite calls accepted since the page loaded
    uint32_t blocksReturned = 0;  // blocks handed back as played (kWaveDone), resets included
    uint32_t blocksQueued = 0;    // written and not yet handed back
    uint32_t volume = 0;          // the device volume, low 16 bits left, high 16 bits right
};
AudioStatus audioStatus();

}  // namespace web
