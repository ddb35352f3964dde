// gameWalk.h — random walks through the whole game on the headless platform, with the
// invariants checked after every step. Shared by the libFuzzer soak (fuzz/gameWalk.cpp) and the
// seeded walks of the flow tests.
//
// A walk is a byte string: the first bytes pick the save file it starts from (none, or one
// with a level reached, the tutorial seen and the sound setting), then each step is an
// operation byte and its arguments: taps (anywhere, or on the places that matter: menu rows,
// panel, palette, tiles, keys, the help bar), lone presses and lifts, frames, waiting,
// hardware keys, gamepad buttons and focus changes. After every step the game's state must hold together:
// fields in range, the level reached never going down, the clock timers running only where a
// level or the demonstration runs, and game.dat always 900 bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/runner/dump.h"
#include "app/runner/runner.h"
#include "app/shell.h"
#include "game/gameState.h"
#include "game/levelTimer.h"
#include "game/saveFile.h"
#include "game/screens.h"
#include "game/stillFrames.h"
#include "platform/headless/headless.h"
#include "platform/inputNames.h"
#include "resources/layout.h"

namespace gameWalk {

namespace fs = std::filesystem;

struct Point {
    int x;
    int y;
};

// Places where taps change something, plus the edges between neighbouring areas.
// clang-format off
constexpr Point kPlaces[] = {
    // home menu: PLAY, HELP, QUIT and their shared rows
    {180, 140}, {200, 170}, {200, 210}, {132, 156}, {platform::kScreenWidth, 191}, {131, 140},
    // game panel: HOME, gap, PREV, SOLVE, RESET, SOUND, NEXT, beyond
    {30, 310}, {73, 310}, {100, 310}, {144, 310}, {162, 310}, {177, 310}, {210, 310}, {238, 310},
    // palette items 0..5 and their borders
    {20, 245}, {60, 245}, {100, 245}, {140, 245}, {180, 245}, {220, 245}, {40, 222}, {41, 269},
    // help bar links and just above the bar
    {200, 310}, {215, 310}, {230, 310}, {193, 300}, {10, 290},
    // new-record keys: A, I, R, Z, delete, OK, and between keys
    {52, 169}, {188, 172}, {188, 192}, {171, 212}, {188, 209}, {120, 235}, {61, 161}, {100, 250},
    // tiles of the biggest board and the demonstration board, and grid lines
    {46, 46}, {75, 75}, {104, 104}, {133, 133}, {162, 162}, {191, 191}, {104, 133}, {133, 104},
    {163, 191}, {191, 162}, {90, 90}, {119, 148}, {32, 32}, {206, 206},
};
// clang-format on
constexpr int kPlaceCount = static_cast<int>(sizeof kPlaces / sizeof kPlaces[0]);

// Reads the walk's bytes one at a time; 0 once they run out.
struct Reader {
    const uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    int next() { return at < size ? data[at++] : 0; }
};

// The walk's save folder: in memory where the system has a RAM file system, since every save
// is synced to disk and a disk's sync would cost more than the rest of the walk.
inline const fs::path& folder() {
    static const fs::path dir = [] {
        std::error_code error;
        const fs::path ram = "/dev/shm";
        const fs::path base = fs::is_directory(ram, error) && access(ram.string().c_str(), W_OK) == 0
                                  ? ram
                                  : fs::temp_directory_path();
        return base / ("skytally-walk-" + std::to_string(::getpid()));
    }();
    return dir;
}

// The first broken invariant of the current walk, with where the game was; empty while fine.
inline std::string& failure() {
    static std::string text;
    return text;
}

inline void fail(const std::string& what) {
    if (!failure().empty()) return;
    char where[96];
    std::snprintf(where, sizeof where, " (screen %d, level %d of %d reached, time %u ms)",
                  static_cast<int>(gameState.screen), gameState.currentLevel, gameState.reachedLevel,
                  platform::tickCount());
    failure() = what + std::string(where);
}

inline void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

inline bool timerRunsWhereItMay() {
    const bool running = headless::timerRunning(kSecondsTimer) || headless::timerRunning(kRecordToggleTimer);
    const ScreenState s = gameState.screen;
    return !running || s == ScreenState::Board || s == ScreenState::HelpPlayingTheGame;
}

inline void checkState(int& lowestReached) {
    const GameState& g = gameState;
    const int screen = static_cast<int>(g.screen);
    check(screen >= 0 && screen < kScreenStateCount, "screen out of range");
    if (g.startUpPending == 1) return;  // nothing has been loaded yet

    check(g.currentLevel >= 1 && g.currentLevel <= kLevelCount, "currentLevel out of range");
    check(g.reachedLevel >= 1 && g.reachedLevel <= kLevelCount, "reachedLevel out of range");
    check(g.reachedLevel >= lowestReached, "reachedLevel went down");
    lowestReached = g.reachedLevel;
    check(g.currentLevel <= g.reachedLevel, "currentLevel beyond the level reached");
    check(g.boardWidth >= 1 && g.boardWidth <= kMaxBoardSize, "boardWidth out of range");
    check(g.boardHeight >= 1 && g.boardHeight <= kMaxBoardSize, "boardHeight out of range");
    check(g.towerKinds >= 2 && g.towerKinds <= kPaletteItems, "towerKinds out of range");
    check(g.selectedItem >= 0 && g.selectedItem <= kNoItem, "selectedItem out of range");
    check(g.selectedItem == kNoItem || g.selectedItem < g.towerKinds, "selected item not offered");
    for (int i = 0; i < g.boardWidth; ++i) {
        for (int j = 0; j < g.boardHeight; ++j) {
            check(g.placed[i][j] >= 0 && g.placed[i][j] <= g.towerKinds, "placed code out of range");
            check(g.solution[i][j] >= 1 && g.solution[i][j] <= g.towerKinds, "solution code out of range");
        }
    }
    for (int v = 0; v < 2 * (g.boardWidth + g.boardHeight); ++v) {
        check(g.viewpointLit[v] == 0 || g.viewpointLit[v] == 1, "viewpointLit not a flag");
    }
    for (int b = 0; b < kPanelButtonCount; ++b)
        check(g.panelPressed[b] == 0 || g.panelPressed[b] == 1, "panelPressed");
    for (int b = 0; b < kMenuButtonCount; ++b)
        check(g.menuPressed[b] == 0 || g.menuPressed[b] == 1, "menuPressed");
    const std::size_t nameLength = strnlen(g.typedName, sizeof g.typedName);
    check(nameLength <= static_cast<std::size_t>(kNameLength), "typedName too long");
    for (std::size_t i = 0; i < nameLength; ++i)
        check(g.typedName[i] >= 'A' && g.typedName[i] <= 'Z', "typedName letter");
    check(g.keyPressed == 0 || g.keyPressed == 1, "keyPressed");
    check(g.keyPressed == 0 || (g.pressedKey >= 1 && g.pressedKey <= kKeyOk), "pressedKey");
    check(g.helpFrame >= 0, "helpFrame negative");
    for (int b = 0; b < kHelpBlockCount; ++b) check(g.helpBlock[b] == 0 || g.helpBlock[b] == 1, "helpBlock");
    check(g.elapsedSeconds >= 0.0, "elapsedSeconds negative");
    check(timerRunsWhereItMay(), "clock timer running off the board and the demonstration");

    std::error_code ec;
    const auto size = fs::file_size(folder() / "game.dat", ec);
    check(!ec && size == static_cast<std::uintmax_t>(kSaveFileSize), "game.dat is not 900 bytes");
}

// Virtual time a whole walk may take, all its runs together: every frame is drawn in full and
// every start-up loads the sounds, so this bounds a walk's cost, and a fuzzer learns more from
// many short walks than from a few long ones (a tap costs one frame; the places that matter are
// a few taps apart). The tutorial's later blocks are reached by skipping taps, as a player would.
constexpr uint32_t kWalkBudgetMs = 1500;

// Virtual time the walk's earlier runs took.
inline uint32_t& earlierRunsMs() {
    static uint32_t ms = 0;
    return ms;
}

// Runs one runner command; false once the game has ended or an invariant broke.
inline bool command(const std::string& line, int& lowestReached) {
    const std::vector<runner::ScriptLine> parsed = runner::parseScript(line);
    const std::vector<std::string>& words = parsed[0].words;
    const std::string result =
        runner::extensions().commands.at(words[0])(std::vector<std::string>(words.begin() + 1, words.end()));
    if (!result.empty()) fail(line + ": " + result);
    if (!headless::windowExists()) return false;  // the credits were tapped: the game has ended
    checkState(lowestReached);
    return failure().empty();
}

inline std::string tapLine(int x, int y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y);
}

