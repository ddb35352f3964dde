// sdlPlatform.cpp — the desktop backend: one SDL window, an RGB565 streaming texture behind the
// frame memory, and timers kept by the message loop itself.
//
// The game redraws and presents every 16 ms by design, also when nothing moves. The frame memory
// it draws into is therefore a copy kept here: endDraw compares it with the frame shown last and
// uploads and presents only a changed one. The loop sleeps in SDL_WaitEventTimeout until the next
// event or the next due timer, with no timer thread and no event per tick, and while the picture
// stands still it runs the frame ticks a few at a time (see the timers below); together this
// keeps an idle menu nearly free.
//
// Everything here runs on the game thread except requestRaise (the single-instance listener),
// which only pushes an SDL event; the message loop turns it into a call on the game thread, so
// the game never sees another thread.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/restFrames.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/sdlBackend.h"
#include "resources/resources.h"

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr Uint32 kSdlSubsystems = SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS;

// ---------------------------------------------------------------- timers
//
// The game's timers live in the message loop, the way a window system's timer messages do: the
// loop waits for events no longer than until the earliest timer is due, and runs due timers when
// no event is waiting. So:
// - killTimer really is the end of an id, and re-setting an id restarts its period from now:
//   there is never a tick of an old setting waiting anywhere.
// - A game thread that falls behind gets one late tick, not a burst of them: the next tick is
//   due a period after the last one was due, or a period from now when that has passed already.
// - Ticks run on the game thread, in the order they fell due.
//
// At rest (restFrames.h: the picture stands still, no event came) the window timers' ticks (the
// frame timer's) are run a few at a time: the loop sleeps until kRestWakeMs after the last wake,
// or until a callback timer is due if that is sooner, and then runs every tick it slept past, in
// due order. The ticks are the same in number and order; only a picture that changes by itself
// at rest may show up to kRestWakeMs later. Every event ends the rest, so a click shows at once;
// a callback timer wakes the loop on time, so the level clock's second shows at once too.
constexpr int kTimerSlots = 16;
constexpr Uint64 kRestWakeMs = 64;
// A window timer further behind than this when the loop wakes from a rest gets one tick, as
// after a stall (a suspended machine): ticks are caught up only for the sleep of a rest.
constexpr Uint64 kMaxCatchUpMs = 100;

struct TimerSlot {
    bool used = false;
    int id = 0;
    platform::TimerCallback callback = nullptr;
    Uint64 periodMs = 1;
    Uint64 due = 0;        // SDL_GetTicks64 time of the next tick
};
TimerSlot timerSlots[kTimerSlots];
platform::RestFrames rest;
bool restingWait = false;  // the loop slept through window timers' ticks since timers last ran

std::atomic<Uint32> raiseEventType{0};

// Milliseconds until the loop should wake for its timers (0 when one is due already), -1 with
// no timer. At rest the window timers' ticks wait for one another (see above).
int msUntilNextTimer() {
    const Uint64 now = SDL_GetTicks64();
    Uint64 earliest = 0;
    Uint64 callbackDue = 0;
    bool any = false;
    bool anyCallback = false;
    for (const TimerSlot& s : timerSlots) {
        if (!s.used) continue;
        if (!any || s.due < earliest) earliest = s.due;
        any = true;
        if (s.callback != nullptr && (!anyCallback || s.due < callbackDue)) callbackDue = s.due;
        anyCallback = anyCallback || s.callback != nullptr;
    }
    if (!any) return -1;
    Uint64 wakeAt = earliest;
    if (rest.resting() && earliest > now) {
        // Kept until the timers run, also when an event ends the sleep first.
        restingWait = true;
        wakeAt = now + kRestWakeMs;
        if (anyCallback) wakeAt = std::min(wakeAt, callbackDue);
        wakeAt = std::max(wakeAt, earliest);
    }
    return wakeAt <= now ? 0 : static_cast<int>(std::min<Uint64>(wakeAt - now, 0x7FFFFFFF));
}

void deliver(const platform::Event& e);
bool quitPosted();

