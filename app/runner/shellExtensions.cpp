// shellExtensions.cpp — the shell's fields of the dump, the same for every backend that runs on
// the virtual clock (the headless runner and the browser page): one table, read from the shell
// and from the backends' shared core.
#include "app/runner/dump.h"
#include "app/shell.h"
#include "game/levelTimer.h"
#include "gfx/frameBuffer.h"
#include "platform/virtualClock/core.h"

namespace runner {

namespace {

long long flag(bool b) {
    return b ? 1 : 0;
}

struct ShellField {
    const char* name;
    long long (*read)();
};

// clang-format off
constexpr ShellField kShellFields[] = {
    {"appActive", [] { return static_cast<long long>(appActive); }},
    {"penColor", [] { return static_cast<long long>(penColor); }},
    {"time", [] { return static_cast<long long>(platform::tickCount()); }},
    {"windowExists", [] { return flag(vclock::core().window); }},
    {"displayOpen", [] { return flag(vclock::core().display); }},
    {"inputOpen", [] { return flag(vclock::core().input); }},
    {"displaySuspended", [] { return flag(vclock::core().suspended); }},
    {"stylusCaptured", [] { return flag(vclock::core().captured); }},
    {"frameTimerRunning", [] { return flag(vclock::core().timers.running(kFrameTimer)); }},
    {"secondsTimerRunning", [] { return flag(vclock::core().timers.running(kSecondsTimer)); }},
    {"recordToggleTimerRunning", [] { return flag(vclock::core().timers.running(kRecordToggleTimer)); }},
    {"backBufferAllocated", [] { return flag(backBuffer != nullptr); }},
    {"presentCount", [] { return static_cast<long long>(vclock::core().presents); }},
    {"frameTicks", [] { return static_cast<long long>(vclock::core().windowTicks); }},
};
// clang-format on

}  // namespace

void registerShellExtensions(Extensions& ext) {
    ext.dumpers.push_back([](Value& root) {
        for (const ShellField& f : kShellFields) root.set(f.name, Value::num(f.read()));
    });
}

}  // namespace runner
