// imageBoard.cpp — the board screen's pictures: the background with its grid, HUD captions and
// game panel (103), the tower palette (105), the tower tiles seen from above (106) and the
// pressed panel (110).
//
// The board view draws black grid lines on the background at 3 + 29k, so the background's own
// grid sits on exactly those lines and stays faint: it shows the cells a board can occupy
// without competing with the board itself.
#include <algorithm>
#include <cmath>
#include <string>

#include "lang/text.h"
#include "tools/assetgen/pictureWords.h"
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

constexpr int kW = imageWidth(BoardBackground);
constexpr int kH = imageHeight(BoardBackground);
constexpr int kGridFirst = 3;
constexpr int kGridStep = 29;
constexpr int kGridLast = kGridFirst + 8 * kGridStep;  // 235
constexpr int kHudTop = 270;

const Color kSkyTop = hexColor(0x0A1A4C);
const Color kSkyBottom = hexColor(0x10306E);

// The panel bar's top line, one row above the buttons.
constexpr int kPanelBarTop = kPanelTop - 1;

// The panel bar behind the six buttons, rows kPanelBarTop..319 of a picture whose row 0 is
// screen row `originY`.
void drawPanelBar(Canvas& c, int originY) {
    const int top = kPanelBarTop - originY;
    c.rect(0, top, kW - 1, kH - 1 - originY,
           verticalPaint(static_cast<float>(top), hexColor(0x14235A), static_cast<float>(kH - originY),
                         hexColor(0x060B22)));
    c.rect(0, top, kW - 1, top, hexColor(0x4C6FD0));
}

void drawPanelButtons(Canvas& c, int originY, ButtonLook look) {
    for (int b = 0; b < kPanelButtonCount; ++b) {
        drawPanelButton(c, static_cast<PanelButton>(b), kPanelStrips[b].x, kPanelTop - originY,
                        kPanelStrips[b].width, kH - kPanelTop, look);
    }
}

// One HUD caption centred over the values at x, with a small screen behind the value. The
// caption, and the gap it breaks in the dotted line, stay inside the caption's columns, which are
// centred over the value's screen as well.
struct HudField {
    const char* caption;
    int boxX0;
    int boxX1;
    ImageSpan captionColumns;
};
constexpr HudField kHudFields[] = {
    // TRANSLATORS: board screen caption over the level number, small letters: at most 7.
    {TR("LEVEL"), 16, 42, {4, 51}},
    // TRANSLATORS: board screen caption over the time taken on the level, small letters: at most 11.
    {TR("TIME"), 67, 122, {56, 78}},
    // TRANSLATORS: board screen caption over the level's best time, small letters: at most 10.
    {TR("RECORD"), 131, 206, {135, 68}},
};

void drawHud(Canvas& c) {
    c.rect(0, kHudTop, kW - 1, kPanelBarTop - 1,
           verticalPaint(kHudTop, hexColor(0x0A1840), kPanelBarTop, hexColor(0x07112F)));
    c.rect(0, kHudTop, kW - 1, kHudTop, hexColor(0x1E3A84));
    // The dotted line through the captions, broken around each caption.
    const int lineY = 275;
    std::vector<std::pair<int, int>> gaps;
    for (const HudField& f : kHudFields) {
        const WordBox box{
            "board screen caption", {f.captionColumns.x, 271, f.captionColumns.width, 9}, Lettering::Small};
        const std::string caption = paintedWord(f.caption, box, [](std::string_view text) {
            return static_cast<float>(smallTextWidth(sameWidth(text)) + 8);
        });
        const int w = smallTextWidth(sameWidth(caption));
        const int x = (f.boxX0 + f.boxX1 + 1 - w) / 2;
        gaps.emplace_back(x - 4, x + w + 3);
        drawSmallText(c, x, 272, caption, hexColor(0x8FD8FF), hexColor(0x02081E), 1.0f);
    }
    for (int x = 4; x <= 235; x += 2) {
        bool inGap = false;
        for (const auto& g : gaps) inGap = inGap || (x >= g.first && x <= g.second);
        if (!inGap) c.blend(x, lineY, hexColor(0x3C64C8));
    }
    // Value screens: the values are drawn at y 284, 13 rows high.
    for (const HudField& f : kHudFields) {
        Mask box(kW, kH);
        addRoundRect(box, static_cast<float>(f.boxX0), 282, static_cast<float>(f.boxX1 + 1), 299, 3);
        c.fill(box, hexColor(0x1E3A84));
        Mask inner(kW, kH);
        addRoundRect(inner, static_cast<float>(f.boxX0 + 1), 283, static_cast<float>(f.boxX1), 298, 2);
        c.fill(inner, verticalPaint(283, hexColor(0x020824), 298, hexColor(0x0A1A4A)));
    }
}

