// headlessPlatform.cpp — the deterministic backend: virtual clock, scripted events, memory display.
#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

struct Timer {
    int period = 0;
    uint32_t due = 0;
    uint64_t order = 0;  // tie-break: earlier set fires first
    platform::TimerCallback callback = nullptr;
};

struct ScheduledCall {
    uint32_t when = 0;
    uint64_t order = 0;
    std::function<void()> fn;
};

struct State {
    uint32_t now = 0;
    uint64_t nextOrder = 0;
    std::map<int, Timer> timers;
    std::vector<ScheduledCall> calls;
    std::deque<platform::Event> queue;
    headless::Driver driver;
    platform::WindowProc proc = nullptr;
    bool window = false;
    bool display = false;
    bool input = false;
    bool suspended = false;
    bool captured = false;
    bool instanceRunning = false;
    bool broughtForward = false;
    bool quit = false;
    int exitCode = 0;
    int presents = 0;
    bool drawing = false;
    platform::DisplayProperties props{240, 320, 2, 480, 16, 0x80};
    std::vector<uint8_t> frameMemory;
    std::vector<uint16_t> presented = std::vector<uint16_t>(240 * 320, 0);
    bool presentedStale = false;  // frameMemory holds a newer picture than `presented`
    std::vector<headless::MessageBoxRecord> boxes;
    std::string dataFolder = "./";
};

State& st() {
    static State s;
    return s;
}

void deliver(const platform::Event& e) {
    State& s = st();
    if (s.proc == nullptr) return;
    if (!s.proc(e)) platform::defaultWindowProc(e);
}

void deliverQueued() {
    State& s = st();
    while (!s.queue.empty() && !s.quit) {
        platform::Event e = s.queue.front();
        s.queue.pop_front();
        deliver(e);
    }
}

// Reads the last presented picture back from the frame memory, the way the display shows it.
void readBackPresented() {
    State& s = st();
    if (!s.presentedStale) return;
    s.presentedStale = false;
    const std::size_t step = static_cast<std::size_t>(std::max<int32_t>(s.props.rowStep, 480));
    for (int y = 0; y < 320; ++y) {
        std::memcpy(&s.presented[static_cast<std::size_t>(y) * 240], &s.frameMemory[y * step], 480);
    }
}

// Fires the earliest timer or scheduled call due at or before `limit`. False when none is due.
bool fireNext(uint32_t limit) {
    State& s = st();
    const Timer* bestTimer = nullptr;
    int bestId = 0;
    for (auto& [id, t] : s.timers) {
        if (t.due > limit) continue;
        if (bestTimer == nullptr || t.due < bestTimer->due ||
            (t.due == bestTimer->due && t.order < bestTimer->order)) {
            bestTimer = &t;
            bestId = id;
        }
    }
    auto call = s.calls.end();
    for (auto it = s.calls.begin(); it != s.calls.end(); ++it) {
        if (it->when > limit) continue;
        if (call == s.calls.end() || it->when < call->when ||
            (it->when == call->when && it->order < call->order)) {
            call = it;
        }
    }
    const bool takeCall = call != s.calls.end() &&
                          (bestTimer == nullptr || call->when < bestTimer->due ||
                           (call->when == bestTimer->due && call->order < bestTimer->order));
    if (takeCall) {
        s.now = std::max(s.now, call->when);
        std::function<void()> fn = std::move(call->fn);
        s.calls.erase(call);
        fn();
        return true;
    }
    if (bestTimer == nullptr) return false;
    Timer& t = s.timers[bestId];
    s.now = std::max(s.now, t.due);
    t.due += static_cast<uint32_t>(t.period);
    t.order = s.nextOrder++;
    if (t.callback != nullptr) {
        t.callback(bestId);
    } else {
        platform::Event e;
        e.type = platform::EventType::Timer;
        e.id = bestId;
        deliver(e);
    }
    deliverQueued();
    return true;
}

}  // namespace

