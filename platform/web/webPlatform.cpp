// webPlatform.cpp — the browser backend: window, events, timers, display, clock and files.
//
// The browser owns the loop: runMessageLoop hands `tick` to emscripten_set_main_loop, which the
// browser calls once per animation frame. Each tick moves a virtual clock forward by the real
// time that passed and fires every timer that fell due, in due order (timerQueue.h), exactly as
// the headless backend does with its scripted clock. The 16 ms frame timer therefore fires 62.5
// times per virtual second whatever the display's refresh rate (twice in some 60 Hz frames,
// every other frame at 120 Hz), so frame-counted pacing matches the desktop.
//
// Input arrives from the page's listeners (page.js) through skyInput and is delivered at once:
// the page runs on one thread, so a DOM event never interrupts the game.
//
// The picture is converted from RGB565 to RGBA at most once per animation frame, after all the
// frames due in it have run, and only when something was presented since the last one.
#include <emscripten.h>

#include <vector>

#include "platform/platform.h"
#include "platform/web/timerQueue.h"
#include "platform/web/web.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
// The save folder: an IndexedDB-backed folder, read back before main() runs (webRuntime.js).
constexpr char kDataFolder[] = "/skytally/";

struct State {
    web::TimerQueue timers;    // and the virtual clock
    uint32_t clockBase = 0;    // tickCount at virtual time 0
    double lastReal = -1.0;    // real ms at the last tick; negative before the first
    double realCarry = 0.0;    // real time not yet added to the virtual clock (below 1 ms)
    platform::WindowProc proc = nullptr;
    bool window = false;
    bool focused = false;
    bool display = false;
    bool input = false;
    bool suspended = false;
    bool captured = false;
    bool drawing = false;
    bool dirty = false;  // presented since the canvas was last drawn
    bool quit = false;
    bool finished = false;
    int exitCode = 0;
    int presents = 0;
    int shown = 0;
    int flushes = 0;
    std::vector<uint16_t> frame = std::vector<uint16_t>(kWidth * kHeight, 0);
    std::vector<uint32_t> rgba = std::vector<uint32_t>(kWidth * kHeight, 0xFF000000u);
};

State& st() {
    static State s;
    return s;
}

// ---- the page's side (webRuntime.js)

// clang-format off
EM_JS(void, jsShowFrame, (const uint32_t* rgba), { skyWeb.showFrame(rgba); });
EM_JS(void, jsMessageBox, (const char* text, const char* caption),
      { skyWeb.messageBox(UTF8ToString(text), UTF8ToString(caption)); });
EM_JS(void, jsFlushFiles, (), { skyWeb.flushFiles(); });
EM_JS(int, jsOtherInstance, (), { return skyWeb.otherInstance() ? 1 : 0; });
EM_JS(void, jsLoopEnded, (int code), { skyWeb.loopEnded(code); });
EM_JS(double, jsWallClock, (), { return Date.now(); });
// clang-format on

void deliver(const platform::Event& e) {
    State& s = st();
    if (s.proc == nullptr) return;
    if (!s.proc(e)) platform::defaultWindowProc(e);
}

void fireTimer(int id, platform::TimerCallback callback, void*) {
    if (callback != nullptr) {
        callback(id);
        return;
    }
    platform::Event e;
    e.type = platform::EventType::Timer;
    e.id = id;
    deliver(e);
}

bool quitPosted(void*) {
    return st().quit;
}

// Converts the display's RGB565 picture to the canvas's RGBA bytes and draws it.
void showFrame() {
    State& s = st();
    s.dirty = false;
    for (std::size_t i = 0; i < s.frame.size(); ++i) {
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

void finish() {
    State& s = st();
    if (s.finished) return;
    s.finished = true;
    emscripten_cancel_main_loop();
    jsLoopEnded(s.exitCode);
    // The end of the loop is the end of the program: static tear-down runs, as at a process exit.
    emscripten_force_exit(s.exitCode);
}

// One animation frame: move the virtual clock by the real time that passed, fire what is due,
// show the newest picture.
void tick() {
    State& s = st();
    if (s.quit) {
        finish();
        return;
    }
    const double real = emscripten_get_now();
    if (s.lastReal >= 0.0 && real > s.lastReal) s.realCarry += real - s.lastReal;
    s.lastReal = real;
    const uint64_t step = static_cast<uint64_t>(s.realCarry);
    s.realCarry -= static_cast<double>(step);
    s.timers.advance(step, fireTimer, quitPosted, nullptr);
    if (s.dirty) showFrame();
    if (s.quit) finish();
}

}  // namespace

// ---- entry points for the page's script

extern "C" {

// An input event from the page: `type` is a platform::EventType value; only focus, stylus and
// key events are taken. Stylus coordinates are screen pixels, given as the unsigned 16-bit
// values a window would report (a point left of or above the screen wraps to a large value).
EMSCRIPTEN_KEEPALIVE void skyInput(int type, int x, int y) {
    using platform::EventType;
    State& s = st();
    if (!s.window || s.quit) return;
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
        case EventType::StylusDown:
        case EventType::StylusUp:
        case EventType::StylusMove:
        case EventType::KeyDown:
        case EventType::KeyUp:
            break;
        default:
            return;
    }
    deliver(e);
}

}  // extern "C"

