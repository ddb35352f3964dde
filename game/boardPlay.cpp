// boardPlay.cpp — taps on the board screen: placing towers, the palette, the panel, completion.
//
// A tile changes only on stylus-up, and always the tile the stylus went down on, so a press can
// be dragged off the board and still places. Every change re-evaluates just the row and column
// through that tile; the level is complete the moment every viewpoint is lit, whatever the
// arrangement, since the player's board is judged by the viewpoint numbers alone.
#include "game/boardPlay.h"

#include <algorithm>

#include "game/boardView.h"
#include "game/gameAudio.h"
#include "game/gameState.h"
#include "game/generation.h"
#include "game/levelTimer.h"
#include "game/records.h"
#include "game/saveFile.h"
#include "platform/platform.h"

namespace {

// A new random board of the current level: selection cleared, clock at zero.
void reloadLevel() {
    loadLevel(gameState.currentLevel);
    generateBoard(gameState.boardWidth, gameState.boardHeight);
}

// Writes the pressed tile and judges its lines; completion stops the clock and leads to the
// new-record or level-complete screen. Returns true when the level was completed.
bool placeOnPressedTile() {
    GameState& g = gameState;
    const int col = g.pressedCol - g.originCol;
    const int row = g.pressedRow - g.originRow;
    g.tilePressed = 0;
    // The pressed cell is outside the current board only when the board changed under a press
    // whose bounds came from an earlier drawing (a tap before the new board's first frame, or a
    // lift without its press); writing there would land outside the board arrays.
    if (col < 0 || col >= g.boardWidth || row < 0 || row >= g.boardHeight) return false;

    g.placed[col][row] = (g.selectedItem == kNoItem) ? kTileEmpty : g.selectedItem + 1;
    playEffectIfOn(g.buttonsSlot);
    if (checkLines(col, row) != 1) return false;

    stopLevelTimers();
    if (g.soundOn == 1) pauseMusic(1);
    if (isNewRecord() == 1) {
        g.screen = ScreenState::NewRecord;
        playEffectIfOn(g.clapsSlot);
    } else {
        g.screen = ScreenState::LevelComplete;
    }
    return true;
}

void pressHome() {
    // Board, towers and clock stay as they are, for PLAY to resume.
    stopLevelTimers();
    gameState.screen = ScreenState::HomeMenu;
    playEffectIfOn(gameState.buttonsSlot);
}

void pressPrev() {
    if (gameState.currentLevel < 2) return;
    gameState.currentLevel -= 1;
    reloadLevel();
}

void pressSolve() {
    // Shows the answer without completing: the clock runs on and no record is tested.
    GameState& g = gameState;
    for (int i = 0; i < g.boardWidth; ++i) {
        for (int j = 0; j < g.boardHeight; ++j) g.placed[i][j] = g.solution[i][j];
    }
    for (int v = 0; v < 2 * (g.boardWidth + g.boardHeight); ++v) g.viewpointLit[v] = 1;
}

void pressReset() {
    reloadLevel();
}

void pressSound() {
    GameState& g = gameState;
    g.soundOn = (g.soundOn == 0) ? 1 : 0;
    (void)writeSave();  // a failed write is silent; the setting still changes in memory
    if (g.soundOn == 1) {
        startMusic();
    } else {
        stopMusic();
    }
}

void pressNext() {
    if (gameState.currentLevel >= gameState.reachedLevel) return;
    gameState.currentLevel += 1;
    reloadLevel();
}

using PanelAction = void (*)();
constexpr PanelAction kPanelActions[kPanelButtonCount] = {
    pressHome, pressPrev, pressSolve, pressReset, pressSound, pressNext,
};

// Lit flag of one viewpoint: the line is full and shows exactly the promised count.
int lineLit(const int* line, int length, int promised) {
    for (int k = 0; k < length; ++k) {
        if (line[k] == kTileEmpty) return 0;
    }
    return countVisible(line, length) == promised ? 1 : 0;
}

}  // namespace

void startLevelTimers() {
    platform::setTimer(kSecondsTimer, kSecondsPeriodMs, tickSeconds);
    platform::setTimer(kRecordToggleTimer, kRecordTogglePeriodMs, toggleRecordDisplay);
}

void stopLevelTimers() {
    platform::killTimer(kSecondsTimer);
    platform::killTimer(kRecordToggleTimer);
}

void boardStylusDown(int x, int y) {
    GameState& g = gameState;
    g.tilePressed = tileAt(x, y, g.pressedX, g.pressedY, g.pressedCol, g.pressedRow);
    for (int b = 0; b < kPanelButtonCount; ++b) {
        if (pointInTapRect(x, y, kPanelRects[b]) == 1) {
            g.panelPressed[b] = 1;
            break;
        }
    }
}

void boardStylusUp(int x, int y) {
    GameState& g = gameState;
    // A lift that completes the level must not also press a panel button under the stylus: the
    // completion screen is up, and HOME, PREV, RESET or NEXT would change the level, board or
    // clock the record is about to be taken from. The palette and the selection rules still apply.
    const bool completed = g.tilePressed == 1 && placeOnPressedTile();

    bool handled = false;
    for (int item = 0; item < kPaletteItems && !handled; ++item) {
        if (pointInTapRect(x, y, kPaletteRects[item]) == 1) {
            // An item the level does not offer clears the selection.
            g.selectedItem = item < g.towerKinds ? item : kNoItem;
            handled = true;
        }
    }
    for (int b = 0; b < kPanelButtonCount && !handled; ++b) {
        if (pointInTapRect(x, y, kPanelRects[b]) == 1) {
            if (!completed) kPanelActions[b]();
            handled = true;
        }
    }
    if (!handled) {
        // A tap on the board keeps the selection, so one item can go on many tiles in a row.
        const bool onBoard = g.boardLeft < x && x < g.boardRight && g.boardTop < y && y < g.boardBottom;
        if (!onBoard) g.selectedItem = kNoItem;
    }
    std::fill(std::begin(g.panelPressed), std::end(g.panelPressed), 0);
}

int checkLines(int col, int row) {
    GameState& g = gameState;
    const int w = g.boardWidth;
    const int h = g.boardHeight;
    int line[kMaxBoardSize];

    // The row, walked from the left, then from the right.
    for (int i = 0; i < w; ++i) line[i] = g.placed[i][row];
    g.viewpointLit[2 * w + h + row] = lineLit(line, w, g.viewpoints[2 * w + h + row]);
    std::reverse(line, line + w);
    g.viewpointLit[w + row] = lineLit(line, w, g.viewpoints[w + row]);

    // The column, walked from the top, then from the bottom.
    for (int j = 0; j < h; ++j) line[j] = g.placed[col][j];
    g.viewpointLit[col] = lineLit(line, h, g.viewpoints[col]);
    std::reverse(line, line + h);
    g.viewpointLit[w + h + col] = lineLit(line, h, g.viewpoints[w + h + col]);

    for (int v = 0; v < 2 * (w + h); ++v) {
        if (g.viewpointLit[v] != 1) return 0;
    }
    return 1;
}

void startNextLevel() {
    GameState& g = gameState;
    g.currentLevel += 1;
    // Completing a replayed earlier level must not take away the levels already reached.
    g.reachedLevel = std::max(g.reachedLevel, g.currentLevel);
    reloadLevel();
    startLevelTimers();
    g.screen = ScreenState::Board;
    if (g.soundOn == 1) pauseMusic(0);
}
