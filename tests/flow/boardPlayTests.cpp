// Board play through real taps: SOLVE, completion by any satisfying arrangement, clearing after
// SOLVE, and SOUND writing the file and restarting the song.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "game/boardPlay.h"
#include "game/generation.h"
#include "sound/soundEngine.h"
#include "tests/flow/gameSession.h"

namespace flow {
namespace {

using BoardPlayFlow = GameSession;

int litCount() {
    int lit = 0;
    for (int v = 0; v < 2 * (gameState.boardWidth + gameState.boardHeight); ++v)
        lit += gameState.viewpointLit[v];
    return lit;
}

TEST_F(BoardPlayFlow, SolveLightsEverythingWithoutCompletingThenTheTilesOwnCodeCompletes) {
    play([&] {
        toBoard();
        panel(kPanelSolve);
        EXPECT_EQ(gameState.screen, ScreenState::Board);
        EXPECT_EQ(litCount(), 2 * (gameState.boardWidth + gameState.boardHeight));
        for (int i = 0; i < gameState.boardWidth; ++i)
            for (int j = 0; j < gameState.boardHeight; ++j)
                EXPECT_EQ(gameState.placed[i][j], gameState.solution[i][j]);
        EXPECT_TRUE(headless::timerRunning(101));
        waitMs(2000);
        EXPECT_EQ(gameState.elapsedSeconds, 2.0);  // the clock runs on

        place(0, 0, gameState.solution[0][0]);
        EXPECT_EQ(gameState.screen, ScreenState::NewRecord);  // level 1 had no record
        EXPECT_FALSE(headless::timerRunning(101));
        EXPECT_FALSE(headless::timerRunning(103));
        EXPECT_EQ(soundEngine.musicPaused(), 1);
        EXPECT_EQ(gameState.elapsedSeconds, 2.0);
    });
}

TEST_F(BoardPlayFlow, ClearingATileAfterSolvePutsOutItsRowAndColumn) {
    writeSaveFile(saveBytes(1, 1, 3));  // level 3: 2 x 2
    play([&] {
        toBoard();
        panel(kPanelSolve);
        place(1, 0, 0);
        EXPECT_EQ(gameState.screen, ScreenState::Board);
        EXPECT_EQ(gameState.placed[1][0], 0);
        // w = h = 2: top 0..1, right 2..3, bottom 4..5, left 6..7.
        const std::array<int, 8> lit = {1, 0, 0, 1, 1, 0, 0, 1};
        for (int v = 0; v < 8; ++v)
            EXPECT_EQ(gameState.viewpointLit[v], lit[static_cast<std::size_t>(v)]) << v;
    });
}

// Every arrangement of codes 1..kinds on a w x h board, as column-major digits of `index`.
bool satisfiesViewpoints(const int (&board)[6][6], int w, int h) {
    int line[6];
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) line[i] = board[i][j];
        if (countVisible(line, w) != gameState.viewpoints[2 * w + h + j]) return false;
        for (int i = 0; i < w; ++i) line[i] = board[w - 1 - i][j];
        if (countVisible(line, w) != gameState.viewpoints[w + j]) return false;
    }
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) line[j] = board[i][j];
        if (countVisible(line, h) != gameState.viewpoints[i]) return false;
        for (int j = 0; j < h; ++j) line[j] = board[i][h - 1 - j];
        if (countVisible(line, h) != gameState.viewpoints[w + h + i]) return false;
    }
    return true;
}

// A satisfying arrangement other than the generated one, if the board has one.
bool findOtherArrangement(int (&board)[6][6]) {
    const int w = gameState.boardWidth;
    const int h = gameState.boardHeight;
    const int kinds = gameState.towerKinds;
    int total = 1;
    for (int k = 0; k < w * h; ++k) total *= kinds;
    for (int index = 0; index < total; ++index) {
        int rest = index;
        bool same = true;
        for (int i = 0; i < w; ++i) {
            for (int j = 0; j < h; ++j) {
                board[i][j] = rest % kinds + 1;
                rest /= kinds;
                same = same && board[i][j] == gameState.solution[i][j];
            }
        }
        if (!same && satisfiesViewpoints(board, w, h)) return true;
    }
    return false;
}

TEST_F(BoardPlayFlow, AnotherArrangementThatSatisfiesEveryViewpointCompletes) {
    writeSaveFile(saveBytes(1, 1, 4));  // level 4: 2 x 2 with two kinds
    play([&] {
        toBoard();
        int board[6][6] = {};
        int resets = 0;
        while (!findOtherArrangement(board) && resets < 100) {
            panel(kPanelReset);
            ++resets;
        }
        ASSERT_LT(resets, 100);
        // Fill every tile but the last, which completes the level.
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                EXPECT_EQ(gameState.screen, ScreenState::Board);
                place(i, j, board[i][j]);
            }
        }
        EXPECT_EQ(gameState.screen, ScreenState::NewRecord);
        EXPECT_EQ(litCount(), 8);
    });
}