// The centre of tile (col, row) of the board as it lies now (also the demonstration's).
inline std::string tileTap(int col, int row) {
    return tapLine(gridLine(gameState.originCol + col) + 14, gridLine(gameState.originRow + row) + 14);
}

inline std::string paletteTap(int item) {
    return tapLine(40 * item + 20, 245);
}

// One step of the walk; false once the game has ended or the walk has used its time.
inline bool step(Reader& in, int& lowestReached) {
    if (earlierRunsMs() + platform::tickCount() > kWalkBudgetMs) return false;
    std::vector<std::string> lines;
    switch (in.next() % 12) {
        case 0:
        case 1: {  // a tap on a place that matters
            const Point p = kPlaces[in.next() % kPlaceCount];
            lines.push_back(tapLine(p.x, p.y));
            break;
        }
        case 2: {  // a tap anywhere
            const int x = in.next() * platform::kScreenWidth / 256;
            const int y = in.next() * platform::kScreenHeight / 256;
            lines.push_back(tapLine(x, y));
            break;
        }
        case 3: {  // a lone press or lift (a drag across areas, or events the platform split)
            const Point p = kPlaces[in.next() % kPlaceCount];
            const char* what = (in.next() & 1) ? "down " : "up ";
            lines.push_back(what + std::to_string(p.x) + " " + std::to_string(p.y));
            break;
        }
        case 4:
        case 5:
            lines.push_back("frames " + std::to_string(1 + in.next() % 16));
            break;
        case 6:
            lines.push_back("frames " + std::to_string(1 + in.next()));  // long enough for a reveal step
            break;
        case 7:
            lines.push_back("wait " + std::to_string(in.next() * 4));
            break;
        case 8: {  // a hardware key or a gamepad button: every key and button the game knows
            static const std::vector<std::string> kKeys = [] {
                // No key, a letter of each case, the digits and letters that act, and every named
                // key and pad button.
                std::vector<std::string> keys = {"key",   "key A", "key z", "key 0", "key 1", "key 3",
                                                 "key 5", "key p", "key s", "key r", "key m", "key v"};
                for (const platform::NamedKey& k : platform::kNamedKeys)
                    keys.push_back(std::string("key ") + k.name);
                for (const platform::NamedPadButton& b : platform::kNamedPadButtons)
                    keys.push_back(std::string("pad ") + b.name);
                return keys;
            }();
            lines.push_back(kKeys[in.next() % kKeys.size()]);
            break;
        }
        case 9:
            lines.push_back((in.next() & 1) ? "focus gained" : "focus lost");
            break;
        case 10: {  // a palette item, then a tile of the board as it lies now
            const int item = in.next() % kPaletteItems;
            const int col = in.next() % std::max(1, static_cast<int>(gameState.boardWidth));
            const int row = in.next() % std::max(1, static_cast<int>(gameState.boardHeight));
            lines.push_back(paletteTap(item));
            lines.push_back(tileTap(col, row));
            break;
        }
        default:  // a player who knows the answer: SOLVE, then the first tile's own code again
            lines.push_back(tapLine(144, 310));
            lines.push_back(paletteTap(std::clamp(gameState.solution[0][0] - 1, 0, kPaletteItems - 1)));
            lines.push_back(tileTap(0, 0));
            break;
    }
    for (const std::string& line : lines) {
        if (!command(line, lowestReached)) return false;
    }
    return true;
}

