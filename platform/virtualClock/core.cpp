// core.cpp — the platform functions that mean the same on every virtual-clock backend.
#include "platform/virtualClock/core.h"

namespace vclock {

namespace {

// Carries the hook given to advance through the timer table's untyped context pointer, so
// fireTimer can run it after each firing.
struct AfterTimer {
    void (*fn)();
};

// A timer with its own callback gets only its id; one without becomes a Timer event for the window
// procedure and counts a window tick. Either way the hook in `context`, which must point to an
// AfterTimer, runs afterwards.
void fireTimer(int id, platform::TimerCallback callback, void* context) {
    if (callback != nullptr) {
        callback(id);
    } else {
        platform::Event e;
        e.type = platform::EventType::Timer;
        e.id = id;
        ++core().windowTicks;
        deliver(e);
    }
    const auto* after = static_cast<const AfterTimer*>(context);
    if (after->fn != nullptr) after->fn();
}

// Reports whether postQuit has been called; advance hands it to the timer table beside fireTimer.
bool quitPosted(void*) {
    return core().quit;
}

}  // namespace

Core& core() {
    static Core c;
    return c;
}

void resetCore() {
    core() = Core{};
}

// Events are dropped while no window procedure is set; one the procedure returns false for goes to
// defaultWindowProc.
void deliver(const platform::Event& event) {
    const Core& c = core();
    if (c.proc == nullptr) return;
    if (!c.proc(event)) platform::defaultWindowProc(event);
}

// Once quit is posted, time no longer moves. `after` lives in this frame for the whole call.
bool advance(uint64_t ms, void (*afterTimer)()) {
    Core& c = core();
    if (c.quit) return false;
    AfterTimer after{afterTimer};
    return c.timers.advance(ms, fireTimer, quitPosted, &after);
}

// No surface while the display is closed or suspended; a granted one is marked so that drawEnd
// counts one present.
uint8_t* drawBegin(uint8_t* memory) {
    Core& c = core();
    if (!c.display || c.suspended) return nullptr;
    c.drawing = true;
    return memory;
}

// Without a granted drawBegin this returns false and counts nothing.
bool drawEnd() {
    Core& c = core();
    if (!c.drawing) return false;
    c.drawing = false;
    ++c.presents;
    return true;
}

}  // namespace vclock

namespace platform {

void defaultWindowProc(const Event& event) {
    if (event.type == EventType::Close) destroyWindow();
}

bool createWindow(const char*, WindowProc proc) {
    vclock::Core& c = vclock::core();
    c.proc = proc;
    c.window = true;
    Event e;
    e.type = EventType::Create;
    vclock::deliver(e);
    return true;
}

// The procedure sees Destroy before it is cleared; a second call does nothing.
void destroyWindow() {
    vclock::Core& c = vclock::core();
    if (!c.window) return;
    Event e;
    e.type = EventType::Destroy;
    vclock::deliver(e);
    c.window = false;
    c.proc = nullptr;
}

void sendEvent(const Event& event) {
    vclock::deliver(event);
}

void setTimer(int id, int periodMs, TimerCallback callback) {
    vclock::core().timers.set(id, periodMs, callback);
}

void killTimer(int id) {
    vclock::core().timers.kill(id);
}

void postQuit(int exitCode) {
    vclock::core().quit = true;
    vclock::core().exitCode = exitCode;
}

void captureStylus() {
    vclock::core().captured = true;
}
void releaseStylus() {
    vclock::core().captured = false;
}

void openInput() {
    vclock::core().input = true;
}
void closeInput() {
    vclock::core().input = false;
}
void closeDisplay() {
    vclock::core().display = false;
}
void suspendDisplay() {
    vclock::core().suspended = true;
}
void resumeDisplay() {
    vclock::core().suspended = false;
}

}  // namespace platform