TEST_F(BoardPlayFlow, SoundTwiceWritesTheFileTwiceAndRestartsTheSong) {
    writeSaveFile(saveBytes(1, 1, 1));
    play([&] {
        toBoard();
        waitMs(20000);
        const ModulePlayer& player = soundEngine.player;
        ASSERT_GT(player.position(), 0) << "the song should have moved on in 20 seconds";

        panel(kPanelSound);
        EXPECT_EQ(gameState.soundOn, 0);
        EXPECT_EQ(saveFile().substr(0, 4), "01 1");
        EXPECT_EQ(soundEngine.musicPlaying(), 0);

        panel(kPanelSound);
        EXPECT_EQ(gameState.soundOn, 1);
        EXPECT_EQ(saveFile().substr(0, 4), "11 1");
        EXPECT_EQ(soundEngine.musicPlaying(), 1);
        frames(10);
        EXPECT_EQ(player.position(), 0);
        EXPECT_LE(player.row(), 4);
        EXPECT_EQ(gameState.screen, ScreenState::Board);
    });
    EXPECT_EQ(saveFile().size(), 900u);
}

// The completing press lifted over a panel button: the button does nothing, so the record is
// taken for the level just completed, with its time.
TEST_F(BoardPlayFlow, ACompletingPressLiftedOverAButtonKeepsTheCompletedLevel) {
    const int buttons[] = {kPanelHome, kPanelPrev, kPanelReset, kPanelNext};
    for (int button : buttons) {
        SCOPED_TRACE(button);
        writeSaveFile(saveBytes(1, 1, 9));
        play([&] {
            toBoard();
            panel(kPanelPrev);
            frames(1);
            ASSERT_EQ(gameState.currentLevel, 8);
            waitMs(3000);
            panel(kPanelSolve);
            selectCode(gameState.solution[0][0]);
            const TapRect& r = kPanelRects[button];
            down(tileX(0), tileY(0));
            up((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
            EXPECT_EQ(gameState.screen, ScreenState::NewRecord);
            EXPECT_EQ(gameState.currentLevel, 8);
            EXPECT_EQ(gameState.elapsedSeconds, 3.0);
            EXPECT_EQ(gameState.panelPressed[button], 0);
            tapKey(28);
            EXPECT_EQ(gameState.currentLevel, 9);
        });
        EXPECT_EQ(saveFile().substr(4 + 16 * 7, 16), "               3");
    }
}

// Lifted off the board and off the buttons, the completing press still drops the selection, as
// any lift there does.
TEST_F(BoardPlayFlow, ACompletingPressLiftedBesideTheBoardStillDropsTheSelection) {
    writeSaveFile(saveBytes(1, 1, 9));
    play([&] {
        toBoard();
        panel(kPanelSolve);
        selectCode(gameState.solution[0][0]);
        ASSERT_NE(gameState.selectedItem, kNoItem);
        down(tileX(0), tileY(0));
        up(2, 2);
        EXPECT_NE(gameState.screen, ScreenState::Board);
        EXPECT_EQ(gameState.selectedItem, kNoItem);
    });
}

TEST_F(BoardPlayFlow, ATapBeforeTheNewBoardsFirstFrameChangesNothingOutsideTheBoard) {
    writeSaveFile(saveBytes(1, 1, 23));  // level 23: 5 x 2 from grid cell (2, 4)
    play([&] {
        toBoard();
        panel(kPanelPrev);  // level 22: 4 x 4 from grid cell (3, 3), not drawn yet
        ASSERT_EQ(gameState.currentLevel, 22);
        ASSERT_EQ(gameState.boardLeft, 32);  // still the bounds of level 23's drawing
        down(20, 245);                       // palette item 0, without a frame in between
        up(20, 245);
        ASSERT_EQ(gameState.selectedItem, 0);
        const GameState before = gameState;
        // On level 23's first tile, which lies left of level 22's board.
        down(46, 104);
        up(46, 104);
        EXPECT_EQ(std::memcmp(before.placed, gameState.placed, sizeof before.placed), 0);
        EXPECT_EQ(std::memcmp(before.solution, gameState.solution, sizeof before.solution), 0);
        EXPECT_EQ(gameState.tilePressed, 0);
        frames(1);
        tap(tileX(0), tileY(0));  // once drawn, the board takes taps as ever
        EXPECT_EQ(gameState.placed[0][0], 1);
    });
}

}  // namespace
}  // namespace flow
