// generation.cpp — random boards and the viewpoint counts computed from them.
#include "game/generation.h"

#include <algorithm>
#include <random>

#include "game/gameState.h"
#include "platform/platform.h"

int countVisible(const int* line, int length) {
    int tallest = 0;
    int count = 0;
    for (int i = 0; i < length; ++i) {
        const int v = line[i];
        // The park never counts and never raises the skyline; empty tiles (0) never pass `>`.
        if (v > tallest && v != kTilePark) {
            ++count;
            tallest = v;
        }
    }
    return count;
}

namespace {

// The four sides in storage order. A side walks `count` lines (columns for top/bottom, rows
// for left/right); each line is read from the viewer outward.
enum class Side { Top, Right, Bottom, Left };
constexpr Side kSides[] = {Side::Top, Side::Right, Side::Bottom, Side::Left};

// Copies the line of `side` number `index` into `out`, walked from the viewer; returns its length.
int lineFrom(const int32_t (&board)[kMaxBoardSize][kMaxBoardSize], Side side, int index, int width,
             int height, int* out) {
    switch (side) {
        case Side::Top:
            for (int y = 0; y < height; ++y) out[y] = board[index][y];
            return height;
        case Side::Bottom:
            for (int y = 0; y < height; ++y) out[y] = board[index][height - 1 - y];
            return height;
        case Side::Right:
            for (int x = 0; x < width; ++x) out[x] = board[width - 1 - x][index];
            return width;
        case Side::Left:
            for (int x = 0; x < width; ++x) out[x] = board[x][index];
            return width;
    }
    return 0;
}

}  // namespace

void generateBoard(int requestedWidth, int requestedHeight) {
    GameState& g = gameState;
    // Callers pass a catalogue row's size (or 0 x 0 before any level was loaded); the clamp
    // only keeps a wrong size from writing past the arrays.
    const int width = std::clamp(requestedWidth, 0, kMaxBoardSize);
    const int height = std::clamp(requestedHeight, 0, kMaxBoardSize);
    g.elapsedSeconds = 0.0;

    // mt19937 gives the same sequence on every compiler, so a headless script with its virtual
    // clock reproduces its boards exactly.
    std::mt19937 random(platform::tickCount());
    // towerKinds is 0 only before any level was loaded; never divide by it.
    const uint32_t kinds = g.towerKinds > 0 ? static_cast<uint32_t>(g.towerKinds) : 1u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            g.solution[x][y] = static_cast<int32_t>(static_cast<uint32_t>(random()) % kinds) + 1;
        }
    }

    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) g.placed[x][y] = kTileEmpty;
    }

    int entry = 0;
    int line[kMaxBoardSize];
    for (Side side : kSides) {
        const int lines = (side == Side::Top || side == Side::Bottom) ? width : height;
        for (int i = 0; i < lines; ++i) {
            const int length = lineFrom(g.solution, side, i, width, height, line);
            g.viewpoints[entry] = countVisible(line, length);
            g.viewpointLit[entry] = 0;
            ++entry;
        }
    }
}
