// webPlatform.cpp — the browser backend: the loop on timeouts, the display, clock and files.
//
// The window, its timers and the virtual clock are the shared core's (platform/virtualClock/),
// as in the headless backend; here real time moves the clock. The browser owns the loop:
// runMessageLoop returns to it, and a timeout wakes the backend when the next timer falls due.
// Each wake moves the clock forward by the real time that passed and fires every timer that fell
// due, in due order. The 16 ms frame timer therefore fires 62.5 times per virtual second
// whatever the timeouts' precision, so frame-counted pacing matches the desktop.
//
// Nothing runs once a frame: the game ticks every frame but skips drawing the frames that would
// show the picture on screen again; a presented picture equal to the one on the canvas is
// dropped at once, and a new one waits for one animation frame, where it is converted from
// RGB565 to RGBA and drawn (the newest one only, however many were presented since the last
// animation frame).
//
// At rest (restFrames.h: the picture stands still, no input came) the frame ticks due before
// the next callback timer are run a few at a time, every kRestWakeMs, which keeps an idle page
// nearly free. The ticks are the same in number and order on the virtual clock; only a picture
// that changes by itself at rest (no input, no callback timer before it) may reach the canvas up
// to kRestWakeMs later. Input ends the rest, and a wake never passes a callback timer, after
// which the frames are woken for one by one until the picture stands still again, so a tap or
// the level clock's second shows at once.
//
// Input arrives from the page's listeners (page.js) through skyInput and is delivered at once:
// the page runs on one thread, so a DOM event never interrupts the game.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/restFrames.h"
#include "platform/virtualClock/core.h"
#include "platform/web/web.h"

namespace {

constexpr std::size_t kPixels = static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight;
// The save folder: an IndexedDB-backed folder, read back before main() runs (webRuntime.js).
constexpr char kDataFolder[] = "/skytally/";
// The wake interval at rest: five frame ticks (with room below kMaxWindowTimerLagMs for a late
// timeout, so none is dropped).
constexpr double kRestWakeMs = 80.0;

struct State {
    uint32_t clockBase = 0;       // tickCount at virtual time 0
    double lastReal = 0.0;        // real ms when the clock was last moved
    double realCarry = 0.0;       // real time not yet added to the virtual clock (below 1 ms)
    long wakeTimeout = 0;         // the pending timeout's id; 0 when none is pending
    bool frameRequested = false;  // an animation frame is asked for
    // The page has the focus when the game starts; the page reports it when that is not so.
    bool focused = true;
    bool canvasBlank = true;  // nothing drawn on the canvas yet
    bool waiting = false;     // `frame` holds a new picture for the next animation frame
    bool finished = false;
    platform::RestFrames rest;  // whether the frame ticks may wait for one another
    int shown = 0;
    int skipped = 0;
    int wakes = 0;
    int flushes = 0;
    int ticksSeen = 0;  // the core's window ticks and presents after the last timer
    int presentsSeen = 0;
    std::vector<uint16_t> frame = std::vector<uint16_t>(kPixels, 0);     // the display's memory
    std::vector<uint16_t> onCanvas = std::vector<uint16_t>(kPixels, 0);  // what the canvas shows
    std::vector<uint32_t> rgba = std::vector<uint32_t>(kPixels, 0xFF000000u);
};

State& st() {
    static State s;
    return s;
}

// ---- the page's side (webRuntime.js)

// clang-format off
EM_JS(void, jsScreenSize, (int width, int height), { skyWeb.screenSize(width, height); });
EM_JS(void, jsShowFrame, (const uint32_t* rgba), { skyWeb.showFrame(rgba); });
EM_JS(void, jsMessageBox, (const char* text, const char* caption),
      { skyWeb.messageBox(UTF8ToString(text), UTF8ToString(caption)); });
EM_JS(void, jsFlushFiles, (), { skyWeb.flushFiles(); });
EM_JS(void, jsSaveProblem, (const char* text), { skyWeb.saveProblem(UTF8ToString(text)); });
EM_JS(int, jsOtherInstance, (), { return skyWeb.otherInstance() ? 1 : 0; });
EM_JS(void, jsLoopEnded, (int code), { skyWeb.loopEnded(code); });
EM_JS(double, jsWallClock, (), { return Date.now(); });
// The page's live region (access.js) reads the text out.
EM_JS(void, jsAnnounce, (const char* text), { if (Module['skyAnnounce']) Module['skyAnnounce'](UTF8ToString(text)); });
// clang-format on

// True when two pictures are equal. Eight bytes at a time: a byte-wise memcmp of the whole
// picture would cost more than the game's frame.
bool samePicture(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    for (std::size_t i = 0; i < kPixels * 2; i += 8) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, pa + i, 8);
        std::memcpy(&y, pb + i, 8);
        if (x != y) return false;
    }
    return true;
}

