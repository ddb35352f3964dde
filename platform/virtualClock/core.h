// core.h — the window, timer and display bookkeeping that the headless and browser backends
// share: both run the game on a virtual clock and differ only in what moves it (a script, or
// real time in the page) and where the picture goes.
//
// The core implements these platform functions itself: defaultWindowProc, createWindow,
// destroyWindow, sendEvent, setTimer, killTimer, postQuit, captureStylus, releaseStylus,
// openInput, closeInput, closeDisplay, suspendDisplay, resumeDisplay. A backend implements the
// rest, using drawBegin/drawEnd for beginDraw/endDraw and advance to move the clock.
// Single-threaded: everything runs on the game's thread.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/virtualClock/timerQueue.h"

namespace vclock {

struct Core {
    TimerQueue timers;  // and the virtual clock
    platform::WindowProc proc = nullptr;
    bool window = false;
    bool display = false;
    bool input = false;
    bool suspended = false;
    bool captured = false;
    bool drawing = false;
    bool quit = false;
    int exitCode = 0;
    int presents = 0;     // frames copied to the display (drawEnd calls that closed a drawing)
    int windowTicks = 0;  // ticks of window timers (the frame timer's) delivered
};

// The one core of the program.
Core& core();
// Back to a fresh process: no window, no timers, time 0.
void resetCore();

// Hands an event to the window procedure (the default handling when it declines); nothing
// without a window procedure.
void deliver(const platform::Event& event);

// Moves the clock forward by `ms` as TimerQueue::advance does: callback timers call back,
// window timers reach the window procedure as Timer events, `afterTimer` (may be null) runs
// after each timer. Nothing happens once quit is posted; returns false when the game quit.
bool advance(uint64_t ms, void (*afterTimer)());

// beginDraw for a display whose frame memory is `memory`: null while the display is closed or
// suspended.
uint8_t* drawBegin(uint8_t* memory);
// endDraw: true when it closed a drawing (the picture in the frame memory is new).
bool drawEnd();

}  // namespace vclock
