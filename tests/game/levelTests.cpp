// Level catalogue and loadLevel: the rows the game depends on and what loadLevel leaves alone.
#include <gtest/gtest.h>

#include "game/gameState.h"

namespace {

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override { resetGameState(); }
};

TEST_F(LevelTest, ProgramStartIsZeroExceptSoundAndStartUp) {
    gameState.currentLevel = 9;
    gameState.soundOn = 0;
    gameState.recordNames[3][0] = 'X';
    resetGameState();
    EXPECT_EQ(gameState.currentLevel, 0);
    EXPECT_EQ(gameState.soundOn, 1);
    EXPECT_EQ(gameState.startUpPending, 1);
    EXPECT_EQ(gameState.recordNames[3][0], '\0');
    EXPECT_EQ(gameState.screen, ScreenState::HomeMenu);
    EXPECT_EQ(gameState.elapsedSeconds, 0.0);
}

TEST_F(LevelTest, LoadsTheFirstAndLastRows) {
    struct Case {
        int level, width, height, kinds, col, row;
    };
    const Case cases[] = {{1, 1, 2, 2, 4, 4}, {7, 2, 3, 3, 4, 3}, {40, 4, 5, 5, 3, 2}, {56, 6, 6, 6, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        gameState.selectedItem = 2;
        loadLevel(c.level);
        EXPECT_EQ(gameState.boardWidth, c.width);
        EXPECT_EQ(gameState.boardHeight, c.height);
        EXPECT_EQ(gameState.towerKinds, c.kinds);
        EXPECT_EQ(gameState.originCol, c.col);
        EXPECT_EQ(gameState.originRow, c.row);
        EXPECT_EQ(gameState.selectedItem, kNoItem);
    }
}

TEST_F(LevelTest, LevelsOutsideTheCatalogueChangeNothing) {
    loadLevel(12);
    gameState.selectedItem = 3;
    gameState.placed[0][0] = 2;
    gameState.elapsedSeconds = 40.0;
    const GameState before = gameState;
    for (int level : {0, 57, -1, 1000}) {
        loadLevel(level);
        EXPECT_EQ(gameState.boardWidth, before.boardWidth);
        EXPECT_EQ(gameState.boardHeight, before.boardHeight);
        EXPECT_EQ(gameState.towerKinds, before.towerKinds);
        EXPECT_EQ(gameState.originCol, before.originCol);
        EXPECT_EQ(gameState.originRow, before.originRow);
        EXPECT_EQ(gameState.selectedItem, 3);
    }
    // A real level leaves the board, the clock and the records alone.
    loadLevel(12);
    EXPECT_EQ(gameState.selectedItem, kNoItem);
    EXPECT_EQ(gameState.placed[0][0], 2);
    EXPECT_EQ(gameState.elapsedSeconds, 40.0);
}

// Every board and its viewpoint digits must fit the screen above the palette, with a free grid
// cell on each side, and the tallest tower may only come in the last eight levels.
TEST_F(LevelTest, EveryBoardFitsTheScreenWithRoomForItsDigits) {
    for (int level = 1; level <= kLevelCount; ++level) {
        SCOPED_TRACE(level);
        const LevelSpec& s = levelCatalogue[level - 1];
        EXPECT_GE(s.width, 1);
        EXPECT_LE(s.width, 6);
        EXPECT_GE(s.height, 1);
        EXPECT_LE(s.height, 6);
        EXPECT_GE(s.towerKinds, 2);
        EXPECT_LE(s.towerKinds, level >= 49 ? 6 : 5);
        EXPECT_GE(s.originCol, 2);
        EXPECT_GE(s.originRow, 2);
        EXPECT_LE(s.originCol + s.width, 8);  // grid cells 1..8 across the screen
        const int left = 29 * s.originCol - 26;
        const int top = 29 * s.originRow - 26;
        EXPECT_GE(left - 18, 0);
        EXPECT_GE(top - 20, 0);
        EXPECT_LE(left + 29 * s.width + 8 + 11, 240);  // a glyph is 11 pixels wide
        EXPECT_LT(top + 29 * s.height + 7, 222);
    }
    EXPECT_EQ(levelCatalogue[48].towerKinds, 6);
    EXPECT_EQ(levelCatalogue[47].towerKinds, 5);
}

}  // namespace
