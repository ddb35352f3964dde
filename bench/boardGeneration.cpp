// Board generation and one board-screen frame, each beside a baseline from the same run:
// copying one 153,600-byte frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/boardView.h"
#include "game/gameState.h"
#include "game/generation.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"
#include "platform/headless/headless.h"

namespace {

void BM_BaselineFrameCopy(benchmark::State& state) {
    std::vector<uint16_t> from(kScreenWidth * kScreenHeight, 0x1234);
    std::vector<uint16_t> to(kScreenWidth * kScreenHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBackBufferBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineFrameCopy);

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

// A whole board-screen frame of level 56 with a tower on every tile, drawn into memory.
void BM_DrawBoardScreen(benchmark::State& state) {
    headless::reset();
    resetGameState();
    resetGameImages();
    for (const ImageSize& image : kImageCatalogue) gameImage(image.id) = loadImage(image.id);
    std::vector<uint16_t> buffer(kScreenWidth * kScreenHeight);
    backBuffer = buffer.data();
    gameState.currentLevel = 56;
    gameState.reachedLevel = 56;
    loadLevel(56);
    generateBoard(6, 6);
    std::memcpy(gameState.placed, gameState.solution, sizeof gameState.placed);
    for (auto _ : state) {
        drawBoardScreen();
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    backBuffer = nullptr;
}
BENCHMARK(BM_DrawBoardScreen);

}  // namespace
