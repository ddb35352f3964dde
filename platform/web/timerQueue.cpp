// timerQueue.cpp — due-order firing on a virtual clock, with frame ticks that do not pile up.
#include "platform/web/timerQueue.h"

#include <algorithm>

namespace web {

void TimerQueue::set(int id, int periodMs, platform::TimerCallback callback) {
    Timer t;
    t.period = static_cast<uint32_t>(std::max(1, periodMs));
    t.due = now_ + t.period;
    t.order = nextOrder_++;
    t.callback = callback;
    timers_[id] = t;
}

void TimerQueue::kill(int id) {
    timers_.erase(id);
}

bool TimerQueue::running(int id) const {
    return timers_.count(id) != 0;
}

bool TimerQueue::advance(uint64_t ms, Fire fire, Stop stop, void* context) {
    const uint64_t target = now_ + ms;
    for (auto& [id, t] : timers_) {
        if (t.callback == nullptr && t.due + kMaxWindowTimerLagMs <= target) {
            // Skip whole periods, so the ticks that remain stay on the timer's phase.
            t.due += ((target - kMaxWindowTimerLagMs - t.due) / t.period + 1) * t.period;
        }
    }
    for (;;) {
        int bestId = 0;
        const Timer* best = nullptr;
        for (const auto& [id, t] : timers_) {
            if (t.due > target) continue;
            if (best == nullptr || t.due < best->due || (t.due == best->due && t.order < best->order)) {
                best = &t;
                bestId = id;
            }
        }
        if (best == nullptr) break;
        Timer& t = timers_[bestId];
        now_ = std::max(now_, t.due);
        t.due += t.period;
        t.order = nextOrder_++;
        // The handler may change the map: pass it copies.
        fire(bestId, t.callback, context);
        if (stop(context)) return false;
    }
    now_ = target;
    return true;
}

}  // namespace web
