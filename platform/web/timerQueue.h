// timerQueue.h — the browser backend's timers on a virtual clock that real time moves forward.
//
// Semantics are the headless backend's: setting an id that runs already restarts it with the
// new period; timers fire in due order, equal due times in the order they were (re)started; a
// periodic timer's next due time is its last one plus its period, so the count of ticks in a
// stretch of time does not depend on how the stretch was cut into advances.
//
// One difference: the browser sends no animation frames to a hidden tab, so an advance can
// span minutes. Callback timers (the level clock) catch up in full, but timers without a
// callback — delivered to the window procedure, the frame tick — drop the ticks that lie
// kMaxWindowTimerLagMs or more behind the new time, keeping their phase. Advances of up to that
// much (every animation frame of a visible page) never drop a tick.
//
// Pure C++ without the browser, so the native tests can run it.
#pragma once

#include <cstdint>
#include <map>

#include "platform/platform.h"

namespace web {

inline constexpr uint64_t kMaxWindowTimerLagMs = 100;

class TimerQueue {
public:
    // Runs one fired timer: `callback` as it was set (null: deliver to the window procedure).
    // It may set and kill timers, including its own.
    using Fire = void (*)(int id, platform::TimerCallback callback, void* context);
    // Asked after every fired timer; true ends the advance early (the game quit).
    using Stop = bool (*)(void* context);

    // Starts or restarts timer `id`: first due `periodMs` (at least 1) after now.
    void set(int id, int periodMs, platform::TimerCallback callback);
    void kill(int id);
    [[nodiscard]] bool running(int id) const;
    // Milliseconds of virtual time since the queue began.
    [[nodiscard]] uint64_t now() const { return now_; }

    // Moves the clock forward by `ms`, firing every timer that falls due on the way through
    // `fire`. Returns false when `stop` ended it early (the clock then stands at the last fired
    // timer's due time).
    bool advance(uint64_t ms, Fire fire, Stop stop, void* context);

private:
    struct Timer {
        uint32_t period = 1;
        uint64_t due = 0;
        uint64_t order = 0;
        platform::TimerCallback callback = nullptr;
    };
    uint64_t now_ = 0;
    uint64_t nextOrder_ = 0;
    std::map<int, Timer> timers_;
};

}  // namespace web
