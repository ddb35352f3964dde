// boardPlay.h — the board screen's stylus handling, the game panel and level completion.
//
// Everything here runs on the window's thread and works on gameState. Stylus points are screen
// pixels (x 0..239, y 0..319); board columns and rows are counted from 0 within the board.
#pragma once

#include "gfx/frameBuffer.h"
#include "resources/layout.h"

// Tap rectangles of the board screen (TapRect: resources/layout.h).

// Palette items 0..5 (heights 1..4, park, height 5), in palette order: {0, 222, 40, 269},
// {41, 222, 80, 269}, ... {201, 222, 240, 269}. An item's area reaches one row below its picture,
// and each after the first starts one column into it: neighbours never share a column.
[[nodiscard]] constexpr TapRect paletteTapRect(int item) {
    const int x = kPaletteItemWidth * item;
    return {item == 0 ? 0 : x + 1, kPaletteTop, x + kPaletteItemWidth, kPaletteTop + kPaletteItemHeight};
}
inline constexpr TapRect kPaletteRects[6] = {
    paletteTapRect(0), paletteTapRect(1), paletteTapRect(2),
    paletteTapRect(3), paletteTapRect(4), paletteTapRect(5),
};
// The game panel, indexed by PanelButton (HOME, PREV, SOLVE, RESET, SOUND, NEXT): each
// button's strip of the panel picture plus the column to its right, down to row 320.
[[nodiscard]] constexpr TapRect panelTapRect(int button) {
    const ImageSpan& s = kPanelStrips[button];
    return {s.x, kPanelTop, s.x + s.width, kPanelTop + kPanelHeight};
}
inline constexpr TapRect kPanelRects[6] = {
    panelTapRect(0), panelTapRect(1), panelTapRect(2), panelTapRect(3), panelTapRect(4), panelTapRect(5),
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
