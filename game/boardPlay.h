// boardPlay.h — the board screen's stylus handling, the game panel and level completion.
//
// Everything here runs on the window's thread and works on gameState. Stylus points are screen
// pixels (x 0..239, y 0..319); board columns and rows are counted from 0 within the board.
#pragma once

#include "gfx/frameBuffer.h"
#include "resources/layout.h"

// The board screen's tap rectangles, kPaletteRects and kPanelRects, are in resources/layout.h.

// 1 when (x, y) lies inside `r`, edges included.
[[nodiscard]] inline int pointInTapRect(int x, int y, const TapRect& r) {
    return pointInRect(x, y, r.x1, r.y1, r.x2, r.y2);
}

// Stylus pressed on the board screen: remembers the tile under it (tilePressed and the pressed
// fields) and the panel button it went down on. Changes nothing else.
void boardStylusDown(int x, int y);

// Stylus lifted on the board screen: places or clears the tile the press began on (which may
// complete the level), then, unless that completed the level, acts on the palette item, panel
// button or free area under (x, y); releases every panel button.
void boardStylusUp(int x, int y);

// Re-evaluates the four viewpoints through board tile (col, row) against the player's board.
// Returns 1 when every viewpoint of the board is lit, else 0. col and row must lie inside the
// current board.
[[nodiscard]] int checkLines(int col, int row);

// Moves play on to the level after currentLevel (which must be below 56): a new board, the
// clock and record timers running, the board screen, and the music paused at completion going
// on again. The level reached never goes down: replaying an earlier level keeps it.
void startNextLevel();

// The level clock (timer 101) and the record field's alternation (timer 103) together.
void startLevelTimers();
void stopLevelTimers();