namespace headless {

void reset() {
    st() = State{};
}

void setDisplayProperties(const platform::DisplayProperties& props) {
    st().props = props;
}
void setInstanceRunning(bool running) {
    st().instanceRunning = running;
}
void setDataFolder(const std::string& folder) {
    std::string f = folder;
#ifdef _WIN32
    // The system's own separator, so the save path reads as Windows writes paths.
    if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '\\';
#else
    if (!f.empty() && f.back() != '/') f += '/';
#endif
    st().dataFolder = f;
}
void setDriver(Driver driver) {
    st().driver = std::move(driver);
}
void queueEvent(const platform::Event& event) {
    st().queue.push_back(event);
}

void runFor(uint32_t ms) {
    State& s = st();
    deliverQueued();
    const uint32_t target = s.now + ms;
    while (!s.quit && fireNext(target)) {
    }
    if (!s.quit) s.now = target;
    deliverQueued();
}

void callAt(uint32_t when, std::function<void()> fn) {
    State& s = st();
    s.calls.push_back(ScheduledCall{when, s.nextOrder++, std::move(fn)});
}

bool quitPosted() {
    return st().quit;
}
int exitCode() {
    return st().exitCode;
}
const std::vector<MessageBoxRecord>& messageBoxes() {
    return st().boxes;
}
bool instanceBroughtForward() {
    return st().broughtForward;
}
bool windowExists() {
    return st().window;
}
bool displayOpen() {
    return st().display;
}
bool inputOpen() {
    return st().input;
}
bool displaySuspended() {
    return st().suspended;
}
bool stylusCaptured() {
    return st().captured;
}
bool timerRunning(int id) {
    return st().timers.count(id) != 0;
}
int presentCount() {
    return st().presents;
}
const std::vector<uint16_t>& presentedFrame() {
    readBackPresented();
    return st().presented;
}
bool writePresentedPng(const std::string& path) {
    return writePng(path, presentedFrame().data(), 240, 320);
}

}  // namespace headless

namespace platform {

bool findRunningInstance(const char*) {
    State& s = st();
    if (s.instanceRunning) s.broughtForward = true;
    return s.instanceRunning;
}

void defaultWindowProc(const Event& event) {
    if (event.type == EventType::Close) destroyWindow();
}

bool createWindow(const char*, WindowProc proc) {
    State& s = st();
    s.proc = proc;
    s.window = true;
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
    State& s = st();
    Timer t;
    t.period = std::max(1, periodMs);
    t.due = s.now + static_cast<uint32_t>(t.period);
    t.order = s.nextOrder++;
    t.callback = callback;
    s.timers[id] = t;
}

void killTimer(int id) {
    st().timers.erase(id);
}

int runMessageLoop() {
    State& s = st();
    deliverQueued();
    while (!s.quit) {
        if (!s.driver || !s.driver()) break;
        deliverQueued();
    }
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

void messageBox(const char* text, const char* caption, unsigned style) {
    st().boxes.push_back(headless::MessageBoxRecord{text, caption, style});
}

bool openDisplay() {
    readBackPresented();
    State& s = st();
    s.display = true;
    s.suspended = false;
    // Room for the whole picture whatever the reported geometry says.
    const std::size_t rows = static_cast<std::size_t>(std::max<int32_t>(s.props.height, 320));
    const std::size_t step = static_cast<std::size_t>(std::max<int32_t>(s.props.rowStep, 480));
    s.frameMemory.assign(rows * step + 64, 0);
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
    return st().props;
}

uint8_t* beginDraw() {
    State& s = st();
    if (!s.display || s.suspended) return nullptr;
    s.drawing = true;
    return s.frameMemory.data();
}

void endDraw() {
    State& s = st();
    if (!s.drawing) return;
    s.drawing = false;
    ++s.presents;
    // The picture is read back from the frame memory only when someone looks at it.
    s.presentedStale = true;
}

void suspendDisplay() {
    st().suspended = true;
}
void resumeDisplay() {
    st().suspended = false;
}

uint32_t tickCount() {
    return st().now;
}

std::string dataFolder() {
    return st().dataFolder;
}

void filesChanged() {}

}  // namespace platform
