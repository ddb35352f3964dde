// sdlBackendTest.cpp — the desktop backend on SDL's dummy video driver: the events the window
// procedure gets, the timers' exactness, and the frame memory.
//
// SDL events are pushed into the real queue and the real message loop delivers them, so what is
// tested is the backend's translation, not a copy of it. Each loop run ends through a timer or
// an event of the test; a 5 s guard timer ends a run that would otherwise hang.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/sdlBackend.h"

namespace {

using platform::Event;
using platform::EventType;

constexpr int kGuardTimer = 999;

std::vector<Event> seen;
bool guardFired = false;
bool quitOnTimerEvent = false;
void (*onTimerEvent)(int id) = nullptr;

bool recordingProc(const Event& e) {
    seen.push_back(e);
    if (e.type == EventType::Timer && onTimerEvent != nullptr) onTimerEvent(e.id);
    if (e.type == EventType::Close) return false;  // the default handling destroys the window
    if (e.type == EventType::Destroy) platform::postQuit(0);
    if (e.type == EventType::Timer && quitOnTimerEvent) platform::postQuit(0);
    return true;
}

void guard(int) {
    guardFired = true;
    platform::postQuit(1);
}

void quitNow(int) {
    platform::postQuit(0);
}

std::vector<EventType> typesSeen() {
    std::vector<EventType> types;
    for (const Event& e : seen) types.push_back(e.type);
    return types;
}

class SdlBackend : public ::testing::Test {
protected:
    void SetUp() override { start({}); }

    void start(const desktop::Options& options) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
        seen.clear();
        guardFired = false;
        quitOnTimerEvent = false;
        onTimerEvent = nullptr;
        desktop::configure(options);
        ASSERT_TRUE(platform::createWindow("Skytally v1.0", recordingProc));
        ASSERT_NE(sdlbackend::window(), nullptr);
    }

    void TearDown() override {
        platform::destroyWindow();
        desktop::shutdown();
    }

    // Runs the message loop until the test's own ending; false when only the guard ended it.
    static bool runLoop() {
        platform::setTimer(kGuardTimer, 5000, guard);
        platform::runMessageLoop();
        platform::killTimer(kGuardTimer);
        return !guardFired;
    }

    // Pushes SDL events, then one that makes the loop end after them.
    static bool runWith(const std::vector<SDL_Event>& events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        platform::setTimer(kGuardTimer - 1, 1, quitNow);
        const bool ended = runLoop();
        platform::killTimer(kGuardTimer - 1);
        return ended;
    }

    static SDL_Event windowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(sdlbackend::window());
        e.window.event = which;
        return e;
    }

    static SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(sdlbackend::window());
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    static SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(sdlbackend::window());
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        return e;
    }
};

TEST_F(SdlBackend, TheCloseButtonTakesTheSamePathAsRequestQuit) {
    ASSERT_EQ(typesSeen(), std::vector<EventType>{EventType::Create});
    SDL_Event close = windowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_PushEvent(&close);
    ASSERT_TRUE(runLoop());
    const std::vector<EventType> expected = {EventType::Create, EventType::Activate, EventType::Close,
                                             EventType::Destroy};
    EXPECT_EQ(typesSeen(), expected);
    EXPECT_EQ(seen[1].id, 0) << "Activate says: inactive";
    EXPECT_EQ(sdlbackend::window(), nullptr) << "the default handling of Close destroyed the window";
}

TEST_F(SdlBackend, StylusFollowsTheLeftButtonInScreenPixels) {
    // 2x: window pixel (2x + 1, 2y) is screen pixel (x, y).
    ASSERT_TRUE(runWith({
        button(SDL_MOUSEBUTTONUP, 10, 10),  // no press before it: dropped
        button(SDL_MOUSEBUTTONDOWN, 2 * 150 + 1, 2 * 130),
        button(SDL_MOUSEBUTTONDOWN, 20, 20, SDL_BUTTON_RIGHT),  // not the stylus
        button(SDL_MOUSEBUTTONUP, 2 * 239 + 1, 2 * 319 + 1),
    }));
    std::vector<Event> stylus;
    for (const Event& e : seen) {
        if (e.type == EventType::StylusDown || e.type == EventType::StylusUp) stylus.push_back(e);
    }
    ASSERT_EQ(stylus.size(), 2u);
    EXPECT_EQ(stylus[0].type, EventType::StylusDown);
    EXPECT_EQ(stylus[0].x, 150);
    EXPECT_EQ(stylus[0].y, 130);
    EXPECT_EQ(stylus[1].type, EventType::StylusUp);
    EXPECT_EQ(stylus[1].x, 239);
    EXPECT_EQ(stylus[1].y, 319);
}

