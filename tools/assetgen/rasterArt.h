// rasterArt.h — the makers of the twelve pictures and the drawing pieces they share.
//
// Each maker returns its image as row-major RGB565 pixels of exactly its catalogue size. The
// layout constants below are the places the game draws from and taps on; the pictures are built
// around them so that every button, key and sprite lies where the screens expect it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/assetgen/raster.h"
#include "tools/assetgen/rasterFont.h"

namespace assetgen {

using Pixels = std::vector<uint16_t>;

// ---- shared layout ----

// The six game panel buttons: columns on rows 301..319 of the board background (103) and of the
// panel highlight (110), and the cells of the tutorial sheet's buttons drawn apart (122).
enum PanelButton { kHome, kPrev, kSolve, kReset, kSound, kNext, kPanelButtonCount };
struct Span {
    int x;
    int width;
};
inline constexpr Span kPanelSpans[kPanelButtonCount] = {{0, 65},   {81, 54},  {136, 17},
                                                        {154, 16}, {171, 12}, {184, 52}};
inline constexpr int kPanelTop = 300;  // the panel's top line; buttons from 301
inline constexpr Span kSheetButtonSpans[kPanelButtonCount] = {{0, 60},   {60, 55},  {115, 25},
                                                              {140, 24}, {164, 20}, {184, 55}};
inline constexpr int kSheetButtonTop = 33;  // rows 33..54 of the tutorial sheet

// Palette items (105): 40 x 47 cells; tile icons (106): 26 x 26.
inline constexpr int kPaletteCellWidth = 40;
inline constexpr int kPaletteCellHeight = 47;
inline constexpr int kTileIcon = 26;

// The record panel (111) is drawn at (35, 66); its keys and OK follow the screen's tap areas.
inline constexpr int kRecordPanelX = 35;
inline constexpr int kRecordPanelY = 66;
// Top-left of key k (0..26) in panel coordinates; faces are 16 x 18 (the pressed key's size).
constexpr int recordKeyX(int k) {
    return 44 + 17 * (k % 9) - kRecordPanelX;
}
constexpr int recordKeyY(int k) {
    return 161 + 20 * (k / 9) + ((k % 9) % 2 == 1 ? 3 : 0) - kRecordPanelY;
}
inline constexpr int kKeyWidth = 16;
inline constexpr int kKeyHeight = 18;
// The OK button's face, in panel coordinates: the pressed OK (33 x 25) drawn at (104, 222).
inline constexpr int kOkX = 104 - kRecordPanelX;
inline constexpr int kOkY = 222 - kRecordPanelY;
inline constexpr int kOkWidth = 33;
inline constexpr int kOkHeight = 25;
// Where the typed name is drawn (8 characters at most), in panel coordinates.
inline constexpr int kNameTextX = 88 - kRecordPanelX;
inline constexpr int kNameTextY = 131 - kRecordPanelY;

// The maker's web address written on the home background.
inline constexpr std::string_view kMakerAddress = "WWW.KORVEL.EXAMPLE";

// ---- shared colours ----

// The font's dark blue outline (0x0809), also the tutorial page colour.
inline constexpr Color kInk = Color{8, 0, 74};
inline constexpr Color kWhite = Color{255, 255, 255};
// The white text style of the font strip.
TextStyle whiteText();

// ---- shared pieces ----

// Paints `shape` with `fill`, ringed by an outline `width` pixels wide.
void paintOutlined(Canvas& canvas, const Mask& shape, const Paint& fill, Color outline,
                   float width);
// A rounded button face over [x0, x1) x [y0, y1): a vertical gradient, a dark rim and a light
// top edge.
void drawButtonFace(Canvas& canvas, float x0, float y0, float x1, float y1, float radius,
                    Color top, Color bottom, Color rim, Color highlight);

// A game panel button (its face and label) filling [x, x + width) x [y, y + height).
enum class ButtonLook { Normal, Pressed };
void drawPanelButton(Canvas& canvas, PanelButton button, int x, int y, int width, int height,
                     ButtonLook look);

// An isometric building: its footprint a diamond centred at (cx, baseY - halfWidth / 2) with
// the given half width, `height` pixels tall, `floors` rows of windows on both walls.
struct TowerPaint {
    Color top;
    Color left;
    Color right;
    Color window;
    Color edge;
};
TowerPaint towerPaint(int height);  // the palette colours of towers of height 1..5
void drawIsoTower(Canvas& canvas, float cx, float baseY, float halfWidth, float height,
                  int floors, const TowerPaint& paint);
// An isometric park: a green lawn block with trees; brightness below 1 darkens it.
void drawIsoPark(Canvas& canvas, float cx, float baseY, float halfWidth, float brightness);

// ---- the makers ----

Pixels makeFontStrip();        // 104
Pixels makeBoardBackground();  // 103
Pixels makeTowerPalette();     // 105
Pixels makeTowerTiles();       // 106
Pixels makePanelHighlight();   // 110
Pixels makeHomeBackground();   // 107
Pixels makeTitleArt();         // 108
Pixels makeMenuButtons();      // 109
Pixels makeRecordPanel();      // 111
Pixels makeKeyHighlight();     // 112
Pixels makeOkHighlight();      // 113
Pixels makeTutorialSheet();    // 122

}  // namespace assetgen
