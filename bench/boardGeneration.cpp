// Board generation beside a baseline from the same run: copying one 153,600-byte frame. (The
// board screen's frame is measured with every other screen's, in screens.cpp.)
#include <benchmark/benchmark.h>

#include "bench/frameCopyBaseline.h"
#include "game/gameState.h"
#include "game/generation.h"
#include "platform/headless/headless.h"

namespace {

// The largest board: 36 random draws and 24 line walks.
void BM_GenerateBoard6x6(benchmark::State& state) {
    headless::reset();
    resetGameState();
    loadLevel(56);
    for (auto _ : state) {
        headless::runFor(1);  // a new seed each time, as in play
        generateBoard(6, 6);
        benchmark::DoNotOptimize(gameState.viewpoints);
    }
}
BENCHMARK(BM_GenerateBoard6x6);

}  // namespace