TEST_F(SdlBackend, ALargerWindowCentresTheLargestWholeScaleAndIgnoresTheBorder) {
    // 1000 x 700 holds the picture twice (480 x 640) at (260, 30).
    SDL_SetWindowSize(sdlbackend::window(), 1000, 700);
    ASSERT_TRUE(runWith({
        button(SDL_MOUSEBUTTONDOWN, 100, 100),  // on the border: not the screen
        button(SDL_MOUSEBUTTONUP, 100, 100), button(SDL_MOUSEBUTTONDOWN, 260 + 2 * 10, 30 + 2 * 20),
        button(SDL_MOUSEBUTTONUP, 40, 20),  // released on the border: still the end of the press
    }));
    std::vector<Event> stylus;
    for (const Event& e : seen) {
        if (e.type == EventType::StylusDown || e.type == EventType::StylusUp) stylus.push_back(e);
    }
    ASSERT_EQ(stylus.size(), 2u);
    EXPECT_EQ(stylus[0].type, EventType::StylusDown);
    EXPECT_EQ(stylus[0].x, 10);
    EXPECT_EQ(stylus[0].y, 20);
    EXPECT_EQ(stylus[1].type, EventType::StylusUp);
    EXPECT_LT(stylus[1].x, 0) << "outside the screen, so no tap rectangle holds it";
}

TEST_F(SdlBackend, FullScreenKeysAndAltGoToTheWindowNotTheGame) {
    ASSERT_TRUE(runWith({
        key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11), key(SDL_KEYUP, SDLK_F11, SDL_SCANCODE_F11),
        key(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT),
        key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT),
        key(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT),
        key(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN),  // Alt let go first
        key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A), key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A),
        key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN),  // Enter alone is a game key
    }));
    std::vector<EventType> keys;
    for (const Event& e : seen) {
        if (e.type == EventType::KeyDown || e.type == EventType::KeyUp) keys.push_back(e.type);
    }
    const std::vector<EventType> expected = {EventType::KeyDown, EventType::KeyUp, EventType::KeyDown};
    EXPECT_EQ(keys, expected);
}

TEST_F(SdlBackend, KeysCarryTheGameKeyCodeAndAHeldKeyIsOnePressButArrowsRepeat) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode code;
        Uint16 mod;
        int want;
    };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, KMOD_LSHIFT, 'Z'},  // Shift: still the letter's code
        {SDLK_m, SDL_SCANCODE_M, KMOD_CAPS, 'M'},
        {SDLK_q, SDL_SCANCODE_A, KMOD_NONE, 'Q'},  // the layout's letter, not the position
        // A keyboard's letters with marks are their base letters (a record's name is A to Z).
        {0xE9, SDL_SCANCODE_2, KMOD_NONE, 'E'},           // e acute
        {0xF1, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 'N'},   // n tilde
        {0x142, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 'L'},  // l stroke
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 13},
        {SDLK_1, SDL_SCANCODE_1, KMOD_NONE, '1'},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, '5'},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, '0'},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, platform::kKeyCodeSpace},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, platform::kKeyCodeEscape},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, platform::kKeyCodeDelete},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, platform::kKeyCodePageUp},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, platform::kKeyCodePageDown},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, platform::kKeyCodeOpenBracket},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KMOD_NONE, platform::kKeyCodeCloseBracket},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, platform::kKeyCodeLeft},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, platform::kKeyCodeDown},
    };
    std::vector<SDL_Event> events;
    for (const Case& c : cases) {
        events.push_back(key(SDL_KEYDOWN, c.sym, c.code, c.mod));
        SDL_Event repeat = key(SDL_KEYDOWN, c.sym, c.code, c.mod);
        repeat.key.repeat = 1;
        events.push_back(repeat);
        events.push_back(key(SDL_KEYUP, c.sym, c.code, c.mod));
    }
    ASSERT_TRUE(runWith(events));
    std::vector<std::tuple<EventType, int, int>> got;
    std::vector<std::tuple<EventType, int, int>> want;
    for (const Event& e : seen) {
        if (e.type == EventType::KeyDown || e.type == EventType::KeyUp)
            got.emplace_back(e.type, e.id, e.repeat);
    }
    for (const Case& c : cases) {
        want.emplace_back(EventType::KeyDown, c.want, 0);
        // Only the arrows' auto-repeat reaches the game (the focus walks on while one is held).
        if (c.want >= platform::kKeyCodeLeft && c.want <= platform::kKeyCodeDown) {
            want.emplace_back(EventType::KeyDown, c.want, 1);
        }
        want.emplace_back(EventType::KeyUp, c.want, 0);
    }
    EXPECT_EQ(got, want);
}