void drawBackgroundGrid(Canvas& c) {
    c.rect(0, 0, kW - 1, kHudTop - 1, [](float x, float y) {
        // A soft light from the top centre over the vertical gradient.
        const float dx = (x - 120) / 160, dy = (y - 40) / 260;
        const float glow = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
        return mix(mix(kSkyTop, kSkyBottom, y / kHudTop), hexColor(0x1E4A9A), glow * 0.35f);
    });
    const Color line = hexColor(0x5A86E0);
    for (int k = 0; k <= 8; ++k) {
        const int p = kGridFirst + k * kGridStep;
        for (int t = kGridFirst; t <= kGridLast; ++t) {
            c.blend(p, t, line, 0.22f);
            if (t != p) c.blend(t, p, line, 0.22f);
        }
    }
    // Brighter crossings.
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) {
            c.blend(kGridFirst + i * kGridStep, kGridFirst + j * kGridStep, hexColor(0x9CC0FF), 0.35f);
        }
    }
}

// A palette item: its card, label and tower. The selected look is darker, as the game expects,
// but pressed in rather than switched off: a bright gold frame, a faint glow around it, and a
// sunken face with its shadow along the top and left inner edges and a lit bottom and right.
// The cell's top rows stay transparent (kPaletteClearRows), so the card begins below them.
void drawPaletteItem(Canvas& c, int item, int x, int cellY, bool selected) {
    const int y = cellY + kPaletteClearRows;
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const float cw = kPaletteItemWidth, ch = kPaletteItemHeight - kPaletteClearRows;
    const int x1 = x + kPaletteItemWidth - 1, y1 = cellY + kPaletteItemHeight - 1;
    c.rect(x, y, x1, y1, hexColor(0x06102E));
    Mask card(c.width(), c.height());
    addRoundRect(card, x0 + 1, y0 + 1, x0 + cw - 1, y0 + ch - 1, 4);
    Mask inner(c.width(), c.height());
    if (selected) {
        Mask glow(c.width(), c.height());
        addRoundRect(glow, x0, y0, x0 + cw, y0 + ch, 5);
        c.fill(glow, hexColor(0xFFC040), 0.45f);
        c.fill(card, verticalPaint(y0, hexColor(0xFFF6B0), y0 + ch, hexColor(0xF0A828)));
        addRoundRect(inner, x0 + 3, y0 + 3, x0 + cw - 3, y0 + ch - 3, 2.5f);
        c.fill(inner, verticalPaint(y0, hexColor(0x040A20), y0 + ch, hexColor(0x0B1A44)));
        // The sunken face: shadow under the frame's top and left, light above its bottom and right.
        c.rect(x + 4, y + 3, x1 - 4, y + 3, hexColor(0x000000), 0.7f);
        c.rect(x + 4, y + 4, x1 - 4, y + 4, hexColor(0x000000), 0.35f);
        c.rect(x + 3, y + 4, x + 3, y1 - 4, hexColor(0x000000), 0.6f);
        c.rect(x + 4, y1 - 3, x1 - 4, y1 - 3, hexColor(0x4A64C0), 0.55f);
        c.rect(x1 - 3, y + 5, x1 - 3, y1 - 4, hexColor(0x4A64C0), 0.45f);
    } else {
        addRoundRect(inner, x0 + 2, y0 + 2, x0 + cw - 2, y0 + ch - 2, 3);
        c.fill(card, hexColor(0x2E55B8));
        c.fill(inner, verticalPaint(y0, hexColor(0x18387E), y0 + ch, hexColor(0x0C1E52)));
    }
    const bool park = item == 4;
    const int height = item < 4 ? item + 1 : 5;
    const float cx = x0 + 23.5f, base = static_cast<float>(cellY) + 43.5f;
    if (park) {
        drawIsoPark(c, cx - 1, base - 3, 14, selected ? 0.6f : 1.0f);
    } else {
        TowerPaint p = towerPaint(height);
        if (selected) {
            p.top = scaled(p.top, 0.62f);
            p.left = scaled(p.left, 0.6f);
            p.right = scaled(p.right, 0.6f);
            p.window = scaled(p.window, 0.75f);
        }
        drawIsoTower(c, cx, base, 12, 3.5f + 4.25f * static_cast<float>(height), height, p);
    }
    const std::string label = park ? "P" : std::to_string(height);
    TextStyle style = whiteText();
    if (selected) style = TextStyle{hexColor(0xFFE066), hexColor(0xF0C040), kInk, true};
    drawPixelText(c, x + 1, y + 1, label, style);
}

