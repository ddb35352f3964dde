// boardView.h — drawing of the board screen (board, palette, HUD, panel marks) and tile hit tests.
//
// Everything is drawn into the back buffer from gameState; nothing is presented here.
#pragma once

#include <string>

#include "gfx/frameBuffer.h"
#include "resources/layout.h"

inline constexpr uint16_t kGridColor = 0x0000;         // board grid lines
inline constexpr uint16_t kFrameColor = 0xB5B6;        // outer frame and tile frames (grey)
inline constexpr uint16_t kPressedTileColor = 0x07E0;  // frame around a pressed tile (green)
inline constexpr int kHudTop = 284;                    // text line of level, time and record
// The palette, the tile icons and the panel strips lie where resources/layout.h says.

// One frame of the board screen: background, board, palette, HUD, the pressed panel button,
// the status marks (SOUND off, NEXT at the level reached, PREV at level 1) and the green frame
// of a pressed tile.
void drawBoardScreen();

// Draws the board of width x height tiles with its top-left tile on grid cell
// (originCol, originRow), from placed, viewpoints and viewpointLit, and stores its outer grid
// lines in boardLeft, boardTop, boardRight, boardBottom. Leaves penColor grey (kFrameColor).
// Note the order: row before column.
void drawBoard(int width, int height, int originRow, int originCol);

// The first towerKinds palette items at y 222; the selected one in its darkened look.
void drawPalette();

// Level, elapsed time and the record field (holder or time, by showRecordName) on y 284.
void drawHud();

// Seconds as "MM:SS" right-aligned in 8 characters ("   01:01", "  100:00"). Minutes take as
// many digits as they need up to "99999:59"; longer times show as "99999:59".
[[nodiscard]] std::string formatTime(double seconds);

// Maps a screen point to the background grid cell under it: col/row from 1, pixelX/pixelY the
// cell's inner top-left pixel. Returns 1 when the point lies strictly inside the current board
// bounds (boardLeft < x < boardRight, boardTop < y < boardBottom), else 0. The four outputs
// are written in both cases.
[[nodiscard]] int tileAt(int x, int y, int& pixelX, int& pixelY, int& col, int& row);