TEST_F(SdlBackend, KeysWithoutAGameCodeNeverReachTheGame) {
    // Modifiers, locks, function keys, navigation keys the game does not name and keys of no
    // code of its own: neither their press, its repeat nor their release reaches the game. The
    // Escape after them does, on its own.
    const std::pair<SDL_Keycode, SDL_Scancode> stray[] = {
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK},
        {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR},
        {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK},
        {SDLK_TAB, SDL_SCANCODE_TAB},
        {SDLK_F1, SDL_SCANCODE_F1},
        {SDLK_F5, SDL_SCANCODE_F5},
        {SDLK_F12, SDL_SCANCODE_F12},
        {SDLK_INSERT, SDL_SCANCODE_INSERT},
        {SDLK_HOME, SDL_SCANCODE_HOME},
        {SDLK_END, SDL_SCANCODE_END},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN},
        {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
        {0xD7, SDL_SCANCODE_2},   // a sign among the Latin letters (multiplication)
        {0x436, SDL_SCANCODE_2},  // a Cyrillic letter
    };
    std::vector<SDL_Event> events;
    for (const auto& [sym, code] : stray) {
        events.push_back(key(SDL_KEYDOWN, sym, code));
        SDL_Event repeat = key(SDL_KEYDOWN, sym, code);
        repeat.key.repeat = 1;
        events.push_back(repeat);
        events.push_back(key(SDL_KEYUP, sym, code));
    }
    // Ctrl or the system key held over a letter or Enter: a shortcut of another program, never
    // the game's S (solve), R (reset) or a tap.
    struct Chord {
        SDL_Keycode sym;
        SDL_Scancode code;
        Uint16 mod;
    };
    const Chord chords[] = {{SDLK_r, SDL_SCANCODE_R, KMOD_LCTRL},
                            {SDLK_s, SDL_SCANCODE_S, KMOD_RCTRL},
                            {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL},
                            {SDLK_m, SDL_SCANCODE_M, KMOD_LGUI}};
    for (const Chord& c : chords) {
        events.push_back(key(SDL_KEYDOWN, c.sym, c.code, c.mod));
        events.push_back(key(SDL_KEYUP, c.sym, c.code, c.mod));
    }
    // Shift held over a letter: the letter alone reaches the game.
    events.push_back(key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT));
    events.push_back(key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_LSHIFT));
    events.push_back(key(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q, KMOD_LSHIFT));
    events.push_back(key(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    events.push_back(key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    ASSERT_TRUE(runWith(events));
    std::vector<std::pair<EventType, int>> got;
    for (const Event& e : seen) {
        if (e.type == EventType::KeyDown || e.type == EventType::KeyUp) got.emplace_back(e.type, e.id);
    }
    const std::vector<std::pair<EventType, int>> want = {
        {EventType::KeyDown, 'Q'}, {EventType::KeyUp, 'Q'}, {EventType::KeyDown, platform::kKeyCodeEscape}};
    EXPECT_EQ(got, want);
}

TEST_F(SdlBackend, F11SwitchesFullScreenOnAndOff) {
    auto fullscreen = [] { return (SDL_GetWindowFlags(sdlbackend::window()) & SDL_WINDOW_FULLSCREEN) != 0; };
    ASSERT_FALSE(fullscreen());
    ASSERT_TRUE(runWith({key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11)}));
    EXPECT_TRUE(fullscreen());
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11);
    repeat.key.repeat = 1;  // a held key switches once
    ASSERT_TRUE(runWith({repeat, key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT)}));
    EXPECT_FALSE(fullscreen());
}

