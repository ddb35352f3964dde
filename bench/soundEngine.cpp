// The sound engine's refill: one 0.1 s block handed back by the device, refilled with the game's
// music and 0, 1 or 4 effect voices, and queued again — the whole device path on the headless
// output. Reported as the share of the block's duration the refill takes, in millionths (it must
// stay far below 1%, 10000), beside two baselines from the same run: copying one block's bytes, and
// a refill with neither music nor voices.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/virtualClock/audioProbe.h"
#include "resources/catalogue.h"
#include "resources/resources.h"
#include "sound/soundEngine.h"

namespace {

constexpr double kBlockSeconds = 0.1;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// `cpuSeconds`: the thread's CPU time over the timed loop.
void setCounters(benchmark::State& state, double cpuSeconds) {
    const double audio = static_cast<double>(state.iterations()) * kBlockSeconds;
    // CPU time per block in millionths of the block's 0.1 s (1% of the block is 10000).
    state.counters["ppmOfBlock"] = cpuSeconds / audio * 1e6;
    // Seconds of sound made per second of CPU.
    state.counters["realTimeFactor"] = benchmark::Counter(audio, benchmark::Counter::kIsRate);
}

// Baseline: copying the 4410 bytes of one block.
void BM_BaselineBlockCopy(benchmark::State& state) {
    std::vector<uint8_t> from(4410, 0x5A), to(4410);
    const double start = threadCpuSeconds();
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    setCounters(state, threadCpuSeconds() - start);
}
BENCHMARK(BM_BaselineBlockCopy);

// One refill per iteration: the headless clock moves one block on and hands the played block
// back, the engine refills and requeues it. `music` plays the game's module; `voices` effects
// play the claps sound repeating for ever.
void refill(benchmark::State& state, bool music, int voices) {
    headless::reset();
    vclock::audio::reset();
    auto engine = std::make_unique<SoundEngine>();
    if (engine->openDevice(2, 11025, 16, 0) != 0) {
        state.SkipWithError("the device did not open");
        return;
    }
    if (music) {
        const resources::ResourceEntry* mod = resources::findResource(MusicModule, "MOD");
        if (mod == nullptr) {
            state.SkipWithError("no MOD resource 120 in this build");
            return;
        }
        engine->loadMusic(mod->data, static_cast<int32_t>(mod->size));
        engine->startMusic(1);
    }
    if (voices > 0) {
        const resources::ResourceEntry* claps = resources::findResource(ClapsSound, "WAVE");
        if (claps == nullptr) {
            state.SkipWithError("no WAVE resource 115 in this build");
            return;
        }
        const int slot = engine->loadWave("claps", claps->data, static_cast<uint32_t>(claps->size));
        for (int i = 0; i < voices; ++i) engine->playEffect(slot, 1 << 30, 255, 0);
    }
    headless::runFor(200);  // past the two silent blocks of the start
    const double start = threadCpuSeconds();
    for (auto _ : state) {
        headless::runFor(100);
        benchmark::ClobberMemory();
    }
    const double cpu = threadCpuSeconds() - start;
    if (engine->voiceCount() != voices) state.SkipWithError("a voice ended early");
    setCounters(state, cpu);
    engine.reset();
    vclock::audio::reset();
    headless::reset();
}

// Baseline: the device path alone — a refill with no music and no voices.
void BM_RefillSilence(benchmark::State& state) {
    refill(state, false, 0);
}
BENCHMARK(BM_RefillSilence);

void BM_RefillMusic(benchmark::State& state) {
    refill(state, true, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RefillMusic)->ArgName("voices")->Arg(0)->Arg(1)->Arg(4);

}  // namespace
