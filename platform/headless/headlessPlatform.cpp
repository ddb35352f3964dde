// headlessPlatform.cpp — the deterministic backend: virtual clock, scripted events, memory display.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <utility>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/virtualClock/core.h"

namespace {

// What only the headless backend has; the window, timers and clock live in the shared core.
struct State {
    std::deque<platform::Event> queue;
    headless::Driver driver;
    bool instanceRunning = false;
    bool broughtForward = false;
    platform::DisplayProperties props = platform::kScreenDisplay;
    std::vector<uint8_t> frameMemory;
    std::vector<uint16_t> presented;  // black until the first present; made by makePicture
    bool presentedStale = false;      // frameMemory holds a newer picture than `presented`
    std::vector<headless::MessageBoxRecord> boxes;
    std::string dataFolder = "./";
    std::string spoken;  // the last text handed to the screen reader
    int spokenCount = 0;
    std::vector<std::string> spokenSince;  // every text since reset or takeSpoken
};

State& st() {
    static State s;
    return s;
}

// Kept apart from State: it outlives reset, so it can watch the runs of a whole script.
headless::TimerWatcher& timerWatcher() {
    static headless::TimerWatcher watcher;
    return watcher;
}

void deliverQueued() {
    State& s = st();
    while (!s.queue.empty() && !vclock::core().quit) {
        platform::Event e = s.queue.front();
        s.queue.pop_front();
        vclock::deliver(e);
    }
}

void afterTimer() {
    deliverQueued();
    if (timerWatcher()) timerWatcher()();
}

// The picture, black, when it is first needed: a program that never looks at it does not pay
// for it.
void makePicture(State& s) {
    if (s.presented.empty())
        s.presented.assign(std::size_t{platform::kScreenWidth} * platform::kScreenHeight, 0);
}

// Reads the last presented picture back from the frame memory, the way the display shows it.
void readBackPresented() {
    State& s = st();
    if (!s.presentedStale) return;
    s.presentedStale = false;
    makePicture(s);
    const std::size_t step =
        static_cast<std::size_t>(std::max<int32_t>(s.props.rowStep, platform::kScreenWidth * 2));
    for (int y = 0; y < platform::kScreenHeight; ++y) {
        std::memcpy(&s.presented[static_cast<std::size_t>(y) * platform::kScreenWidth],
                    &s.frameMemory[y * step], platform::kScreenWidth * 2);
    }
}

}  // namespace

namespace headless {

void reset() {
    // The frame memory's allocation is kept for the next display (opening one clears it): a
    // script or a fuzzer that starts the game over and over does not map it anew each time.
    std::vector<uint8_t> memory = std::move(st().frameMemory);
    memory.clear();
    st() = State{};
    st().frameMemory = std::move(memory);
    vclock::resetCore();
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
void setTimerWatcher(TimerWatcher watcher) {
    timerWatcher() = std::move(watcher);
}
void queueEvent(const platform::Event& event) {
    st().queue.push_back(event);
}

void runFor(uint32_t ms) {
    deliverQueued();
    vclock::advance(ms, afterTimer);
    deliverQueued();
}

void callAt(uint32_t when, std::function<void()> fn) {
    vclock::core().timers.callAt(when, std::move(fn));
}

bool quitPosted() {
    return vclock::core().quit;
}
int exitCode() {
    return vclock::core().exitCode;
}
const std::vector<MessageBoxRecord>& messageBoxes() {
    return st().boxes;
}
const std::string& spoken() {
    return st().spoken;
}
int spokenCount() {
    return st().spokenCount;
}
std::vector<std::string> takeSpoken() {
    return std::exchange(st().spokenSince, {});
}
bool instanceBroughtForward() {
    return st().broughtForward;
}
bool windowExists() {
    return vclock::core().window;
}
bool displayOpen() {
    return vclock::core().display;
}
bool inputOpen() {
    return vclock::core().input;
}
bool displaySuspended() {
    return vclock::core().suspended;
}
bool stylusCaptured() {
    return vclock::core().captured;
}
bool timerRunning(int id) {
    return vclock::core().timers.running(id);
}
int presentCount() {
    return vclock::core().presents;
}
const std::vector<uint16_t>& presentedFrame() {
    readBackPresented();
    makePicture(st());
    return st().presented;
}
bool writePresentedPng(const std::string& path) {
    return writePng(path, presentedFrame().data(), platform::kScreenWidth, platform::kScreenHeight);
}

}  // namespace headless

namespace platform {

bool findRunningInstance(const char*) {
    State& s = st();
    if (s.instanceRunning) s.broughtForward = true;
    return s.instanceRunning;
}

int runMessageLoop() {
    State& s = st();
    const vclock::Core& c = vclock::core();
    deliverQueued();
    while (!c.quit) {
        if (!s.driver || !s.driver()) break;
        deliverQueued();
    }
    return c.exitCode;
}

void announce(const char* text) {
    st().spoken = text;
    st().spokenCount += 1;
    st().spokenSince.emplace_back(text);
}

void messageBox(const char* text, const char* caption, unsigned style) {
    st().boxes.push_back(headless::MessageBoxRecord{text, caption, style});
}

bool openDisplay() {
    readBackPresented();
    State& s = st();
    vclock::core().display = true;
    vclock::core().suspended = false;
    // Room for the whole picture whatever the reported geometry says.
    const std::size_t rows =
        static_cast<std::size_t>(std::max<int32_t>(s.props.height, platform::kScreenHeight));
    const std::size_t step =
        static_cast<std::size_t>(std::max<int32_t>(s.props.rowStep, platform::kScreenWidth * 2));
    s.frameMemory.assign(rows * step + 64, 0);
    return true;
}
DisplayProperties displayProperties() {
    return st().props;
}

uint8_t* beginDraw() {
    return vclock::drawBegin(st().frameMemory.data());
}

void endDraw() {
    // The picture is read back from the frame memory only when someone looks at it.
    if (vclock::drawEnd()) st().presentedStale = true;
}

uint32_t tickCount() {
    return static_cast<uint32_t>(vclock::core().timers.now());
}

std::string dataFolder() {
    return st().dataFolder;
}

void filesChanged() {}

void saveProblem(const std::string& text) {
    std::fprintf(stderr, "skytally: %s\n", text.c_str());
}

}  // namespace platform
