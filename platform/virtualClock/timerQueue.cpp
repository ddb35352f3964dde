// timerQueue.cpp — due-order firing on a virtual clock, with frame ticks that may not pile up.
#include "platform/virtualClock/timerQueue.h"

#include <algorithm>

namespace vclock {

// A timer set again under the same id replaces the old entry, so its phase restarts from now. The
// order comes from the counter that calls share, so equal due times fire in the order they were
// set or scheduled. A period of 0 or less becomes 1.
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

void TimerQueue::callAt(uint64_t when, std::function<void()> fn) {
    calls_.push_back(Call{when, nextOrder_++, std::move(fn)});
}

std::optional<uint64_t> TimerQueue::nextDue(bool callbacksOnly) const {
    std::optional<uint64_t> next;
    for (const auto& [id, t] : timers_) {
        // Calls are always counted; only window timers are skipped.
        if (callbacksOnly && t.callback == nullptr) continue;
        if (!next || t.due < *next) next = t.due;
    }
    for (const Call& c : calls_) {
        if (!next || c.when < *next) next = c.when;
    }
    return next;
}

bool TimerQueue::advance(uint64_t ms, Fire fire, Stop stop, void* context) {
    const uint64_t target = now_ + ms;
    if (lagLimit_ != 0) {
        for (auto& [id, t] : timers_) {
            // Example: limit 100, period 16, due 10, target 500 gives (500-100-10)/16+1 = 25
            // skipped periods. The next due time is 410, the first tick less than 100 behind 500.
            if (t.callback == nullptr && t.due + lagLimit_ <= target) {
                // Skip whole periods, so the ticks that remain stay on the timer's phase.
                t.due += ((target - lagLimit_ - t.due) / t.period + 1) * t.period;
            }
        }
    }
    // Each pass rescans everything, because the timer or call just run may have set, killed or
    // scheduled others.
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
        auto call = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->when > target) continue;
            if (call == calls_.end() || it->when < call->when ||
                (it->when == call->when && it->order < call->order)) {
                call = it;
            }
        }
        const bool takeCall =
            call != calls_.end() && (best == nullptr || call->when < best->due ||
                                     (call->when == best->due && call->order < best->order));
        if (takeCall) {
            // A call scheduled in the past runs at once without moving the clock back.
            now_ = std::max(now_, call->when);
            // The call may schedule others: take it out first.
            std::function<void()> fn = std::move(call->fn);
            calls_.erase(call);
            fn();
        } else if (best != nullptr) {
            Timer& t = timers_[bestId];
            now_ = std::max(now_, t.due);
            // The next due time and a fresh order are stored before firing, so a handler that sets
            // this id again overwrites them.
            t.due += t.period;
            t.order = nextOrder_++;
            // The handler may change the map: pass it copies.
            fire(bestId, t.callback, context);
        } else {
            break;
        }
        if (stop(context)) return false;
    }
    // The clock always ends exactly at the target, even when nothing fired.
    now_ = target;
    return true;
}

}  // namespace vclock
