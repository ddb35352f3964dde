// rasterArt.h — the makers of the catalogue's pictures and the drawing pieces they share.
//
// Each maker returns its image as row-major RGB565 pixels of exactly its catalogue size. The
// places the game draws from and taps on are in resources/layout.h; the pictures are built
// around them so that every button, key and sprite lies where the screens expect it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "resources/catalogue.h"
#include "resources/layout.h"
#include "tools/assetgen/raster.h"
#include "tools/assetgen/rasterFont.h"

namespace assetgen {

using Pixels = std::vector<uint16_t>;

// ---- shared layout ----

// The six game panel buttons, in the order of kPanelStrips and kSheetButtons.
enum PanelButton { kHome, kPrev, kSolve, kReset, kSound, kNext, kPanelButtonCount };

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
void paintOutlined(Canvas& canvas, const Mask& shape, const Paint& fill, Color outline, float width);
// A rounded button face over [x0, x1) x [y0, y1): a vertical gradient, a dark rim and a light
// top edge.
void drawButtonFace(Canvas& canvas, float x0, float y0, float x1, float y1, float radius, Color top,
                    Color bottom, Color rim, Color highlight);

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
void drawIsoTower(Canvas& canvas, float cx, float baseY, float halfWidth, float height, int floors,
                  const TowerPaint& paint);
// An isometric park: a green lawn block with trees; brightness below 1 darkens it.
void drawIsoPark(Canvas& canvas, float cx, float baseY, float halfWidth, float brightness);

// ---- the makers ----

// makeId draws picture Id of resources/catalogue.h (makeBoardBackground draws BoardBackground).
#define SKY_IMAGE_MAKER(id, number, name, width, height) Pixels make##id();
SKY_IMAGES(SKY_IMAGE_MAKER)
#undef SKY_IMAGE_MAKER

}  // namespace assetgen
