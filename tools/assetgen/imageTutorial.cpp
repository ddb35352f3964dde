// imageTutorial.cpp — the tutorial sheet (122): the header band, the six panel buttons drawn
// apart, the stylus, the tap burst, three isometric towers and the new-record delete key's sign.
//
// Every sprite is cut from the sheet by its own rectangle and drawn over the page or the board,
// so each keeps a transparent margin: the buttons are listed 15 rows apart on the page although
// their cells are 22 rows high, and the towers stand on the cells of a sketched 2 x 2 board.
#include <cmath>

#include "lang/text.h"
#include "tools/assetgen/pictureWords.h"
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

constexpr int kW = imageWidth(TutorialSheet);
constexpr int kH = imageHeight(TutorialSheet);

void drawHeader(Canvas& c) {
    // A band across the page with the word TUTORIAL, rows 0..32 (drawn at y 2).
    Mask band(kW, kH), face(kW, kH);
    addRoundRect(band, 2, 1, kW - 2, 31, 7);
    addRoundRect(face, 4, 3, kW - 4, 29, 5);
    c.fill(band, verticalPaint(1, hexColor(0x8AB8FF), 31, hexColor(0x2A4AB0)));
    c.fill(face, verticalPaint(3, hexColor(0x2E62D8), 29, hexColor(0x122E86)));
    Mask gloss(kW, kH);
    addRoundRect(gloss, 7, 4.5f, kW - 7, 13, 4);
    c.fill(gloss, kWhite, 0.13f);

    // The word and a tower 22 pixels to each side of it (each 8 pixels wide on either side of its
    // middle), all inside the band's face; a longer word is drawn smaller, on the same middle row.
    const float fullScale = 2.0f, spacing = 1.0f;
    const auto inkWidth = [&](std::string_view text, float s) {
        return smoothTextWidth(sameWidth(text), s, spacing) + 2 * (22 + 8 + 1);
    };
    const WordBox box{"tutorial's header", {4, 3, kW - 8, 27}};
    const auto scaleFor = [&](std::string_view text) {
        return fittingScale(fullScale, 1.25f,
                            [&](float s) { return inkWidth(text, s) <= static_cast<float>(box.area.width); });
    };
    // TRANSLATORS: the header of the help pages, between two small towers: 10 characters at full
    // size; up to 17 are drawn smaller.
    const std::string word = paintedWord(
        TR("TUTORIAL"), box, [&](std::string_view text) { return inkWidth(text, scaleFor(text)); });
    const float scale = scaleFor(word);
    const float w = smoothTextWidth(sameWidth(word), scale, spacing);
    const float x = std::round((kW - w) / 2), y = 7 + kGlyphHeight * (fullScale - scale) / 2;
    Mask letters(kW, kH);
    addSmoothText(letters, x, y, word, scale, spacing);
    const Mask rim = letters.dilated(1.4f);
    c.fill(rim.shifted(1, 1.5f), hexColor(0x02040E), 0.8f);
    c.fill(rim, hexColor(0x0A0C34));
    c.fill(letters, verticalPaint(y, hexColor(0xFFF6C8), y + kGlyphHeight * scale, hexColor(0xFF9A2A)));

    // A small tower on each side of the word.
    for (int side = 0; side < 2; ++side) {
        const float cx = side == 0 ? x - 22 : x + w + 22;
        drawIsoTower(c, cx, 27, 8, 9, 2, towerPaint(side == 0 ? 1 : 5));
    }
}

void drawSheetButtons(Canvas& c) {
    // Each button fills its cell's width less one column, on rows 2..16 of the 22-row cell.
    for (int b = 0; b < kPanelButtonCount; ++b) {
        const ImageBox& s = kSheetButtons[b];
        drawPanelButton(c, static_cast<PanelButton>(b), s.x, s.y + 2, s.width - 1, 15, ButtonLook::Normal);
    }
}

