// frameCopyBaseline.h — the baseline the game-side benchmarks are read against: copying one
// 153,600-byte frame. Each benchmark program that includes it reports it beside its own figures,
// measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gfx/frameBuffer.h"

inline void BM_BaselineFrameCopy(benchmark::State& state) {
    std::vector<uint16_t> from(kScreenWidth * kScreenHeight, 0x1234);
    std::vector<uint16_t> to(kScreenWidth * kScreenHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBackBufferBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineFrameCopy);
