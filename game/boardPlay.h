// boardPlay.h — the board screen's stylus handling, the game panel and level completion.
//
// Everything here runs on the window's thread and works on gameState. Stylus points are screen
// pixels (x 0..239, y 0..319); board columns and rows are counted from 0 within the board.
#pragma once

#include "gfx/frameBuffer.h"

// Tap rectangles of the board screen, two inclusive corners each.
struct TapRect {
    int x1;
    int y1;
    int x2;
    int y2;
};

// Palette items 0..5 (heights 1..4, park, height 5), in palette order.
inline constexpr TapRect kPaletteRects[6] = {
    {0, 222, 40, 269},    {41, 222, 80, 269},   {81, 222, 120, 269},
    {121, 222, 160, 269}, {161, 222, 200, 269}, {201, 222, 240, 269},
};
// The game panel, indexed by PanelButton (HOME, PREV, SOLVE, RESET, SOUND, NEXT).
inline constexpr TapRect kPanelRects[6] = {
    {0, 301, 65, 320},    {81, 301, 135, 320},  {136, 301, 153, 320},
    {154, 301, 170, 320}, {171, 301, 183, 320}, {184, 301, 236, 320},
};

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