namespace web {

Status status() {
    const State& s = st();
    Status r;
    r.windowExists = s.window;
    r.displayOpen = s.display;
    r.inputOpen = s.input;
    r.displaySuspended = s.suspended;
    r.stylusCaptured = s.captured;
    r.quitPosted = s.quit;
    r.exitCode = s.exitCode;
    r.presentCount = s.presents;
    r.shownCount = s.shown;
    r.filesFlushed = s.flushes;
    return r;
}

bool timerRunning(int id) {
    return st().timers.running(id);
}

}  // namespace web

namespace platform {

// Every browser tab could run the game; the page takes a lock named after the game before the
// program starts (webRuntime.js), so a second tab finds the first and stays out of the save file.
// A page cannot bring another tab to the front: the first tab is only told that it was asked.
bool findRunningInstance(const char*) {
    return jsOtherInstance() != 0;
}

void defaultWindowProc(const Event& event) {
    if (event.type == EventType::Close) destroyWindow();
}

bool createWindow(const char*, WindowProc proc) {
    State& s = st();
    s.proc = proc;
    s.window = true;
    // The page has the focus when the game starts; the page reports it when that is not so.
    s.focused = true;
    Event e;
    e.type = EventType::Create;
    deliver(e);
    return true;
}

void destroyWindow() {
    State& s = st();
    if (!s.window) return;
    Event e;
    e.type = EventType::Destroy;
    deliver(e);
    s.window = false;
    s.proc = nullptr;
}

void sendEvent(const Event& event) {
    deliver(event);
}

void setTimer(int id, int periodMs, TimerCallback callback) {
    st().timers.set(id, periodMs, callback);
}

void killTimer(int id) {
    st().timers.kill(id);
}

int runMessageLoop() {
    State& s = st();
    if (s.quit) return s.exitCode;
    // The browser calls tick once per animation frame; simulating an endless loop unwinds the
    // caller's stack here, so nothing after this call runs until the page is closed.
    emscripten_set_main_loop(tick, 0, 1);
    return s.exitCode;
}

void postQuit(int exitCode) {
    st().quit = true;
    st().exitCode = exitCode;
}

void captureStylus() {
    st().captured = true;
}
void releaseStylus() {
    st().captured = false;
}

void messageBox(const char* text, const char* caption, unsigned) {
    jsMessageBox(text, caption);
}

bool openDisplay() {
    State& s = st();
    s.display = true;
    s.suspended = false;
    return true;
}
void openInput() {
    st().input = true;
}
void closeDisplay() {
    st().display = false;
}
void closeInput() {
    st().input = false;
}
DisplayProperties displayProperties() {
    return DisplayProperties{kWidth, kHeight, 2, kWidth * 2, 16, kFormatRgb565};
}

uint8_t* beginDraw() {
    State& s = st();
    if (!s.display || s.suspended) return nullptr;
    s.drawing = true;
    return reinterpret_cast<uint8_t*>(s.frame.data());
}

void endDraw() {
    State& s = st();
    if (!s.drawing) return;
    s.drawing = false;
    s.dirty = true;
    ++s.presents;
}

void suspendDisplay() {
    st().suspended = true;
}
void resumeDisplay() {
    st().suspended = false;
}

uint32_t tickCount() {
    State& s = st();
    // The count starts at the wall clock, so every visit seeds its boards differently.
    if (s.clockBase == 0) s.clockBase = static_cast<uint32_t>(static_cast<uint64_t>(jsWallClock())) | 1u;
    return s.clockBase + static_cast<uint32_t>(s.timers.now());
}

std::string dataFolder() {
    return kDataFolder;
}

void filesChanged() {
    ++st().flushes;
    jsFlushFiles();
}

}  // namespace platform