// A tower seen from above: stepped roof rings, one per storey, brighter towards the top, and
// the height in small digits on the top step.
void drawTopView(Canvas& c, int item, int x) {
    const bool park = item == 4;
    const int height = item < 4 ? item + 1 : 5;
    const float x0 = static_cast<float>(x);
    const int w = c.width(), h = c.height();
    if (park) {
        c.rect(x, 0, x + kTileIcon - 1, kTileIcon - 1,
               verticalPaint(0, hexColor(0x58C24E), kTileIcon, hexColor(0x2F8E36)));
        Mask rim(w, h), lawn(w, h);
        addRoundRect(rim, x0, 0, x0 + kTileIcon, kTileIcon, 2);
        addRoundRect(lawn, x0 + 1, 1, x0 + kTileIcon - 1, kTileIcon - 1, 2);
        rim.removeMask(lawn);
        c.fill(rim, hexColor(0x1C5A22));
        // Tree crowns in the corners, a path, and the sign.
        Mask path(w, h);
        addCapsule(path, {x0 + 2, 22}, {x0 + 24, 4}, 1.1f);
        c.fill(path, hexColor(0xE6D49C));
        const float trees[4][3] = {{5.5f, 6, 3.6f}, {20.5f, 20.5f, 3.6f}, {5, 20, 3}, {20.5f, 5.5f, 2.6f}};
        for (const auto& t : trees) {
            Mask crown(w, h);
            addEllipse(crown, x0 + t[0], t[1], t[2], t[2]);
            c.fill(crown.dilated(0.7f), hexColor(0x114018));
            c.fill(crown, verticalPaint(t[1] - t[2], hexColor(0x92EC6E), t[1] + t[2], hexColor(0x2E8A34)));
        }
        Mask sign(w, h);
        addEllipse(sign, x0 + 13, 13, 6.5f, 6.5f);
        c.fill(sign.dilated(0.8f), hexColor(0x0B2A10));
        c.fill(sign, hexColor(0xFFFFFF));
        Mask inner(w, h);
        addEllipse(inner, x0 + 13, 13, 5.3f, 5.3f);
        c.fill(inner, hexColor(0x2E7BDA));
        drawSmallText(c, x + 11, 10, "P", kWhite);
        return;
    }
    const TowerPaint p = towerPaint(height);
    c.rect(x, 0, x + kTileIcon - 1, kTileIcon - 1, p.edge);
    for (int k = 0; k < height; ++k) {
        // Step k: a square inset 1 + 2k, lit on its upper-left edges and shaded on the others,
        // so the roof reads as a stepped pyramid rising towards the viewer.
        const int i0 = x + 1 + 2 * k, i1 = x + kTileIcon - 2 - 2 * k;
        const int j0 = 1 + 2 * k, j1 = kTileIcon - 2 - 2 * k;
        const float t = static_cast<float>(k + 1) / 5.0f;
        const Color face = mix(p.right, p.top, t);
        c.rect(i0, j0, i1, j1, face);
        c.rect(i0, j0, i1 - 1, j0, mix(face, kWhite, 0.45f));
        c.rect(i0, j0, i0, j1 - 1, mix(face, kWhite, 0.3f));
        c.rect(i0 + 1, j1, i1, j1, scaled(face, 0.55f));
        c.rect(i1, j0 + 1, i1, j1, scaled(face, 0.7f));
    }
    // The height in the middle, dark on the light roof.
    const std::string digit = std::to_string(height);
    Mask plate(w, h);
    addRoundRect(plate, x0 + 9, 8, x0 + 17, 18, 2);
    c.fill(plate, hexColor(0x0A1030), 0.85f);
    drawSmallText(c, x + 11, 10, digit, kWhite);
}

}  // namespace

Pixels makeBoardBackground() {
    Canvas c(kW, kH);
    drawBackgroundGrid(c);
    drawHud(c);
    drawPanelBar(c, 0);
    drawPanelButtons(c, 0, ButtonLook::Normal);
    return c.toRgb565({.dither = true, .opaque = true});
}

Pixels makePanelHighlight() {
    // The whole panel in its pressed look; the board copies one button's columns at a time.
    Canvas c(imageWidth(PanelHighlight), imageHeight(PanelHighlight));
    drawPanelBar(c, kPanelTop);
    drawPanelButtons(c, kPanelTop, ButtonLook::Pressed);
    return c.toRgb565({.dither = false, .opaque = true});
}

// The palette and the tiles are the layout's items side by side.
static_assert(imageWidth(TowerPalette) == 6 * kPaletteItemWidth &&
              imageHeight(TowerPalette) == 2 * kPaletteItemHeight);
static_assert(imageWidth(TowerTiles) == 6 * kTileIcon && imageHeight(TowerTiles) == kTileIcon);
static_assert(imageHeight(PanelHighlight) == kPanelHeight);

Pixels makeTowerPalette() {
    Canvas c(imageWidth(TowerPalette), imageHeight(TowerPalette));
    for (int sel = 0; sel < 2; ++sel) {
        for (int i = 0; i < 6; ++i)
            drawPaletteItem(c, i, i * kPaletteItemWidth, sel * kPaletteItemHeight, sel == 1);
    }
    // Opaque except the clear rows above each card, which nothing paints.
    return c.toRgb565({.dither = false, .opaque = false});
}

Pixels makeTowerTiles() {
    Canvas c(imageWidth(TowerTiles), imageHeight(TowerTiles));
    for (int i = 0; i < 6; ++i) drawTopView(c, i, i * kTileIcon);
    return c.toRgb565({.dither = false, .opaque = true});
}

}  // namespace assetgen
