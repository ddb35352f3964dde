// web.h — what the browser backend reports about itself, for the page's dump; the game never
// includes this.
//
// The browser backend runs the game inside the page: the browser calls the message loop once
// per animation frame, the page's script feeds input (webInput) and the audio device's played
// blocks back in, and the save folder lives in IndexedDB. Everything here runs on the page's
// main thread.
#pragma once

#include <cstdint>

namespace web {

struct Status {
    bool windowExists = false;
    bool displayOpen = false;
    bool inputOpen = false;
    bool displaySuspended = false;
    bool stylusCaptured = false;
    bool quitPosted = false;
    int exitCode = 0;
    int presentCount = 0;   // frames copied to the display (endDraw calls)
    int shownCount = 0;     // frames converted and drawn on the canvas (at most one per animation frame)
    int filesFlushed = 0;   // filesChanged calls, each a flush of the save folder to IndexedDB
};
Status status();
// True while timer `id` runs.
bool timerRunning(int id);

struct AudioStatus {
    bool open = false;          // a wave-out device is open
    uint32_t blocksWritten = 0;   // waveWrite calls accepted since the page loaded
    uint32_t blocksReturned = 0;  // blocks handed back as played (kWaveDone), resets included
    uint32_t blocksQueued = 0;    // written and not yet handed back
    uint32_t volume = 0;          // the device volume, low 16 bits left, high 16 bits right
};
AudioStatus audioStatus();

}  // namespace web
