// countVisible and generateBoard: the counting rule and the properties of every random board.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/gameState.h"
#include "game/generation.h"
#include "platform/headless/headless.h"

namespace {

// Going by these cases, a tower counts when it is taller than every tower before it, and 5 neither
// counts nor hides what follows: {2,1,3,1,4,6} counts 2, 3, 4 and 6, giving 4, and {5,4} gives 1.
TEST(CountVisible, CountsTowersTallerThanAllBeforeThemAndSkipsParks) {
    struct Case {
        std::vector<int> line;
        int visible;
    };
    const Case cases[] = {
        {{2, 2}, 1},
        {{1, 2, 3}, 3},
        {{3, 2, 1}, 1},
        {{1, 5, 2}, 2},
        {{4, 5, 6}, 2},
        {{6, 1, 2}, 1},
        {{5, 5}, 0},
        {{5}, 0},
        {{1}, 1},
        {{}, 0},
        {{0, 0, 0}, 0},
        {{5, 4}, 1},
        {{4, 5, 4, 6}, 2},
        {{1, 0, 2}, 2},
        {{1, 2, 3, 4, 6, 5}, 5},
        {{6, 6, 6, 6, 6, 6}, 1},
        {{2, 1, 3, 1, 4, 6}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        // The empty case passes a size of 0 and expects 0.
        EXPECT_EQ(countVisible(c.line.data(), static_cast<int>(c.line.size())), c.visible);
    }
}

// Each test starts from a reset headless platform and a reset game state.
class GenerateBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        resetGameState();
    }

    // The line of solution `side` number `index`, walked from the viewer (side order top,
    // right, bottom, left).
    static std::vector<int> solutionLine(int side, int index) {
        // solution is indexed [x][y]; e.g. side 1 with index 0 on a 2-wide board yields
        // solution[1][0], then solution[0][0].
        const GameState& g = gameState;
        std::vector<int> line;
        if (side == 0)
            for (int y = 0; y < g.boardHeight; ++y) line.push_back(g.solution[index][y]);
        if (side == 2)
            for (int y = g.boardHeight - 1; y >= 0; --y) line.push_back(g.solution[index][y]);
        if (side == 1)
            for (int x = g.boardWidth - 1; x >= 0; --x) line.push_back(g.solution[x][index]);
        if (side == 3)
            for (int x = 0; x < g.boardWidth; ++x) line.push_back(g.solution[x][index]);
        return line;
    }
};

TEST_F(GenerateBoardTest, EveryLevelGetsValidCodesAndMatchingViewpoints) {
    // Cells and viewpoints outside the board are filled with this value, so any write there by
    // generateBoard shows up as a mismatch.
    constexpr int kSentinel = 77;
    for (int level = 1; level <= kLevelCount; ++level) {
        for (int draw = 0; draw < 40; ++draw) {
            SCOPED_TRACE(::testing::Message() << "level " << level << " draw " << draw);
            headless::runFor(7);  // a new millisecond tick, so a new seed
            loadLevel(level);
            GameState& g = gameState;
            const int w = g.boardWidth;
            const int h = g.boardHeight;
            for (auto& column : g.placed)
                for (int& v : column) v = kSentinel;
            for (int i = 0; i < kViewpointCount; ++i) {
                g.viewpoints[i] = kSentinel;
                g.viewpointLit[i] = 1;
            }
            // generateBoard must zero the clock but keep the selected palette item.
            g.elapsedSeconds = 12.0;
            g.selectedItem = 3;

            generateBoard(w, h);

            EXPECT_EQ(g.elapsedSeconds, 0.0);
            EXPECT_EQ(g.selectedItem, 3);
            for (int x = 0; x < kMaxBoardSize; ++x) {
                for (int y = 0; y < kMaxBoardSize; ++y) {
                    // Inside the board each code lies in 1..towerKinds and no tile is placed;
                    // outside, placed keeps the sentinel.
                    if (x < w && y < h) {
                        EXPECT_GE(g.solution[x][y], 1);
                        EXPECT_LE(g.solution[x][y], g.towerKinds);
                        EXPECT_EQ(g.placed[x][y], 0);
                    } else {
                        EXPECT_EQ(g.placed[x][y], kSentinel);
                    }
                }
            }
            // Viewpoint entries are packed side after side: w for top, h for right, w for bottom,
            // h for left. A 1x2 board gives top 0, right 1..2, bottom 3, left 4..5.
            const int lengths[4] = {w, h, w, h};
            int entry = 0;
            for (int side = 0; side < 4; ++side) {
                for (int k = 0; k < lengths[side]; ++k, ++entry) {
                    const std::vector<int> line = solutionLine(side, k);
                    EXPECT_EQ(g.viewpoints[entry], countVisible(line.data(), static_cast<int>(line.size())))
                        << "entry " << entry;
                    EXPECT_EQ(g.viewpointLit[entry], 0);
                }
            }
            // Entries past 2(w+h) must be left exactly as they were.
            for (; entry < kViewpointCount; ++entry) {
                EXPECT_EQ(g.viewpoints[entry], kSentinel);
                EXPECT_EQ(g.viewpointLit[entry], 1);
            }
        }
    }
}

