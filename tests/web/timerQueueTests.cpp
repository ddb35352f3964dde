// Tests of the virtual clock's timers and calls: due order, restarts, slicing, frame ticks after
// a hidden stretch in the browser, and an early stop.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/virtualClock/timerQueue.h"
#include "platform/web/web.h"

namespace {

struct Fired {
    int id;
    uint64_t at;
    bool callback;
};

struct Recorder {
    Recorder() { queue.limitWindowTimerLag(web::kMaxWindowTimerLagMs); }
    vclock::TimerQueue queue;
    std::vector<Fired> fired;
    int stopAfter = -1;                             // stop once this many have fired
    void (*onFire)(Recorder& r, int id) = nullptr;  // extra action inside a firing
};

void record(int id, platform::TimerCallback callback, void* context) {
    auto& r = *static_cast<Recorder*>(context);
    r.fired.push_back({id, r.queue.now(), callback != nullptr});
    if (r.onFire != nullptr) r.onFire(r, id);
}

bool stopWhenAsked(void* context) {
    auto& r = *static_cast<Recorder*>(context);
    return r.stopAfter >= 0 && static_cast<int>(r.fired.size()) >= r.stopAfter;
}

void noCallback(int) {}

bool advance(Recorder& r, uint64_t ms) {
    return r.queue.advance(ms, record, stopWhenAsked, &r);
}

int countOf(const Recorder& r, int id) {
    int n = 0;
    for (const Fired& f : r.fired) n += f.id == id ? 1 : 0;
    return n;
}

TEST(WebTimerQueue, FiresInDueOrderAndEqualTimesInTheOrderSet) {
    Recorder r;
    r.queue.set(1, 10, nullptr);
    r.queue.set(2, 20, noCallback);
    r.queue.set(3, 20, nullptr);
    EXPECT_TRUE(advance(r, 40));
    // A timer that fired goes behind the others due at the same time.
    const std::vector<std::pair<int, uint64_t>> want = {{1, 10}, {2, 20}, {3, 20}, {1, 20},
                                                        {1, 30}, {2, 40}, {3, 40}, {1, 40}};
    ASSERT_EQ(r.fired.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(r.fired[i].id, want[i].first) << i;
        EXPECT_EQ(r.fired[i].at, want[i].second) << i;
    }
    EXPECT_TRUE(r.fired[1].callback);
    EXPECT_FALSE(r.fired[0].callback);
    EXPECT_EQ(r.queue.now(), 40u);
}

TEST(WebTimerQueue, TickCountDoesNotDependOnHowTimeIsSliced) {
    // Animation frames at 60 Hz, at 144 Hz, jittery ones, and a single jump below the lag limit.
    const std::vector<std::vector<uint64_t>> slicings = {
        {17, 17, 16}, {7, 7, 7, 6}, {1}, {3, 40, 1, 29}, {99},
    };
    for (const auto& pattern : slicings) {
        Recorder r;
        r.queue.set(1, 16, nullptr);
        r.queue.set(101, 1000, noCallback);
        uint64_t total = 0;
        for (std::size_t i = 0; total < 5000; ++i) {
            const uint64_t step = std::min<uint64_t>(pattern[i % pattern.size()], 5000 - total);
            advance(r, step);
            total += step;
        }
        EXPECT_EQ(countOf(r, 1), 5000 / 16) << pattern.size();
        EXPECT_EQ(countOf(r, 101), 5);
        EXPECT_EQ(r.queue.now(), 5000u);
    }
}

TEST(WebTimerQueue, SettingARunningTimerRestartsIt) {
    Recorder r;
    r.queue.set(101, 1000, noCallback);
    advance(r, 600);
    r.queue.set(101, 1000, noCallback);
    advance(r, 999);
    EXPECT_TRUE(r.fired.empty());
    advance(r, 1);
    ASSERT_EQ(r.fired.size(), 1u);
    EXPECT_EQ(r.fired[0].at, 1600u);
    EXPECT_TRUE(r.queue.running(101));
    r.queue.kill(101);
    EXPECT_FALSE(r.queue.running(101));
    advance(r, 5000);
    EXPECT_EQ(r.fired.size(), 1u);
}

TEST(WebTimerQueue, AFiringMayKillItselfOrStartAnother) {
    Recorder r;
    r.queue.set(7, 10, nullptr);
    r.onFire = [](Recorder& rec, int id) {
        if (id != 7) return;
        rec.queue.kill(7);
        rec.queue.set(8, 5, noCallback);  // due 5 ms after the firing, within this advance
    };
    advance(r, 100);
    ASSERT_GE(r.fired.size(), 2u);
    EXPECT_EQ(countOf(r, 7), 1);
    EXPECT_EQ(r.fired[1].id, 8);
    EXPECT_EQ(r.fired[1].at, 15u);
    EXPECT_EQ(countOf(r, 8), 18);  // 15, 20, ..., 100
}

TEST(WebTimerQueue, AfterAHiddenStretchCallbacksCatchUpAndFrameTicksDoNot) {
    Recorder r;
    r.queue.set(1, 16, nullptr);
    r.queue.set(101, 1000, noCallback);
    advance(r, 60000);  // a minute without animation frames
    EXPECT_EQ(countOf(r, 101), 60);
    const int frames = countOf(r, 1);
    EXPECT_GE(frames, static_cast<int>(web::kMaxWindowTimerLagMs / 16));
    EXPECT_LE(frames, static_cast<int>(web::kMaxWindowTimerLagMs / 16) + 1);
    // The frame tick keeps its phase: the next one is due on a multiple of its period.
    r.fired.clear();
    advance(r, 16);
    ASSERT_EQ(r.fired.size(), 1u);
    EXPECT_EQ(r.fired[0].at % 16, 0u);
}

TEST(WebTimerQueue, AStopEndsTheAdvanceAtTheLastFiring) {
    Recorder r;
    r.queue.set(1, 10, nullptr);
    r.stopAfter = 3;
    EXPECT_FALSE(advance(r, 100));
    EXPECT_EQ(r.queue.now(), 30u);
    r.stopAfter = -1;
    EXPECT_TRUE(advance(r, 0));  // what fell due before the stop fires now: nothing left
    EXPECT_EQ(r.fired.size(), 3u);
    advance(r, 10);
    EXPECT_EQ(r.fired.back().at, 40u);
}

TEST(WebTimerQueue, CallsRunInDueOrderWithTimersAndMayScheduleMore) {
    Recorder r;
    r.queue.set(1, 10, nullptr);
    std::vector<std::pair<char, uint64_t>> calls;
    r.queue.callAt(20, [&] { calls.push_back({'a', r.queue.now()}); });  // set after timer 1
    r.queue.callAt(5, [&] {
        calls.push_back({'b', r.queue.now()});
        r.queue.callAt(r.queue.now(), [&] { calls.push_back({'c', r.queue.now()}); });
    });
    ASSERT_TRUE(r.queue.nextDue().has_value());
    EXPECT_EQ(*r.queue.nextDue(), 5u);
    advance(r, 20);
    const std::vector<std::pair<char, uint64_t>> want = {{'b', 5}, {'c', 5}, {'a', 20}};
    EXPECT_EQ(calls, want);
    // Timer 1 was set before call a: its firing at 20 comes first.
    ASSERT_EQ(r.fired.size(), 2u);
    EXPECT_EQ(r.fired[1].at, 20u);
    EXPECT_EQ(*r.queue.nextDue(), 30u);
    EXPECT_FALSE(r.queue.nextDue(true).has_value());  // timer 1 is a window timer
    r.queue.set(2, 25, noCallback);
    EXPECT_EQ(*r.queue.nextDue(true), 45u);
    r.queue.kill(2);
    r.queue.kill(1);
    EXPECT_FALSE(r.queue.nextDue().has_value());
}

TEST(WebTimerQueue, WithoutALagLimitFrameTicksAllCatchUp) {
    vclock::TimerQueue queue;  // the headless backend's: nothing is ever dropped
    int ticks = 0;
    queue.set(1, 16, nullptr);
    queue.advance(
        60000, [](int, platform::TimerCallback, void* n) { ++*static_cast<int*>(n); },
        [](void*) { return false; }, &ticks);
    EXPECT_EQ(ticks, 60000 / 16);
}

TEST(WebTimerQueue, PeriodsBelowOneMillisecondRunEveryMillisecond) {
    Recorder r;
    r.queue.set(5, 0, noCallback);
    r.queue.set(6, -20, noCallback);
    advance(r, 10);
    EXPECT_EQ(countOf(r, 5), 10);
    EXPECT_EQ(countOf(r, 6), 10);
}

}  // namespace