// Runs the timers that are due now, earliest first: each once, except that a window timer slept
// past in a rest runs every tick it missed (within kMaxCatchUpMs). Stops when a tick ends the
// loop.
void runDueTimers() {
    const Uint64 now = SDL_GetTicks64();
    const bool catchUp = restingWait;
    restingWait = false;
    bool ran[kTimerSlots] = {};
    while (!quitPosted()) {
        int next = -1;
        for (int i = 0; i < kTimerSlots; ++i) {
            const TimerSlot& s = timerSlots[i];
            if (!s.used || s.due > now) continue;
            // Once a round, unless it is a window timer catching up on a rest.
            if (ran[i] && !(catchUp && s.callback == nullptr)) continue;
            if (next < 0 || s.due < timerSlots[next].due) next = i;
        }
        if (next < 0) break;
        TimerSlot& s = timerSlots[next];
        ran[next] = true;
        s.due += s.periodMs;
        const bool caughtUp = catchUp && s.callback == nullptr && now - s.due < kMaxCatchUpMs;
        if (s.due <= now && !caughtUp) s.due = now + s.periodMs;
        const int id = s.id;
        if (s.callback != nullptr) {
            rest.callbackRan();  // it may change what is shown: the next frames come on time
            s.callback(id);
        } else {
            platform::Event e;
            e.type = platform::EventType::Timer;
            e.id = id;
            deliver(e);
        }
    }
}

// ---------------------------------------------------------------- window state

struct Backend {
    platform::WindowProc proc = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // what the window shows, 240 x 320 RGB565
    int pitch = kScreenWidth * 2;    // the texture's row step in bytes, also the frame memory's
    std::vector<uint8_t> frame;      // the frame memory the game draws into
    std::vector<uint8_t> shown;      // the frame in the texture; empty until the first upload
    bool displayOpen = false;
    bool inputOpen = false;
    bool suspended = false;
    bool drawing = false;     // between beginDraw and endDraw
    bool captured = false;
    bool hasFocus = true;     // as SDL last said; true until it says otherwise (see setActive)
    bool minimized = false;
    int windowedWidth = 0;    // the window's size before it went full screen
    int windowedHeight = 0;
    bool active = true;       // what the window procedure was last told
    bool quit = false;
    int exitCode = 0;
    desktop::Options options;
    desktop::FrameCounts frames;
};
Backend b;

// Around the picture when the window is larger than a whole multiple of it: the dark blue at the
// top of the board's background, so the board seems to go on.
constexpr Uint8 kLetterbox[3] = {0x0A, 0x1A, 0x4C};

bool initSdl() {
    if (SDL_WasInit(kSdlSubsystems) == kSdlSubsystems) return true;
    // The window closes through its own close event; SDL must not add a quit event of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Whole-number scaling of a pixel picture: nearest neighbour keeps it crisp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A puzzle waits for the player without input for minutes: the screen saver may come, and
    // the desktop's compositor stays on for a window that is not full screen.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Skytally");
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
    // Windows: the game draws real pixels on every display (its manifest says so too), and window
    // sizes are in those pixels, so a whole multiple of the picture stays one at 125% or 150%
    // instead of being stretched and blurred by the system.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
#endif
    if (SDL_InitSubSystem(kSdlSubsystems) != 0) return false;
    // With no display at all SDL falls back to drivers that show nothing; a game nobody can see
    // or close would just run on. Only an explicit SDL_VIDEODRIVER may pick them.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                 std::strcmp(driver, "dummy") == 0);
    if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(kSdlSubsystems);
        return false;
    }
    if (raiseEventType.load() == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1)) return false;
        raiseEventType.store(type);
    }
    return true;
}

void deliver(const platform::Event& e) {
    if (b.proc == nullptr) return;
    if (!b.proc(e)) platform::defaultWindowProc(e);
}

bool quitPosted() {
    return b.quit;
}

// Where the picture sits in the window, in output pixels: the largest whole multiple of
// 240 x 320 that fits, centred.
struct Placement {
    SDL_Rect rect{0, 0, kScreenWidth, kScreenHeight};
    int scale = 1;
};