// The first byte picks the save file the walk starts from: none (a first start), or one with a
// level reached, the tutorial seen and the sound setting taken from the following bytes.
inline void prepareFolder(Reader& in) {
    fs::create_directories(folder());
    fs::remove(folder() / "game.dat");
    const int kind = in.next();
    if (kind % 3 == 0) return;
    std::string bytes = defaultSaveFileBytes();
    char header[8];
    const int soundOn = in.next() & 1;
    const int reached = 1 + in.next() % kLevelCount;
    std::snprintf(header, sizeof header, "%1i%1i%2i", soundOn, kind % 3 == 2 ? 1 : 0, reached);
    bytes.replace(0, 4, header, 4);
    std::ofstream(folder() / "game.dat", std::ios::binary) << bytes;
}

// Plays the walk encoded in `data` from a fresh start. A walk that ends the game through the
// credits starts it again on the same folder, as a player would, up to kRunsPerWalk runs.
// Returns the first broken invariant, or an empty text when the walk kept every one.
constexpr int kRunsPerWalk = 4;

// How a walk's frames are drawn: each one, or as the desktop and browser games draw them, with
// the frames that would show the picture on screen again skipped (game/stillFrames.h).
enum class Frames { EveryOneDrawn, StillSkipped };

inline std::string runWalk(const uint8_t* data, std::size_t size, Frames frames = Frames::EveryOneDrawn) {
    Reader in{data, size};
    failure().clear();
    runner::resetAll();
    prepareFolder(in);
    earlierRunsMs() = 0;
    for (int run = 0; run < kRunsPerWalk && in.more() && failure().empty() && earlierRunsMs() < kWalkBudgetMs;
         ++run) {
        if (run > 0) runner::resetAll();
        headless::setDataFolder(folder().string());
        setStillFrameSkipping(frames == Frames::StillSkipped ? 1 : 0);
        int lowestReached = 1;
        bool first = true;
        headless::setDriver([&]() {
            if (first) {
                first = false;
                headless::runFor(kFramePeriodMs);  // the first frame: start-up
                checkState(lowestReached);
                lowestReached = gameState.reachedLevel;
            }
            return failure().empty() && in.more() && step(in, lowestReached);
        });
        (void)appMain();
        headless::setDriver(nullptr);
        earlierRunsMs() += platform::tickCount();
        if (headless::windowExists()) break;  // the walk ran out of bytes or time, not of game
    }
    return failure();
}

}  // namespace gameWalk