TEST_F(SdlBackend, FocusIsTheInputFocusOfAWindowThatIsNotMinimised) {
    ASSERT_TRUE(runWith({
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),  // active since Create already
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
        windowEvent(SDL_WINDOWEVENT_MINIMIZED),
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),  // still minimised
        windowEvent(SDL_WINDOWEVENT_RESTORED),
        windowEvent(SDL_WINDOWEVENT_MINIMIZED),  // minimising alone is a focus loss too
        windowEvent(SDL_WINDOWEVENT_RESTORED),
    }));
    std::vector<EventType> focus;
    for (const Event& e : seen) {
        if (e.type == EventType::FocusGained || e.type == EventType::FocusLost) focus.push_back(e.type);
    }
    const std::vector<EventType> expected = {EventType::FocusLost, EventType::FocusGained,
                                             EventType::FocusLost, EventType::FocusGained};
    EXPECT_EQ(focus, expected);
}

// ---------------------------------------------------------------- timers

int ticksOf5 = 0;
int ticksOfOther = 0;
std::thread::id callbackThread;

void countTick5(int id) {
    if (id == 5) ++ticksOf5;
}
void countOther(int) {
    ++ticksOfOther;
}
void recordThreadAndQuit(int id) {
    if (id != 8) return;
    callbackThread = std::this_thread::get_id();
    platform::postQuit(0);
}

TEST_F(SdlBackend, TimersReachTheirCallbackOrTheWindowWithTheirIdOnTheGameThread) {
    quitOnTimerEvent = true;
    platform::setTimer(7, 1, nullptr);
    ASSERT_TRUE(runLoop());
    platform::killTimer(7);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().type, EventType::Timer);
    EXPECT_EQ(seen.back().id, 7);

    quitOnTimerEvent = false;
    callbackThread = {};
    platform::setTimer(8, 1, recordThreadAndQuit);
    ASSERT_TRUE(runLoop());
    platform::killTimer(8);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
}

TEST_F(SdlBackend, AKilledTimersDueTickNeverFires) {
    ticksOf5 = 0;
    platform::setTimer(5, 1, countTick5);
    SDL_Delay(20);  // due many times over while the loop does not run
    platform::killTimer(5);
    platform::setTimer(6, 5, quitNow);
    ASSERT_TRUE(runLoop());
    platform::killTimer(6);
    EXPECT_EQ(ticksOf5, 0);
}

TEST_F(SdlBackend, ReSettingATimerRestartsItAndDropsTheOldTick) {
    ticksOf5 = 0;
    ticksOfOther = 0;
    platform::setTimer(5, 1, countTick5);
    SDL_Delay(20);
    platform::setTimer(5, 60000, countOther);  // same id, new period and callback
    platform::setTimer(6, 5, quitNow);
    ASSERT_TRUE(runLoop());
    platform::killTimer(5);
    platform::killTimer(6);
    EXPECT_EQ(ticksOf5, 0) << "the old setting's queued tick";
    EXPECT_EQ(ticksOfOther, 0) << "the new period started at the re-set";
}

TEST_F(SdlBackend, ALateGameThreadGetsOneTickNotABurst) {
    ticksOf5 = 0;
    platform::setTimer(5, 20, countTick5);
    SDL_Delay(200);  // ten periods pass without the loop running
    // Due before timer 5's next tick, however late this loop runs: a tick due at the same time
    // as it goes first and ends the loop.
    platform::setTimer(6, 10, quitNow);
    ASSERT_TRUE(runLoop());
    platform::killTimer(5);
    platform::killTimer(6);
    EXPECT_EQ(ticksOf5, 1) << "one late tick; the next is a period after it";
}

