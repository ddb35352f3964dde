// headless.h — controls of the headless backend: virtual clock, scripted input, captured output.
//
// The headless backend runs the real game without a screen, a sound card or real time. Time
// moves only when the runner or a test advances it; timers, frame ticks and played audio
// blocks fire in due order as it moves, so every run of the same script is identical.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

// Back to the state of a fresh process: no window, no timers, time 0, the default display
// (platform::kScreenDisplay: 240, 320, 2, 480, 16, 0x80), no instance running, nothing recorded.
void reset();

// ---- set-up before the game starts
void setDisplayProperties(const platform::DisplayProperties& props);
void setInstanceRunning(bool running);  // findRunningInstance then finds another instance
void setDataFolder(const std::string& folder);

// ---- the loop
// Called by runMessageLoop whenever nothing is due; it feeds input and moves time (through
// queueEvent and runFor) and returns false to end the loop.
using Driver = std::function<bool()>;
void setDriver(Driver driver);
// Called after every timer that fires (each frame tick among them), once the events queued by
// then are delivered: a test's look at every frame. Kept across reset(); null to stop.
using TimerWatcher = std::function<void()>;
void setTimerWatcher(TimerWatcher watcher);
// Queues an event for the window procedure; it is delivered by the next runFor.
void queueEvent(const platform::Event& event);
// Delivers queued events, then moves the clock forward by `ms`, firing every timer and
// scheduled call that falls due, in time order (equal times in the order they were set).
// Returns early when the game posts quit.
void runFor(uint32_t ms);
// Runs `fn` once when the clock reaches `when` (used by the audio device).
void callAt(uint32_t when, std::function<void()> fn);
bool quitPosted();
int exitCode();

// ---- what happened
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    unsigned style = 0;
};
const std::vector<MessageBoxRecord>& messageBoxes();
// The last text handed to announce (the screen reader's), and how many texts were handed.
const std::string& spoken();
int spokenCount();
// Every text handed to announce since the last reset (or takeSpoken), in order; taking them
// empties the list.
std::vector<std::string> takeSpoken();
bool instanceBroughtForward();
bool windowExists();
bool displayOpen();
bool inputOpen();
bool displaySuspended();
bool stylusCaptured();
bool timerRunning(int id);
int presentCount();  // frames copied to the display (endDraw calls)
// The last picture copied to the display, 240 x 320 RGB565, row-major.
const std::vector<uint16_t>& presentedFrame();

// ---- writers
// Writes the presented picture as an RGB PNG (240 x 320). False when the file cannot be written.
bool writePresentedPng(const std::string& path);
bool writePng(const std::string& path, const uint16_t* pixels, int width, int height);

}  // namespace headless