// Converts the waiting RGB565 picture to the canvas's RGBA bytes and draws it.
void showFrame() {
    State& s = st();
    s.waiting = false;
    s.canvasBlank = false;
    s.onCanvas = s.frame;
    for (std::size_t i = 0; i < kPixels; ++i) {
        const uint32_t p = s.frame[i];
        const uint32_t r = (p >> 11) & 0x1F;
        const uint32_t g = (p >> 5) & 0x3F;
        const uint32_t b = p & 0x1F;
        // Replicating the top bits keeps white white and black black.
        s.rgba[i] = ((r << 3) | (r >> 2)) | (((g << 2) | (g >> 4)) << 8) | (((b << 3) | (b >> 2)) << 16) |
                    0xFF000000u;
    }
    ++s.shown;
    jsShowFrame(s.rgba.data());
}

EM_BOOL onAnimationFrame(double, void*) {
    State& s = st();
    s.frameRequested = false;
    if (s.waiting && !s.finished) showFrame();
    return EM_FALSE;  // one frame only; the next new picture asks again
}

void finish() {
    State& s = st();
    if (s.finished) return;
    s.finished = true;
    if (s.wakeTimeout != 0) emscripten_clear_timeout(s.wakeTimeout);
    s.wakeTimeout = 0;
    jsLoopEnded(vclock::core().exitCode);
    // The end of the loop is the end of the program: static tear-down runs, as at a process exit.
    emscripten_force_exit(vclock::core().exitCode);
}

// After each timer: a frame tick that presented nothing (a still frame the game skipped) left
// the picture as it was.
void afterTimer() {
    State& s = st();
    const vclock::Core& c = vclock::core();
    if (c.windowTicks != s.ticksSeen && c.presents == s.presentsSeen) s.rest.framePresented(false);
    s.ticksSeen = c.windowTicks;
    s.presentsSeen = c.presents;
}

// Moves the virtual clock by the real time that passed since it was last moved.
void moveClock() {
    State& s = st();
    const double real = emscripten_get_now();
    if (real > s.lastReal) s.realCarry += real - s.lastReal;
    s.lastReal = real;
    const uint64_t step = static_cast<uint64_t>(s.realCarry);
    s.realCarry -= static_cast<double>(step);
    vclock::advance(step, afterTimer);
}

void wake(void*);

// Sets the one timeout to the next due timer (at once when the game quit); none when no timer
// runs: input wakes the game then.
void schedule() {
    State& s = st();
    if (s.finished) return;
    if (s.wakeTimeout != 0) emscripten_clear_timeout(s.wakeTimeout);
    s.wakeTimeout = 0;
    double delay = 0.0;
    if (!vclock::core().quit) {
        const vclock::TimerQueue& timers = vclock::core().timers;
        const auto due = timers.nextDue();
        if (!due) return;
        double wakeAt = static_cast<double>(*due);
        if (s.rest.resting()) {
            // At rest: the frame ticks wait a while, but not past a callback timer.
            wakeAt = static_cast<double>(timers.now()) + kRestWakeMs;
            const auto callback = timers.nextDue(true);
            if (callback) wakeAt = std::min(wakeAt, static_cast<double>(*callback));
            wakeAt = std::max(wakeAt, static_cast<double>(*due));
        }
        // Real time that has passed already counts towards the wait.
        const double virtualNow =
            static_cast<double>(timers.now()) + s.realCarry + (emscripten_get_now() - s.lastReal);
        delay = std::max(0.0, std::ceil(wakeAt - virtualNow));
    }
    s.wakeTimeout = emscripten_set_timeout(wake, delay, nullptr);
}

void wake(void*) {
    State& s = st();
    s.wakeTimeout = 0;
    if (!vclock::core().quit) {
        ++s.wakes;
        // A callback timer that fires may change what is shown (the level clock): the frames
        // after it are woken for one by one.
        const auto callback = vclock::core().timers.nextDue(true);
        moveClock();
        if (callback && vclock::core().timers.now() >= *callback) s.rest.callbackRan();
    }
    if (vclock::core().quit) {
        finish();
        return;
    }
    schedule();
}

}  // namespace

// ---- entry points for the page's script