// The stylus: its tip on pixel (1, 1) of its 20 x 32 cell, the pen leaning down to the right:
// a metal point, a dark grip, a silver barrel and a red cap.
void drawStylus(Canvas& c, int x0, int y0) {
    const float x = static_cast<float>(x0), y = static_cast<float>(y0);
    const auto along = [&](float t) {  // t = 0 at the tip, 1 at the far end
        return Point{x + 1.5f + 13.0f * t, y + 1.5f + 27.0f * t};
    };
    const Point neck = along(0.28f), gripEnd = along(0.48f), capStart = along(0.86f), end = along(1.0f);
    Mask point(kW, kH), grip(kW, kH), barrel(kW, kH), cap(kW, kH);
    addPolygon(point, {along(0), {neck.x - 2.9f, neck.y + 1.3f}, {neck.x + 2.9f, neck.y - 1.3f}});
    addCapsule(grip, neck, gripEnd, 2.9f);
    addCapsule(barrel, gripEnd, capStart, 2.9f);
    addCapsule(cap, capStart, end, 2.9f);
    Mask all = point;
    all.addMask(grip);
    all.addMask(barrel);
    all.addMask(cap);
    c.fill(all.dilated(1.0f), hexColor(0x05061A));
    c.fill(point, horizontalPaint(x, hexColor(0xFFFFFF), x + 8, hexColor(0x9AA4C8)));
    c.fill(barrel, horizontalPaint(x + 4, hexColor(0xF0F4FF), x + 19, hexColor(0x6A74A0)));
    c.fill(grip, horizontalPaint(x + 3, hexColor(0x5A6488), x + 12, hexColor(0x1E2238)));
    c.fill(cap, horizontalPaint(x + 10, hexColor(0xFF8A6A), x + 19, hexColor(0xB02A3A)));
    c.blend(x0 + 1, y0 + 1, kWhite);
}

// The tap burst: a bright ring and eight rays, long and short in turn, around the centre of its
// 30 x 30 cell.
void drawBurst(Canvas& c, int x0, int y0) {
    const float cx = static_cast<float>(x0) + 15, cy = static_cast<float>(y0) + 15;
    Mask ring(kW, kH), rays(kW, kH), dot(kW, kH);
    addArc(ring, cx, cy, 4.6f, 6.4f, 0, 6.2831f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.7853982f - 1.5707963f;
        const float r1 = i % 2 == 0 ? 13.2f : 11.0f;
        addCapsule(rays, {cx + 8.6f * std::cos(a), cy + 8.6f * std::sin(a)},
                   {cx + r1 * std::cos(a), cy + r1 * std::sin(a)}, 1.1f);
    }
    addEllipse(dot, cx, cy, 2.0f, 2.0f);
    Mask all = ring;
    all.addMask(rays);
    all.addMask(dot);
    c.fill(all.dilated(0.9f), hexColor(0x3A1A00));
    c.fill(rays, hexColor(0xFFD84A));
    c.fill(ring, hexColor(0xFFF6C0));
    c.fill(dot, kWhite);
}

// The delete key's sign, a backspace: a plate pointing left with a cross cut into it, 9 x 9 on
// the rows the letters take in their cells and centred like them.
constexpr const char* kBackspaceSign[] = {
    "....#####", "...######", "..#.###.#", ".###.#.##", "#####.###",
    ".###.#.##", "..#.###.#", "...######", "....#####",
};

}  // namespace

Pixels makeTutorialSheet() {
    Canvas c(kW, kH);
    drawHeader(c);
    drawSheetButtons(c);
    drawStylus(c, kSheetStylus.x, kSheetStylus.y);
    drawBurst(c, kSheetTapBurst.x, kSheetTapBurst.y);
    // The three towers of the 3D sketch, heights 3, 2 and 1 as on the demonstration board, each
    // standing on the middle of its cell's bottom edge (1.5 rows above it).
    const auto standOn = [](const ImageBox& b, float halfWidth) {
        return Point{static_cast<float>(b.x) + halfWidth, static_cast<float>(b.y + b.height) - 1.5f};
    };
    const Point tall = standOn(kSheetTallTower, 19.5f);
    const Point middle = standOn(kSheetMiddleTower, 19.0f);
    const Point low = standOn(kSheetLowTower, 19.0f);
    drawIsoTower(c, tall.x, tall.y, 17, 15, 3, towerPaint(3));
    drawIsoTower(c, middle.x, middle.y, 16, 10, 2, towerPaint(2));
    drawIsoTower(c, low.x, low.y, 16, 5.5f, 1, towerPaint(1));
    drawPixelShape(c, kSheetDeleteLabel.x + 1, kSheetDeleteLabel.y + 2, kBackspaceSign, whiteText());
    return c.toRgb565({});
}

}  // namespace assetgen