TEST_F(SdlBackend, TicksComeInTheOrderTheyFellDueAndKeepTheirPeriod) {
    static std::vector<int> order;
    order.clear();
    auto record = [](int id) {
        order.push_back(id);
        if (order.size() == 7) platform::postQuit(0);
    };
    platform::setTimer(31, 100, record);
    platform::setTimer(32, 150, record);
    ASSERT_TRUE(runLoop());
    platform::killTimer(31);
    platform::killTimer(32);
    // Due at 100, 150, 200, 300, 300, 400, 450 ms: at 300 the one set first goes first.
    const std::vector<int> expected = {31, 32, 31, 31, 32, 31, 32};
    EXPECT_EQ(order, expected);
}

TEST_F(SdlBackend, APressOrReleaseBringsTheFrameTickForwardAndMotionDoesNot) {
    // The frame tick after a tap or a key comes at once, not a period later.
    quitOnTimerEvent = true;
    platform::setTimer(7, 2000, nullptr);
    const Uint64 start = SDL_GetTicks64();
    SDL_Event up = button(SDL_MOUSEBUTTONUP, 10, 10);
    SDL_PushEvent(&up);
    ASSERT_TRUE(runLoop());
    EXPECT_LT(SDL_GetTicks64() - start, 1000u);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().type, EventType::Timer);

    // A move or a held key's repeat does not: no tick before the period is up.
    seen.clear();
    quitOnTimerEvent = false;
    platform::setTimer(7, 2000, nullptr);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(sdlbackend::window());
    SDL_PushEvent(&move);
    SDL_Event held = key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
    held.key.repeat = 1;
    SDL_PushEvent(&held);
    platform::setTimer(6, 300, quitNow);
    ASSERT_TRUE(runLoop());
    platform::killTimer(6);
    platform::killTimer(7);
    for (const Event& e : seen) EXPECT_NE(e.type, EventType::Timer);
}

// A frame timer whose frames all show the same picture: after a few frames the loop rests and
// the frame ticks come a few at a time, yet none is lost and none passes a callback timer.
struct Tick {
    int id;
    Uint64 at;
};
std::vector<Tick> ticks;
std::size_t frameTicks = 0;
void drawSameFrame(int id) {
    ++frameTicks;
    ticks.push_back(Tick{id, SDL_GetTicks64()});
    uint8_t* frame = platform::beginDraw();
    if (frame != nullptr) {
        std::memset(frame, 0x5A, static_cast<std::size_t>(platform::displayProperties().rowStep) * 320);
        platform::endDraw();
    }
    if (frameTicks == 64) platform::postQuit(0);
}
void recordCallback(int id) {
    ticks.push_back(Tick{id, SDL_GetTicks64()});
}

TEST_F(SdlBackend, AtRestFrameTicksComeAFewAtATimeButNoneIsLostOrPassesACallbackTimer) {
    ASSERT_TRUE(platform::openDisplay());
    ticks.clear();
    frameTicks = 0;
    onTimerEvent = drawSameFrame;
    const Uint64 start = SDL_GetTicks64();
    platform::setTimer(1, 16, nullptr);
    platform::setTimer(2, 300, recordCallback);
    ASSERT_TRUE(runLoop());
    platform::killTimer(1);
    platform::killTimer(2);
    platform::closeDisplay();

    std::vector<Uint64> frames;
    std::vector<std::size_t> callbacksAt;  // frame ticks before each callback tick
    for (const Tick& t : ticks) {
        if (t.id == 1) frames.push_back(t.at - start);
        if (t.id == 2) callbacksAt.push_back(frames.size());
    }
    ASSERT_EQ(frames.size(), 64u);
    // Every tick of 64 periods ran, and the last not much later than it fell due (a lost tick
    // would also move the callbacks below).
    EXPECT_GE(frames.back(), 64u * 16u);
    EXPECT_LE(frames.back(), 64u * 16u + 200u);
    // Fewer wakes than ticks: most ticks share their wake with others.
    std::size_t wakes = 1;
    for (std::size_t i = 1; i < frames.size(); ++i) wakes += frames[i] - frames[i - 1] > 2 ? 1 : 0;
    EXPECT_LE(wakes, frames.size() / 2) << "frame ticks at rest";
    // The callback at 300, 600, 900 ms runs after the frame ticks due before it (18, 37, 56) and
    // before those due after it.
    const std::vector<std::size_t> expected = {18, 37, 56};
    EXPECT_EQ(callbacksAt, expected);
}

