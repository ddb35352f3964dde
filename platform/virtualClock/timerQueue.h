// timerQueue.h — timers and scheduled calls on a virtual clock, shared by the headless and
// browser backends.
//
// Semantics: setting an id that runs already restarts it with the new period; timers and calls
// fire in due order, equal due times in the order they were (re)started or scheduled; a
// periodic timer's next due time is its last one plus its period, so the count of ticks in a
// stretch of time does not depend on how the stretch was cut into advances.
//
// A backend whose clock can jump (the browser runs no code in a hidden tab for minutes) may
// limit how far window timers (no callback: the frame tick) catch up: with a lag limit L, the
// ticks that lie L ms or more behind the new time are dropped, keeping the timer's phase.
// Callback timers (the level clock) always catch up in full. Without a limit (the headless
// backend) nothing is ever dropped.
//
// Pure C++ with no backend, so native tests run it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace vclock {

class TimerQueue {
public:
    // Runs one fired timer: `callback` as it was set (null: deliver to the window procedure).
    // It may set and kill timers, including its own, and schedule calls.
    using Fire = void (*)(int id, platform::TimerCallback callback, void* context);
    // Asked after every fired timer and call; true ends the advance early (the game quit).
    using Stop = bool (*)(void* context);

    // Window timers drop the ticks that lie `ms` or more behind an advance's end (ms >= 1).
    void limitWindowTimerLag(uint64_t ms) { lagLimit_ = ms; }

    // Starts or restarts timer `id`: first due `periodMs` (at least 1) after now.
    void set(int id, int periodMs, platform::TimerCallback callback);
    void kill(int id);
    [[nodiscard]] bool running(int id) const;
    // Runs `fn` once when the clock reaches `when` (a time already passed: at the next advance).
    void callAt(uint64_t when, std::function<void()> fn);
    // Milliseconds of virtual time since the queue began.
    [[nodiscard]] uint64_t now() const { return now_; }
    // The earliest due time of a timer or a call; none when nothing is set. With
    // `callbacksOnly`, window timers (the frame tick) are left out.
    [[nodiscard]] std::optional<uint64_t> nextDue(bool callbacksOnly = false) const;

    // Moves the clock forward by `ms`, firing every timer (through `fire`) and running every call
    // that falls due on the way. Returns false when `stop` ended it early (the clock then stands
    // at the last firing's due time).
    bool advance(uint64_t ms, Fire fire, Stop stop, void* context);

private:
    struct Timer {
        uint32_t period = 1;
        uint64_t due = 0;
        uint64_t order = 0;
        platform::TimerCallback callback = nullptr;
    };
    struct Call {
        uint64_t when = 0;
        uint64_t order = 0;
        std::function<void()> fn;
    };
    uint64_t now_ = 0;
    uint64_t nextOrder_ = 0;
    uint64_t lagLimit_ = 0;  // 0: no limit
    std::map<int, Timer> timers_;
    std::vector<Call> calls_;
};

}  // namespace vclock
