// boardView.cpp — the board screen, drawn completely from gameState on every frame.
#include "game/boardView.h"

#include <algorithm>
#include <cstdio>

#include "game/gameState.h"
#include "game/records.h"
#include "gfx/image.h"

namespace {

constexpr int kTileStride = imageWidth(TowerTiles);       // six 26 x 26 icons side by side
constexpr int kPaletteStride = imageWidth(TowerPalette);  // six 40 x 47 items, normal over darkened
constexpr int kPanelStride = imageWidth(PanelHighlight);  // the panel in its pressed look
constexpr int kHudLevelX = 20;
constexpr int kHudTimeX = 52;
constexpr int kHudRecordX = 135;
constexpr int kLongestShownSeconds = 99999 * 60 + 59;  // "99999:59" fills the 8 characters

// Where the digit of each side's viewpoint k stands, relative to the board's L, T, and size.
struct DigitPlace {
    int x;
    int y;
};
DigitPlace digitPlace(int side, int k, int left, int top, int width, int height) {
    switch (side) {
        case 0:
            return {left + kGridCell * k + 9, top - 20};  // top
        case 1:
            return {left + kGridCell * width + 8, top + kGridCell * k + 9};  // right
        case 2:
            return {left + kGridCell * k + 9, top + kGridCell * height + 7};  // bottom
        default:
            return {left - 18, top + kGridCell * k + 9};  // left
    }
}

void blitPanelStrip(int button) {
    const ImageSpan& s = kPanelStrips[button];
    blitRegion(gameImage(PanelHighlight), s.x, 0, kPanelStride, s.x, kPanelTop, kPanelHeight, s.width);
}

}  // namespace

void drawBoard(int requestedWidth, int requestedHeight, int originRow, int originCol) {
    GameState& g = gameState;
    // The state arrays hold at most 6 x 6 tiles and 24 viewpoints.
    const int w = std::clamp(requestedWidth, 0, kMaxBoardSize);
    const int h = std::clamp(requestedHeight, 0, kMaxBoardSize);
    const int left = gridLine(originCol);
    const int top = gridLine(originRow);
    const int right = left + kGridCell * w;
    const int bottom = top + kGridCell * h;

    penColor = kGridColor;
    drawRect(left, top, right, bottom);
    g.boardLeft = left;
    g.boardTop = top;
    g.boardRight = right;
    g.boardBottom = bottom;
    for (int k = 1; k < w; ++k) drawLine(left + kGridCell * k, top, left + kGridCell * k, bottom);
    for (int k = 1; k < h; ++k) drawLine(left, top + kGridCell * k, right, top + kGridCell * k);

    penColor = kFrameColor;
    drawRect(left - 1, top - 1, right + 1, bottom + 1);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int x = left + kGridCell * i;
            const int y = top + kGridCell * j;
            drawRect(x + 1, y + 1, x + 28, y + 28);
        }
    }

    const Image tiles = gameImage(TowerTiles);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int v = g.placed[i][j];
            if (v < 1 || v > g.towerKinds) continue;
            blitRegion(tiles, kTileIcon * (v - 1), 0, kTileStride, left + 2 + kGridCell * i,
                       top + 2 + kGridCell * j, kTileIcon, kTileIcon);
        }
    }

    // Side after side in storage order: top (w), right (h), bottom (w), left (h).
    const int sideLength[4] = {w, h, w, h};
    int entry = 0;
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < sideLength[side]; ++k, ++entry) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%1d", static_cast<int>(g.viewpoints[entry]));
            const DigitPlace p = digitPlace(side, k, left, top, w, h);
            drawText(digits, p.x, p.y, g.viewpointLit[entry] != 0 ? 1 : 0);
        }
    }
    penColor = kFrameColor;
}

void drawPalette() {
    const GameState& g = gameState;
    const int items = std::clamp(static_cast<int>(g.towerKinds), 0, kPaletteItems);
    for (int i = 0; i < items; ++i) {
        const int sy = (i == g.selectedItem) ? kPaletteItemHeight : 0;
        blitRegion(gameImage(TowerPalette), kPaletteItemWidth * i, sy, kPaletteStride, kPaletteItemWidth * i,
                   kPaletteTop, kPaletteItemHeight, kPaletteItemWidth);
    }
}

void drawHud() {
    const GameState& g = gameState;
    char text[32];
    std::snprintf(text, sizeof text, "%2i", static_cast<int>(g.currentLevel));
    drawText(text, kHudLevelX, kHudTop, 0);
    drawText(formatTime(g.elapsedSeconds).c_str(), kHudTimeX, kHudTop, 0);

    // Before any level is set there is no record to show.
    if (g.currentLevel < 1 || g.currentLevel > kLevelCount) return;
    const int index = g.currentLevel - 1;
    if (g.showRecordName == 1) {
        std::snprintf(text, sizeof text, "%8.8s", g.recordNames[index]);
        drawText(text, kHudRecordX, kHudTop, 0);
    } else {
        drawText(formatTime(recordSeconds(g.recordTimes[index])).c_str(), kHudRecordX, kHudTop, 0);
    }
}

std::string formatTime(double seconds) {
    // Minutes and seconds are taken in single precision and truncated, as the clock always has.
    const float t = static_cast<float>(std::min(seconds, static_cast<double>(kLongestShownSeconds)));
    const int minutes = static_cast<int>(t / 60.0f);
    const int rest = static_cast<int>(t - 60.0f * static_cast<float>(minutes));
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02i:%02i", minutes, rest);
    char field[40];
    std::snprintf(field, sizeof field, "%8s", clock);
    return field;
}

int tileAt(int x, int y, int& pixelX, int& pixelY, int& col, int& row) {
    const GameState& g = gameState;
    // Integer division truncates towards zero: a grid line's pixel belongs to the cell on its
    // left or above it.
    constexpr int kFirstInside = gridLine(1) + 1;  // the first pixel inside cell 1
    col = (x - kFirstInside) / kGridCell + 1;
    row = (y - kFirstInside) / kGridCell + 1;
    pixelX = gridLine(col) + 1;
    pixelY = gridLine(row) + 1;
    return (g.boardLeft < x && x < g.boardRight && g.boardTop < y && y < g.boardBottom) ? 1 : 0;
}

void drawBoardScreen() {
    const GameState& g = gameState;
    blitImage(gameImage(BoardBackground), 0, 0, kScreenHeight, kScreenWidth);
    drawBoard(g.boardWidth, g.boardHeight, g.originRow, g.originCol);
    drawPalette();
    drawHud();

    // At most one button shows pressed: the first set flag in panel order.
    for (int b = 0; b < kPanelButtonCount; ++b) {
        if (g.panelPressed[b] != 0) {
            blitPanelStrip(b);
            break;
        }
    }
    // Status marks, each on its own: nothing further to step to, or sound off.
    if (g.soundOn == 0) blitPanelStrip(kPanelSound);
    if (g.currentLevel == g.reachedLevel) blitPanelStrip(kPanelNext);
    if (g.currentLevel == 1) blitPanelStrip(kPanelPrev);

    if (g.tilePressed == 1) {
        penColor = kPressedTileColor;
        drawRect(g.pressedX - 1, g.pressedY - 1, g.pressedX + 28, g.pressedY + 28);
        drawRect(g.pressedX, g.pressedY, g.pressedX + 27, g.pressedY + 27);
    }
}
