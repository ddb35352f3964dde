// sdlLoop.cpp — the desktop backend's message loop: SDL's events, the game's timers, quit.
//
// The loop sleeps in SDL_WaitEventTimeout until the next event or the next due timer, with no
// timer thread and no event per tick, and while the picture stands still it runs the frame ticks
// a few at a time (see the timers below); with the game skipping the frames that would draw the
// picture on screen again, and the frame comparison in endDraw (sdlWindow.cpp) for those it
// draws, this keeps an idle menu nearly free.
//
// Everything here runs on the game thread except requestRaise (the single-instance listener),
// which only pushes an SDL event; the loop turns it into a call on the game thread, so the game
// never sees another thread.
#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "platform/restFrames.h"
#include "platform/sdl/sdlBackend.h"
#include "platform/sdl/sdlState.h"

using sdlbackend::backend;

namespace {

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
// at rest may show up to kRestWakeMs later. Every event ends the rest, and a press or a release
// brings the next frame tick forward (answerSooner below), so a click shows at once;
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
    Uint64 due = 0;  // SDL_GetTicks64 time of the next tick
};
TimerSlot timerSlots[kTimerSlots];
bool restingWait = false;  // the loop slept through window timers' ticks since timers last ran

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
    if (backend.rest.resting() && earliest > now) {
        // Kept until the timers run, also when an event ends the sleep first.
        restingWait = true;
        wakeAt = now + kRestWakeMs;
        if (anyCallback) wakeAt = std::min(wakeAt, callbackDue);
        wakeAt = std::max(wakeAt, earliest);
    }
    return wakeAt <= now ? 0 : static_cast<int>(std::min<Uint64>(wakeAt - now, 0x7FFFFFFF));
}

// Runs the timers that are due now, earliest first: each once, except that a window timer slept
// past in a rest runs every tick it missed (within kMaxCatchUpMs). Stops when a tick ends the
// loop.
void runDueTimers() {
    const Uint64 now = SDL_GetTicks64();
    const bool catchUp = restingWait;
    restingWait = false;
    bool ran[kTimerSlots] = {};
    while (!backend.quit) {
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
            backend.rest.callbackRan();  // it may change what is shown: the next frames come on time
            s.callback(id);
        } else {
            platform::Event e;
            e.type = platform::EventType::Timer;
            e.id = id;
            const long presentedBefore = backend.frames.presented;
            sdlbackend::deliver(e);
            // A tick that presented nothing (a still frame the game skipped) left the picture.
            if (backend.frames.presented == presentedBefore) backend.rest.framePresented(false);
        }
    }
}

// A press or a release the player waits to see answered brings the window timers' next tick (the
// frame timer's) forward to now when it is further off than this, so the answer shows on the next frame
// rather than up to a whole period later; the ticks go on a period apart from there.
constexpr Uint64 kAnswerSoonerMs = 4;

void answerSooner() {
    const Uint64 now = SDL_GetTicks64();
    for (TimerSlot& s : timerSlots) {
        if (s.used && s.callback == nullptr && s.due > now + kAnswerSoonerMs) s.due = now;
    }
}

// ---------------------------------------------------------------- SDL event dispatch

void dispatch(const SDL_Event& ev) {
    backend.rest.input();
    const bool awaitsAnswer = ev.type == SDL_MOUSEBUTTONUP || ev.type == SDL_MOUSEBUTTONDOWN ||
                              (ev.type == SDL_KEYDOWN && ev.key.repeat == 0) ||
                              ev.type == SDL_CONTROLLERBUTTONDOWN;
    if (awaitsAnswer) answerSooner();
    if (backend.logAnswers && awaitsAnswer && ev.type != SDL_MOUSEBUTTONDOWN && backend.unansweredInput == 0)
        backend.unansweredInput = std::max<Uint32>(1, ev.common.timestamp);
    switch (ev.type) {
        case SDL_QUIT:
            sdlbackend::closeRequested();
            return;
        case SDL_WINDOWEVENT:
            sdlbackend::onWindowEvent(ev);
            return;
        default:
            break;
    }
    if (sdlbackend::dispatchInput(ev)) return;  // mouse, keys, game controllers (sdlInput.cpp)
    if (ev.type == backend.raiseEventType.load()) sdlbackend::raiseWindow();
}

}  // namespace

namespace sdlbackend {

void requestRaise() {
    const Uint32 type = backend.raiseEventType.load();
    if (type == 0 || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

void resetTimers() {
    for (TimerSlot& slot : timerSlots) slot = TimerSlot{};
    backend.rest = platform::RestFrames{};
    restingWait = false;
}

}  // namespace sdlbackend

namespace platform {

void setTimer(int id, int periodMs, TimerCallback callback) {
    if (!sdlbackend::initSdl()) return;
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
    while (!backend.quit) {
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
    backend.quit = false;
    return backend.exitCode;
}

void postQuit(int exitCode) {
    backend.quit = true;
    backend.exitCode = exitCode;
}

uint32_t tickCount() {
    return SDL_GetTicks();
}

}  // namespace platform
