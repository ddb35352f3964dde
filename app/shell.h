// shell.h — the game's outermost layer: start-up, the one window, the frame timer, event dispatch.
#pragma once

#include <string>

#include "platform/platform.h"

inline constexpr char kWindowTitle[] = "Skytally v1.0";

// The frame timer, delivered to the window procedure. Every timer of the game runs on the one
// window; the level's own timers are in game/levelTimer.h.
inline constexpr int kFrameTimer = 1;
inline constexpr int kFramePeriodMs = 16;

// 1 while the window has the focus; frames run only while it is 1. 0 at load.
extern int appActive;

// Why the last start ended early, for the process boundary.
enum class StartOutcome {
    Started,         // the game ran
    HandedOver,      // another instance runs and was brought forward
    NoWindow,        // the window could not be created
    NoDisplay,       // the display could not be opened
    DisplayRefused,  // the display is not 16-bit RGB565 (the message box was shown)
    NoMemory,        // the back buffer could not be allocated
};
extern StartOutcome startOutcome;
// A line for stderr describing startOutcome; empty for Started and HandedOver.
std::string startOutcomeText(StartOutcome outcome);

// The entry: instance check, window, display, back buffer, stylus capture, frame timer and the
// message loop. Returns 1 after a normal end, 0 when the game did not start.
int appMain();
// appMain in two halves, for a shell that works between them (the browser runs the start-up's
// steps there, runStartUpStep): startInstance is the instance check, window, display, back buffer
// and stylus capture (1, or 0 when the game did not start); runInstance the frame timer and the
// message loop (1 after a normal end).
int startInstance();
int runInstance();
// 1 on success, 0 on failure (startOutcome says why).
int initInstance();
// The window procedure: one table from event to action.
bool mainWindowProc(const platform::Event& event);
// Ends the game: the window becomes inactive, then closes (the same path as the window's close).
// The window procedure calls it when the game asks to end (takeQuitRequest).
void requestQuit();
// Process exit status for the result of appMain: 0 normal end or hand-over, 1 start failure.
int processExitStatus(int appMainResult);
// Back to the state at load (tests).
void resetShell();