extern "C" {

// An input event from the page: `type` is a platform::EventType value; only focus, stylus, key,
// pad and session-end (the page hidden or going away) events are taken. Stylus coordinates are
// screen pixels, given as the unsigned 16-bit values a window would report (a point left of or
// above the screen wraps to a large value). `key` is the key code of a key event (platform.h) or
// the PadButton of a pad event; for KeyDown `x` is 1 when the press is the keyboard's auto-repeat.
EMSCRIPTEN_KEEPALIVE void skyInput(int type, int x, int y, int key) {
    using platform::EventType;
    State& s = st();
    if (!vclock::core().window || vclock::core().quit) return;
    platform::Event e;
    e.type = static_cast<EventType>(type);
    e.x = x & 0xFFFF;
    e.y = y & 0xFFFF;
    switch (e.type) {
        case EventType::FocusGained:
        case EventType::FocusLost: {
            // The page reports blur and hide, focus and show; the window hears each change once.
            const bool gained = e.type == EventType::FocusGained;
            if (gained == s.focused) return;
            s.focused = gained;
            break;
        }
        case EventType::KeyDown:
        case EventType::KeyUp:
        case EventType::PadDown:
        case EventType::PadUp:
            e.repeat = e.type == EventType::KeyDown && x == 1 ? 1 : 0;
            e.x = 0;
            e.y = 0;
            e.id = key;
            break;
        case EventType::StylusDown:
        case EventType::StylusUp:
        case EventType::StylusMove:
        case EventType::SessionEnd:
            break;
        default:
            return;
    }
    vclock::deliver(e);
    // The event may change the picture, start a timer, or end the game.
    s.rest.input();
    schedule();
}

}  // extern "C"

namespace web {

Status status() {
    const State& s = st();
    Status r;
    r.quitPosted = vclock::core().quit;
    r.presentCount = vclock::core().presents;
    r.shownCount = s.shown;
    r.skippedCount = s.skipped;
    r.pictureWaiting = s.waiting;
    r.wakeCount = s.wakes;
    r.filesFlushed = s.flushes;
    return r;
}

}  // namespace web

namespace platform {

// Every browser tab could run the game; the page takes a lock named after the game before the
// program starts (webRuntime.js), so a second tab finds the first and stays out of the save file.
// A page cannot bring another tab to the front: the first tab is only told that it was asked.
bool findRunningInstance(const char*) {
    return jsOtherInstance() != 0;
}

int runMessageLoop() {
    vclock::Core& c = vclock::core();
    if (c.quit) return c.exitCode;
    c.timers.limitWindowTimerLag(web::kMaxWindowTimerLagMs);
    st().lastReal = emscripten_get_now();
    schedule();
    // The browser runs the loop from here on: unwinding keeps the runtime alive, and nothing
    // after this call runs until the page is closed.
    emscripten_exit_with_live_runtime();
}

void messageBox(const char* text, const char* caption, unsigned) {
    jsMessageBox(text, caption);
}

void announce(const char* text) {
    jsAnnounce(text);
}

bool openDisplay() {
    jsScreenSize(kScreenWidth, kScreenHeight);
    vclock::core().display = true;
    vclock::core().suspended = false;
    return true;
}
DisplayProperties displayProperties() {
    return kScreenDisplay;
}

uint8_t* beginDraw() {
    return vclock::drawBegin(reinterpret_cast<uint8_t*>(st().frame.data()));
}

void endDraw() {
    State& s = st();
    if (!vclock::drawEnd()) return;
    if (!s.canvasBlank && samePicture(s.frame, s.onCanvas)) {
        // The canvas shows this picture already (a newer one that waited is dropped with it).
        s.waiting = false;
        ++s.skipped;
        s.rest.framePresented(false);
        return;
    }
    s.rest.framePresented(true);
    s.waiting = true;
    if (!s.frameRequested) {
        s.frameRequested = true;
        emscripten_request_animation_frame(onAnimationFrame, nullptr);
    }
}

uint32_t tickCount() {
    State& s = st();
    // The count starts at the wall clock, so every visit seeds its boards differently.
    if (s.clockBase == 0) s.clockBase = static_cast<uint32_t>(static_cast<uint64_t>(jsWallClock())) | 1u;
    return s.clockBase + static_cast<uint32_t>(vclock::core().timers.now());
}

std::string dataFolder() {
    return kDataFolder;
}

void filesChanged() {
    ++st().flushes;
    jsFlushFiles();
}

void saveProblem(const std::string& text) {
    jsSaveProblem(text.c_str());
}

}  // namespace platform