Placement placement() {
    Placement p;
    int w = kScreenWidth;
    int h = kScreenHeight;
    if (b.renderer != nullptr) SDL_GetRendererOutputSize(b.renderer, &w, &h);
    p.scale = std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
    p.rect.w = kScreenWidth * p.scale;
    p.rect.h = kScreenHeight * p.scale;
    p.rect.x = (w - p.rect.w) / 2;
    p.rect.y = (h - p.rect.h) / 2;
    return p;
}

// Shows the texture as it is: after a frame, and whenever the window needs repainting.
void showPicture() {
    if (b.renderer == nullptr) return;
    SDL_SetRenderDrawColor(b.renderer, kLetterbox[0], kLetterbox[1], kLetterbox[2], 255);
    SDL_RenderClear(b.renderer);
    if (b.texture != nullptr) {
        const Placement p = placement();
        SDL_RenderCopy(b.renderer, b.texture, nullptr, &p.rect);
    }
    SDL_RenderPresent(b.renderer);
}

// A window position (SDL's window coordinates) as a screen pixel. Outside the picture the
// result is outside 0..239 x 0..319.
void toScreen(int windowX, int windowY, int* x, int* y) {
    int winW = 1;
    int winH = 1;
    SDL_GetWindowSize(b.window, &winW, &winH);
    int outW = winW;
    int outH = winH;
    if (b.renderer != nullptr) SDL_GetRendererOutputSize(b.renderer, &outW, &outH);
    // Window coordinates are points; on a high-density display a point covers several pixels.
    const long px = static_cast<long>(windowX) * outW / std::max(1, winW);
    const long py = static_cast<long>(windowY) * outH / std::max(1, winH);
    const Placement p = placement();
    auto floorDiv = [](long a, long d) { return static_cast<int>(a >= 0 ? a / d : -((-a + d - 1) / d)); };
    *x = floorDiv(px - p.rect.x, p.scale);
    *y = floorDiv(py - p.rect.y, p.scale);
}

// ---------------------------------------------------------------- SDL event dispatch

// The window's close button, and SDL's quit (SIGINT, SIGTERM): the same two events as
// requestQuit sends, so every way out of the game takes one path.
void closeRequested() {
    platform::Event inactive;
    inactive.type = platform::EventType::Activate;
    inactive.id = 0;
    deliver(inactive);
    platform::Event close;
    close.type = platform::EventType::Close;
    deliver(close);
}

// The game has the focus while the window has the input focus and is not minimised. The window
// counts as focused until SDL says otherwise: without a window manager (a bare X server) no
// focus event ever comes, and the game must still run.
void updateActive() {
    const bool now = b.hasFocus && !b.minimized;
    if (now == b.active) return;
    b.active = now;
    platform::Event e;
    e.type = now ? platform::EventType::FocusGained : platform::EventType::FocusLost;
    deliver(e);
}

// The window's first size when no --scale is given: twice the screen, or more on a tall display
// (the picture filling about 60% of its usable height), or less when twice does not fit.
int defaultScale() {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return desktop::kDefaultScale;
    int scale = std::max(desktop::kDefaultScale, usable.h * 6 / 10 / kScreenHeight);
    while (scale > 1 && (kScreenHeight * scale > usable.h || kScreenWidth * scale > usable.w)) --scale;
    return std::min(scale, desktop::kMaxScale);
}

void toggleFullscreen() {
    if (b.window == nullptr) return;
    if ((SDL_GetWindowFlags(b.window) & SDL_WINDOW_FULLSCREEN) == 0) {
        SDL_GetWindowSize(b.window, &b.windowedWidth, &b.windowedHeight);
        SDL_SetWindowFullscreen(b.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(b.window, 0);
        // Back to the size it had: not every window manager (or none) restores it.
        SDL_SetWindowSize(b.window, b.windowedWidth, b.windowedHeight);
    }
    showPicture();
}

void onWindowEvent(const SDL_Event& ev) {
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            b.hasFocus = true;
            updateActive();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            b.hasFocus = false;
            updateActive();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            b.minimized = true;
            updateActive();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            b.minimized = false;
            updateActive();
            showPicture();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            showPicture();
            break;
        default:
            break;
    }
}