// ---------------------------------------------------------------- display

TEST_F(SdlBackend, FrameMemoryHasTheTexturesGeometryAndShowsWhatTheGameWrote) {
    ASSERT_TRUE(platform::openDisplay());
    const platform::DisplayProperties p = platform::displayProperties();
    EXPECT_EQ(p.width, 240);
    EXPECT_EQ(p.height, 320);
    EXPECT_EQ(p.pixelStep, 2);
    EXPECT_GE(p.rowStep, 480);
    EXPECT_EQ(p.bitsPerPixel, 16);
    EXPECT_EQ(p.formatFlags, platform::kFormatRgb565);

    uint8_t* frame = platform::beginDraw();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(platform::beginDraw(), nullptr) << "one frame at a time";
    // Pixel (10, 20) pure red, everything else black.
    std::memset(frame, 0, static_cast<std::size_t>(p.rowStep) * 320);
    const uint16_t red = 0xF800;
    std::memcpy(frame + 20 * p.rowStep + 10 * 2, &red, 2);
    platform::endDraw();

    // At 2x, the screen pixel covers window pixels (20..21, 40..41).
    SDL_Renderer* renderer = SDL_GetRenderer(sdlbackend::window());
    ASSERT_NE(renderer, nullptr);
    Uint32 pixels[4] = {};
    SDL_Rect area{20, 40, 2, 2};
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGB888, pixels, 8), 0);
    for (Uint32 px : pixels) EXPECT_EQ(px & 0xFFFFFF, 0xFF0000u);
    SDL_Rect beside{22, 40, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &beside, SDL_PIXELFORMAT_RGB888, pixels, 4), 0);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u);
    platform::closeDisplay();
}

TEST_F(SdlBackend, AnUnchangedFrameIsNotUploadedAgain) {
    ASSERT_TRUE(platform::openDisplay());
    const int rowStep = platform::displayProperties().rowStep;
    auto drawFrame = [rowStep](uint16_t colour) {
        uint8_t* frame = platform::beginDraw();
        ASSERT_NE(frame, nullptr);
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) std::memcpy(frame + y * rowStep + x * 2, &colour, 2);
        }
        platform::endDraw();
    };
    drawFrame(0x1234);
    drawFrame(0x1234);
    drawFrame(0x1234);
    drawFrame(0x4321);
    const desktop::FrameCounts counts = desktop::frameCounts();
    EXPECT_EQ(counts.presented, 4);
    EXPECT_EQ(counts.uploaded, 2);

    platform::suspendDisplay();
    EXPECT_EQ(platform::beginDraw(), nullptr) << "no frame memory while suspended";
    platform::resumeDisplay();
    EXPECT_NE(platform::beginDraw(), nullptr);
    platform::endDraw();
    platform::closeDisplay();
    EXPECT_EQ(platform::beginDraw(), nullptr) << "none after closing";
}

// --scale sizes the window, as far as the display (the dummy driver's 1024 x 768) holds it: a
// larger scale shrinks to the largest whole one that fits.
TEST(SdlBackendScale, ScaleOptionSizesTheWindow) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    const struct {
        int scale;
        int width;
        int height;
    } cases[] = {
        {1, 240, 320},
        {2, 480, 640},
        {3, 480, 640},  // 960 rows do not fit in 768
        {16, 480, 640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        desktop::Options options;
        options.scale = c.scale;
        desktop::configure(options);
        seen.clear();
        ASSERT_TRUE(platform::createWindow("Skytally v1.0", recordingProc));
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(sdlbackend::window(), &w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        platform::destroyWindow();
        desktop::shutdown();
    }
    desktop::configure({});
}

}  // namespace