TEST_F(GenerateBoardTest, UsesEveryCodeOfTheLevelOverManyBoards) {
    loadLevel(56);
    int seen[8] = {};
    // Fifty 6x6 boards hold 1800 cells, about 300 per code if the six are spread evenly, so a
    // bound of 150 fails only on a clear lack of one code.
    for (int draw = 0; draw < 50; ++draw) {
        // One millisecond more gives each draw a new seed.
        headless::runFor(1);
        generateBoard(6, 6);
        for (auto& column : gameState.solution)
            for (int v : column) ++seen[v];
    }
    for (int code = 1; code <= 6; ++code) EXPECT_GT(seen[code], 150) << "code " << code;
}

// The seed is the tick count: the same millisecond gives the same board (reproducible scripts),
// another millisecond gives another one.
TEST_F(GenerateBoardTest, BoardFollowsTheTickCount) {
    loadLevel(53);
    headless::runFor(1234);
    generateBoard(6, 6);
    // A full copy of the state, taken before the second call at the same tick, which must
    // reproduce it byte for byte.
    const GameState first = gameState;
    generateBoard(6, 6);
    EXPECT_EQ(0, std::memcmp(first.solution, gameState.solution, sizeof first.solution));
    headless::runFor(1);
    generateBoard(6, 6);
    EXPECT_NE(0, std::memcmp(first.solution, gameState.solution, sizeof first.solution));
}

// Level 1 is one column of two rows. Each row holds a single tile, so every side view scores 1.
// Looking down the column, the lower tile adds 1 only when it is taller: upper 1 and lower 2 give
// top 2 and bottom 1.
TEST_F(GenerateBoardTest, LevelOneViewpointsFollowItsTwoTiles) {
    loadLevel(1);
    for (int draw = 0; draw < 30; ++draw) {
        headless::runFor(3);
        generateBoard(1, 2);
        const GameState& g = gameState;
        const int upper = g.solution[0][0];
        const int lower = g.solution[0][1];
        EXPECT_EQ(g.viewpoints[1], 1);                      // right, row 0
        EXPECT_EQ(g.viewpoints[2], 1);                      // right, row 1
        EXPECT_EQ(g.viewpoints[4], 1);                      // left, row 0
        EXPECT_EQ(g.viewpoints[5], 1);                      // left, row 1
        EXPECT_EQ(g.viewpoints[0], upper < lower ? 2 : 1);  // top
        EXPECT_EQ(g.viewpoints[3], lower < upper ? 2 : 1);  // bottom
    }
}

TEST_F(GenerateBoardTest, SizesBeyondTheArraysAreCut) {
    gameState.towerKinds = 3;
    // Both sizes exceed the arrays; every stored code must still fall in 1..3.
    generateBoard(9, 40);
    for (auto& column : gameState.solution)
        for (int v : column) EXPECT_TRUE(v >= 1 && v <= 3);
    gameState.towerKinds = 0;  // before any level: nothing to fill, nothing divided by zero
    generateBoard(0, 0);
    // The clock is reset even when there is no board to fill.
    EXPECT_EQ(gameState.elapsedSeconds, 0.0);
}

}  // namespace