void onRaise() {
    if (b.window == nullptr) return;
    if ((SDL_GetWindowFlags(b.window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(b.window);
    SDL_RaiseWindow(b.window);
}

void dispatch(const SDL_Event& ev) {
    rest.input();
    switch (ev.type) {
        case SDL_QUIT:
            closeRequested();
            return;
        case SDL_WINDOWEVENT:
            onWindowEvent(ev);
            return;
        default:
            break;
    }
    if (sdlbackend::dispatchInput(ev)) return;  // mouse, keys, game controllers (sdlInput.cpp)
    if (ev.type == raiseEventType.load()) onRaise();
}

}  // namespace

namespace sdlbackend {

SDL_Window* window() {
    return b.window;
}

void deliver(const platform::Event& e) {
    ::deliver(e);
}

void windowToScreen(int windowX, int windowY, int* x, int* y) {
    toScreen(windowX, windowY, x, y);
}

void switchFullscreen() {
    toggleFullscreen();
}

void requestRaise() {
    const Uint32 type = raiseEventType.load();
    if (type == 0 || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

}  // namespace sdlbackend

namespace desktop {

void configure(const Options& options) {
    b.options = options;
}

FrameCounts frameCounts() {
    return b.frames;
}

void shutdown() {
    // A start from now on finds no instance and runs; this one is ending.
    sdlbackend::releaseInstance();
    for (TimerSlot& slot : timerSlots) slot = TimerSlot{};
    rest = platform::RestFrames{};
    restingWait = false;
    if (SDL_WasInit(kSdlSubsystems) != 0) SDL_QuitSubSystem(kSdlSubsystems);
}

void endProcess(int status) {
    sdlbackend::releaseInstance();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace desktop

namespace {

// Gives the window the game's icon (the embedded 64 x 64 RGBA picture); without it the window
// keeps the desktop's default.
void setWindowIcon(SDL_Window* window) {
    constexpr int kIconSize = 64;
    const resources::ResourceEntry* icon = resources::findResource(200, "ICON");
    if (icon == nullptr || icon->size != static_cast<std::size_t>(kIconSize * kIconSize * 4)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(icon->data), kIconSize, kIconSize, 32, kIconSize * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Makes the new window at `scale` fit the usable area of its display with its title bar and
// borders: a smaller whole scale when it does not, and moved inside the area when it sticks out
// (a title bar off the screen cannot be dragged back). Returns the scale kept.
int fitOnDisplay(SDL_Window* window, int scale) {
    SDL_Rect usable{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return scale;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const int fitting = desktop::fittingScale(scale, usable.w, usable.h, left + right, top + bottom);
    if (fitting != scale) SDL_SetWindowSize(window, kScreenWidth * fitting, kScreenHeight * fitting);
    const int outerWidth = kScreenWidth * fitting + left + right;
    const int outerHeight = kScreenHeight * fitting + top + bottom;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    const bool inside = x - left >= usable.x && y - top >= usable.y && x - left + outerWidth <= usable.x + usable.w &&
                        y - top + outerHeight <= usable.y + usable.h;
    if (!inside) {
        SDL_SetWindowPosition(window, usable.x + left + std::max(0, (usable.w - outerWidth) / 2),
                              usable.y + top + std::max(0, (usable.h - outerHeight) / 2));
    }
    return fitting;
}

}  // namespace

namespace platform {

void defaultWindowProc(const Event& event) {
    if (event.type == EventType::Close) destroyWindow();
}

bool createWindow(const char* title, WindowProc proc) {
    if (b.window != nullptr || !initSdl()) return false;
    // Within the display's usable area from the start; its title bar and borders are known once
    // the window exists (fitOnDisplay).
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    int scale = desktop::fittingScale(b.options.scale > 0 ? b.options.scale : defaultScale(), usable.w, usable.h, 0, 0);
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (b.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * scale, kScreenHeight * scale, flags);
    if (b.window == nullptr) return false;
    SDL_SetWindowMinimumSize(b.window, kScreenWidth, kScreenHeight);
    setWindowIcon(b.window);
    if (!b.options.fullscreen) scale = fitOnDisplay(b.window, scale);
    b.windowedWidth = kScreenWidth * scale;
    b.windowedHeight = kScreenHeight * scale;
    b.renderer = SDL_CreateRenderer(b.window, -1, 0);
    if (b.renderer == nullptr) {
        SDL_DestroyWindow(b.window);
        b.window = nullptr;
        return false;
    }
    b.proc = proc;
    b.quit = false;
    b.hasFocus = true;
    b.minimized = false;
    b.active = true;
    sdlbackend::resetInput();
    b.frames = {};
    showPicture();
    Event e;
    e.type = EventType::Create;
    deliver(e);
    return true;
}

void destroyWindow() {
    if (b.window == nullptr) return;
    // Off the screen first: what follows (the game's tear-down, the renderer's) is not seen.
    SDL_HideWindow(b.window);
    Event e;
    e.type = EventType::Destroy;
    deliver(e);
    b.proc = nullptr;
    if (b.texture != nullptr) SDL_DestroyTexture(b.texture);
    b.texture = nullptr;
    b.displayOpen = false;
    SDL_DestroyRenderer(b.renderer);
    b.renderer = nullptr;
    SDL_DestroyWindow(b.window);
    b.window = nullptr;
}

void sendEvent(const Event& event) {
    deliver(event);
}

void setTimer(int id, int periodMs, TimerCallback callback) {
    if (!initSdl()) return;
    TimerSlot* slot = nullptr;
    for (TimerSlot& s : timerSlots) {
        if (s.used && s.id == id) slot = &s;
    }
    for (TimerSlot& s : timerSlots) {
        if (slot == nullptr && !s.used) slot = &s;
    }
    if (slot == nullptr) return;  // more timers than slots: the game has three
    slot->used = true;
    slot->id = id;
    slot->callback = callback;
    slot->periodMs = static_cast<Uint64>(std::max(1, periodMs));
    slot->due = SDL_GetTicks64() + slot->periodMs;  // (re)starts the period from now
}

void killTimer(int id) {
    for (TimerSlot& s : timerSlots) {
        if (s.used && s.id == id) s = TimerSlot{};
    }
}

int runMessageLoop() {
    SDL_Event ev;
    while (!b.quit) {
        // Events first; timers when none is waiting. With no timer the wait has no end.
        const int wait = msUntilNextTimer();
        if (wait < 0) {
            if (SDL_WaitEvent(&ev) == 0) return 1;  // the event system itself failed
            dispatch(ev);
        } else if (SDL_WaitEventTimeout(&ev, wait) == 1) {
            dispatch(ev);
        } else {
            runDueTimers();
        }
    }
    // The quit request is used up by the loop it ended, like a quit message taken off a queue.
    b.quit = false;
    return b.exitCode;
}

void postQuit(int exitCode) {
    b.quit = true;
    b.exitCode = exitCode;
}

// SDL already keeps the mouse captured while a button is held, so a release outside the window
// still arrives; the flag only records the request.
void captureStylus() {
    b.captured = true;
}
void releaseStylus() {
    b.captured = false;
}

void messageBox(const char* text, const char* caption, unsigned style) {
    // The icon bits of the style: 0x10 stop, 0x30 exclamation, 0x40 information.
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    switch (style & 0xF0) {
        case 0x10:
            flags = SDL_MESSAGEBOX_ERROR;
            break;
        case 0x30:
            flags = SDL_MESSAGEBOX_WARNING;
            break;
        default:
            break;
    }
    if (SDL_ShowSimpleMessageBox(flags, caption, text, b.window) != 0) {
        // No way to show a box (no display at all): the text still reaches the user.
        SDL_Log("%s %s", caption, text);
    }
}

bool openDisplay() {
    if (b.renderer == nullptr) return false;
    if (b.texture == nullptr) {
        b.texture = SDL_CreateTexture(b.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
        if (b.texture == nullptr) return false;
        // The frame memory has the texture's own row step, so the game sees the geometry of
        // the real frame memory. Learn it once.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(b.texture, nullptr, &pixels, &pitch) != 0 || pitch < kScreenWidth * 2) {
            SDL_DestroyTexture(b.texture);
            b.texture = nullptr;
            return false;
        }
        std::memset(pixels, 0, static_cast<std::size_t>(pitch) * kScreenHeight);
        SDL_UnlockTexture(b.texture);
        b.pitch = pitch;
        b.frame.assign(static_cast<std::size_t>(pitch) * kScreenHeight, 0);
        b.shown.clear();
    }
    b.displayOpen = true;
    b.suspended = false;
    return true;
}

void openInput() {
    b.inputOpen = true;
    sdlbackend::openControllers();
}

void closeDisplay() {
    b.drawing = false;
    b.displayOpen = false;
}

void closeInput() {
    b.inputOpen = false;
    sdlbackend::closeControllers();
}

DisplayProperties displayProperties() {
    return DisplayProperties{kScreenWidth, kScreenHeight, 2, b.pitch, 16, kFormatRgb565};
}

uint8_t* beginDraw() {
    if (!b.displayOpen || b.suspended || b.texture == nullptr || b.drawing) return nullptr;
    b.drawing = true;
    return b.frame.data();
}

void endDraw() {
    if (!b.drawing) return;
    b.drawing = false;
    ++b.frames.presented;
    const bool changed = b.shown != b.frame;
    rest.framePresented(changed);
    if (!changed) return;  // the window shows this picture already
    if (SDL_UpdateTexture(b.texture, nullptr, b.frame.data(), b.pitch) != 0) return;
    b.shown = b.frame;
    ++b.frames.uploaded;
    showPicture();
}

void suspendDisplay() {
    b.suspended = true;
}

void resumeDisplay() {
    b.suspended = false;
}

uint32_t tickCount() {
    return SDL_GetTicks();
}

#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr char kDataFolderName[] = "Skytally";
#else
constexpr char kSeparator = '/';
constexpr char kDataFolderName[] = "skytally";
#endif

std::string dataFolder() {
    static std::string folder;
    if (!folder.empty()) return folder;
    if (!b.options.saveDir.empty()) {
        folder = b.options.saveDir;
        if (folder.back() != '/' && folder.back() != kSeparator) folder += kSeparator;
        // Made when missing; when that fails the game runs on what it has in memory. The name
        // is UTF-8, which a path takes as such only from char8_t (Windows reads char as ANSI).
        std::error_code ignored;
        std::filesystem::create_directories(std::u8string(folder.begin(), folder.end()), ignored);
        return folder;
    }
    // The per-user data folder, made by SDL when missing: ~/.local/share/skytally/, or
    // %APPDATA%\Skytally\ on Windows (SDL reads that through the UTF-16 API and gives UTF-8).
    if (char* pref = SDL_GetPrefPath("", kDataFolderName); pref != nullptr) {
        folder = pref;
        SDL_free(pref);
    } else {
        // No usable home or data folder (HOME unset, XDG_DATA_HOME not writable): beside the
        // executable, where the game kept its file originally, else the current folder. Said
        // once, so the player knows where the progress goes (or that it stays in memory, when
        // that folder cannot be written either).
        if (char* base = SDL_GetBasePath(); base != nullptr) {
            folder = base;
            SDL_free(base);
        } else {
            folder = "./";
        }
        std::fprintf(stderr, "skytally: the per-user data folder cannot be used (%s); game.dat is kept in %s\n",
                     SDL_GetError(), folder.c_str());
    }
    return folder;
}

void filesChanged() {}

void saveProblem(const std::string& text) {
    desktop::printMessage(text + "\n", true);
}

}  // namespace platform
