// One frame of every screen, drawn and presented into the headless display's memory, beside a
// baseline from the same run: copying one 153,600-byte frame. And a whole scripted level: the
// game started, the board reached through the menu, the level completed through taps and the
// record confirmed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/dump.h"
#include "app/runner/runner.h"
#include "app/shell.h"
#include "bench/frameCopyBaseline.h"
#include "game/boardPlay.h"
#include "game/gameState.h"
#include "game/generation.h"
#include "game/screenFlow.h"
#include "game/screens.h"
#include "game/tutorial.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;

// The frames below are read against BM_BaselineFrameCopy (bench/frameCopyBaseline.h).

// The game as its first frame leaves it, without the sound device: images loaded, a display to
// present to, level 56 with a tower on every tile, and every screen in its fullest state (held
// buttons and keys, a typed name, every help block shown).
void prepareScreen(ScreenState screen) {
    headless::reset();
    resetGameState();
    resetGameImages();
    (void)platform::openDisplay();
    displayProps = platform::displayProperties();
    loadGameImages();
    GameState& g = gameState;
    g.startUpPending = 0;
    g.currentLevel = 56;
    g.reachedLevel = 56;
    loadLevel(56);
    generateBoard(6, 6);
    std::memcpy(g.placed, g.solution, sizeof g.placed);
    std::strcpy(g.typedName, "SKYTALLY");
    g.menuPressed[kMenuPlay] = 1;
    g.keyPressed = 1;
    g.pressedKey = 5;
    g.pressedKeyX = keyRect(5).x1;
    g.pressedKeyY = keyRect(5).y1;
    g.panelPressed[kPanelSolve] = 1;
    if (screen == ScreenState::HelpPlayingTheGame) prepareDemoBoard();
    g.screen = screen;
}

// Before each help frame: every block on (on page 2 the demonstration's last step that places
// and checks all four tiles) and the reveal past its last threshold.
void holdHelpPage(ScreenState screen) {
    GameState& g = gameState;
    if (screen == ScreenState::HelpPlayingTheGame) {
        std::fill(std::begin(g.helpBlock), std::end(g.helpBlock), 0);
        g.helpBlock[5] = 1;
        g.helpFrame = 700;
    } else {
        std::fill(std::begin(g.helpBlock), std::end(g.helpBlock), 1);
        g.helpFrame = 10000;
    }
}

void BM_ScreenFrame(benchmark::State& state) {
    const auto screen = static_cast<ScreenState>(state.range(0));
    std::vector<uint16_t> buffer(kScreenWidth * kScreenHeight);
    backBuffer = buffer.data();
    prepareScreen(screen);
    const bool help = isHelpScreen(screen) == 1;
    for (auto _ : state) {
        if (help) holdHelpPage(screen);
        runFrame();
        benchmark::ClobberMemory();
    }
    state.SetLabel(screenName(static_cast<ScreenState>(state.range(0))));
    backBuffer = nullptr;
    platform::closeDisplay();
    resetGameImages();
}
BENCHMARK(BM_ScreenFrame)->DenseRange(0, kScreenStateCount - 1);

// Runs one runner command inside the game's loop.
void command(const std::string& name, const std::vector<std::string>& args) {
    const std::string failure = runner::extensions().commands.at(name)(args);
    if (!failure.empty()) std::abort();
}
void tap(int x, int y) {
    command("tap", {std::to_string(x), std::to_string(y)});
}

// From a first start to the second level: start-up, HELP and HOME (the tutorial), PLAY, SOLVE,
// the first tile's own code again, and OK on the new-record screen.
void BM_WholeScriptedLevel(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("skytally-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        runner::resetAll();
        headless::setDataFolder(dir.string());
        headless::setDriver([] {
            command("frames", {"1"});
            tap(200, 170);  // HELP
            tap(30, 310);   // HOME
            tap(180, 140);  // PLAY
            command("frames", {"1"});
            const TapRect& solve = kPanelRects[kPanelSolve];
            tap((solve.x1 + solve.x2) / 2, (solve.y1 + solve.y2) / 2);
            const TapRect& item = kPaletteRects[gameState.solution[0][0] - 1];
            tap((item.x1 + item.x2) / 2, (item.y1 + item.y2) / 2);
            tap(29 * gameState.originCol - 12, 29 * gameState.originRow - 12);
            const TapRect ok = keyRect(kKeyOk);
            tap((ok.x1 + ok.x2) / 2, (ok.y1 + ok.y2) / 2);
            if (gameState.currentLevel != 2) std::abort();
            return false;
        });
        (void)appMain();
        headless::setDriver(nullptr);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_WholeScriptedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
