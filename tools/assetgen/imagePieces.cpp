// imagePieces.cpp — drawing pieces several pictures share: outlined shapes, button faces, the
// game panel's buttons with their icons, and the isometric towers and park.
//
// The panel buttons appear three times (the board background, the pressed panel and the
// tutorial sheet) and the towers twice (palette and tutorial); drawing them from one place keeps
// the copies identical in style at their different sizes.
#include <algorithm>
#include <cmath>

#include "lang/text.h"
#include "tools/assetgen/pictureWords.h"
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

struct FaceColors {
    Color top, bottom, rim, highlight, label, labelOutline;
};

FaceColors faceColors(ButtonLook look) {
    if (look == ButtonLook::Pressed) {
        return {hexColor(0x0B1B48), hexColor(0x16306E), hexColor(0x040A22),
                hexColor(0x0B1B48), hexColor(0x8CA3D0), hexColor(0x040A22)};
    }
    return {hexColor(0x4F8EF0), hexColor(0x1C48A8), hexColor(0x06143E), hexColor(0xA8CCFF), kWhite,
            hexColor(0x06143E)};
}

// The panel icons as pixel bitmaps ('#' set, 'r' set in the accent colour): at these sizes
// hand-placed pixels read better than smooth shapes. Outlined like the letters.
struct Bitmap {
    int width;
    int height;
    const char* const* rows;
};

constexpr const char* kHouseRows[] = {"....#....", "...###...", "..#####..", ".#######.",
                                      "#########", ".###.###.", ".###.###.", ".###.###."};
constexpr const char* kLeftRows[] = {"...#", "..##", ".###", "####", ".###", "..##", "...#"};
constexpr const char* kRightRows[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};
constexpr const char* kTickRows[] = {"..........#", ".........##", "........##.",
                                     ".......##..", "#.....##...", "##...##....",
                                     ".##.##.....", "..###......", "...#......."};
constexpr const char* kResetRows[] = {"..####....", ".#....#...", "#....#####", "#.....###.", "#......#..",
                                      "#.........", "#........#", ".#......#.", "..######.."};
constexpr const char* kSpeakerRows[] = {"...#....", "..##..#.", "####...#", "####.#.#",
                                        "####.#.#", "####...#", "..##..#.", "...#...."};
constexpr const char* kMutedRows[] = {"...#....", "..##....", "####r.r.", "####.r..",
                                      "####r.r.", "####....", "..##....", "...#...."};

constexpr Bitmap kHouseIcon{9, 8, kHouseRows};
constexpr Bitmap kLeftIcon{4, 7, kLeftRows};
constexpr Bitmap kRightIcon{4, 7, kRightRows};
constexpr Bitmap kTickIcon{11, 9, kTickRows};
constexpr Bitmap kResetIcon{10, 9, kResetRows};
constexpr Bitmap kSpeakerIcon{8, 8, kSpeakerRows};
constexpr Bitmap kMutedIcon{8, 8, kMutedRows};

bool bitmapSet(const Bitmap& b, int x, int y) {
    return x >= 0 && y >= 0 && x < b.width && y < b.height && b.rows[y][x] != '.';
}

// Draws the bitmap with its top-left at (x, y): a one-pixel outline (diagonals included) and
// the set pixels in `fill` ('r' pixels in `accent`).
void drawBitmap(Canvas& c, const Bitmap& b, int x, int y, Color fill, Color outline, Color accent) {
    for (int j = -1; j <= b.height; ++j) {
        for (int i = -1; i <= b.width; ++i) {
            if (bitmapSet(b, i, j)) {
                c.blend(x + i, y + j, b.rows[j][i] == 'r' ? accent : fill);
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) near = near || bitmapSet(b, i + dx, j + dy);
            }
            if (near) c.blend(x + i, y + j, outline);
        }
    }
}

}  // namespace

void paintOutlined(Canvas& canvas, const Mask& shape, const Paint& fill, Color outline, float width) {
    if (width > 0) canvas.fill(shape.dilated(width), outline);
    canvas.fill(shape, fill);
}

void drawButtonFace(Canvas& canvas, float x0, float y0, float x1, float y1, float radius, Color top,
                    Color bottom, Color rim, Color highlight) {
    Mask outer(canvas.width(), canvas.height());
    addRoundRect(outer, x0, y0, x1, y1, radius);
    canvas.fill(outer, rim);
    Mask face(canvas.width(), canvas.height());
    addRoundRect(face, x0 + 1, y0 + 1, x1 - 1, y1 - 1, std::max(0.0f, radius - 1));
    canvas.fill(face, verticalPaint(y0 + 1, top, y1 - 1, bottom));
    // A one-pixel light line just inside the top edge.
    Mask shine(canvas.width(), canvas.height());
    addRoundRect(shine, x0 + 1, y0 + 1, x1 - 1, y0 + 2, std::max(0.0f, radius - 2));
    canvas.fill(shine, highlight, 0.85f);
}

void drawPanelButton(Canvas& canvas, PanelButton button, int x, int y, int width, int height,
                     ButtonLook look) {
    const FaceColors fc = faceColors(look);
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const float x1 = x0 + static_cast<float>(width), y1 = y0 + static_cast<float>(height);
    drawButtonFace(canvas, x0, y0, x1, y1, 3.0f, fc.top, fc.bottom, fc.rim, fc.highlight);
    if (look == ButtonLook::Pressed) {
        // A shadow under the top rim: the face sits lower.
        Mask inset(canvas.width(), canvas.height());
        addRoundRect(inset, x0 + 1, y0 + 1, x1 - 1, y0 + 3, 2.0f);
        canvas.fill(inset, fc.rim, 0.6f);
    }
    const int push = look == ButtonLook::Pressed ? 1 : 0;
    const float cy = y0 + static_cast<float>(height) / 2 + static_cast<float>(push);
    TextStyle text{fc.label, mix(fc.label, hexColor(0xC8D8FF), 0.6f), fc.labelOutline, true};
    if (look == ButtonLook::Pressed) text.shade = fc.label;
    // Text cells are 13 rows with the letter on rows 2..10: centre the letter on the face.
    const int textY = static_cast<int>(std::lround(cy - 6.5f));

    // Centre a label (icon, gap, text) on the face; the text's letters (31 pixels wide for four)
    // start two pixels into their cells. The label with its outline stays inside the face's rim.
    const int midY = static_cast<int>(std::lround(cy));
    const WordBox box{"game panel button", {x + 1, y + 1, width - 2, height - 2}};
    const auto letters = [](std::string_view word) { return pixelTextWidth(sameWidth(word)) - 4; };
    const auto label = [&](const char* english, const Bitmap& icon) {
        return paintedWord(english, box, [&](std::string_view word) {
            return static_cast<float>(icon.width + 3 + letters(word) + 2);
        });
    };
    const auto centred = [&](const Bitmap& icon) {
        return std::pair<int, int>{x + (width - icon.width) / 2, midY - icon.height / 2};
    };
    const Color accent = hexColor(0xFF4A4A);
    switch (button) {
        case kHome: {
            // TRANSLATORS: game panel button beside a house icon (back to the home menu): at most 5
            // letters.
            const std::string word = label(TR("HOME"), kHouseIcon);
            const int left = x + (width - (kHouseIcon.width + 3 + letters(word))) / 2;
            drawBitmap(canvas, kHouseIcon, left, midY - kHouseIcon.height / 2 - 1, text.fill, text.outline,
                       accent);
            drawPixelText(canvas, left + kHouseIcon.width + 3 - 2, textY, word, text);
            break;
        }
        case kPrev: {
            // TRANSLATORS: game panel button after a left arrow (the previous level): at most 5
            // letters.
            const std::string word = label(TR("PREV"), kLeftIcon);
            const int left = x + (width - (kLeftIcon.width + 3 + letters(word))) / 2;
            drawBitmap(canvas, kLeftIcon, left, midY - kLeftIcon.height / 2 - 1, text.fill, text.outline,
                       accent);
            drawPixelText(canvas, left + kLeftIcon.width + 3 - 2, textY, word, text);
            break;
        }
        case kNext: {
            // TRANSLATORS: game panel button before a right arrow (the next level): at most 5
            // letters.
            const std::string word = label(TR("NEXT"), kRightIcon);
            const int left = x + (width - (kRightIcon.width + 3 + letters(word))) / 2;
            drawPixelText(canvas, left - 2, textY, word, text);
            drawBitmap(canvas, kRightIcon, left + letters(word) + 3, midY - kRightIcon.height / 2 - 1,
                       text.fill, text.outline, accent);
            break;
        }
        case kSolve: {
            const auto [ix, iy] = centred(kTickIcon);
            const Color green = look == ButtonLook::Pressed ? fc.label : hexColor(0x8CFF7A);
            drawBitmap(canvas, kTickIcon, ix, iy - 1, green, text.outline, accent);
            break;
        }
        case kReset: {
            const auto [ix, iy] = centred(kResetIcon);
            drawBitmap(canvas, kResetIcon, ix, iy - 1, text.fill, text.outline, accent);
            break;
        }
        case kSound: {
            const Bitmap& icon = look == ButtonLook::Pressed ? kMutedIcon : kSpeakerIcon;
            const auto [ix, iy] = centred(icon);
            drawBitmap(canvas, icon, ix, iy - 1, text.fill, text.outline, accent);
            break;
        }
        default:
            break;
    }
}

TowerPaint towerPaint(int height) {
    // Cyan, violet, gold, orange and rose for heights 1..5: distinct at a glance, the taller
    // the warmer.
    static const Color kBase[5] = {hexColor(0x3EC6F2), hexColor(0x9B7CF4), hexColor(0xF2C14E),
                                   hexColor(0xF08A3C), hexColor(0xE8506A)};
    const Color base = kBase[std::min(4, std::max(0, height - 1))];
    return TowerPaint{mix(base, kWhite, 0.35f), base, scaled(base, 0.62f), hexColor(0xFFF4C2),
                      scaled(base, 0.3f)};
}

void drawIsoTower(Canvas& canvas, float cx, float baseY, float halfWidth, float height, int floors,
                  const TowerPaint& paint) {
    const float hw = halfWidth, hh = halfWidth / 2;
    const Point left{cx - hw, baseY - hh}, bottom{cx, baseY}, right{cx + hw, baseY - hh};
    const Point up{0, -height};
    const auto add = [](Point a, Point b) { return Point{a.x + b.x, a.y + b.y}; };
    const Point leftTop = add(left, up), bottomTop = add(bottom, up), rightTop = add(right, up);
    const Point backTop{cx, baseY - 2 * hh - height};

    const int w = canvas.width(), h = canvas.height();
    Mask leftFace(w, h), rightFace(w, h), top(w, h);
    addPolygon(leftFace, {left, bottom, bottomTop, leftTop});
    addPolygon(rightFace, {bottom, right, rightTop, bottomTop});
    addPolygon(top, {leftTop, bottomTop, rightTop, backTop});
    Mask all = leftFace;
    all.addMask(rightFace);
    all.addMask(top);
    canvas.fill(all.dilated(1.0f), paint.edge);
    canvas.fill(leftFace, verticalPaint(baseY - height, paint.left, baseY, scaled(paint.left, 0.85f)));
    canvas.fill(rightFace, verticalPaint(baseY - height, paint.right, baseY, scaled(paint.right, 0.8f)));
    canvas.fill(top, paint.top);

    // Windows: one band per floor on both walls, following the walls' slope.
    const float floorH = height / static_cast<float>(std::max(1, floors));
    const float winH = std::max(1.0f, std::min(floorH * 0.45f, 3.0f));
    for (int f = 0; f < floors; ++f) {
        const float v0 = floorH * (static_cast<float>(f) + 0.5f) - winH / 2;  // above the base
        for (int side = 0; side < 2; ++side) {
            const Point a = side == 0 ? left : bottom;
            const Point b = side == 0 ? bottom : right;
            Mask win(w, h);
            const int count = hw >= 12 ? 2 : 1;
            for (int k = 0; k < count; ++k) {
                const float u0 = count == 2 ? 0.18f + 0.44f * static_cast<float>(k) : 0.3f;
                const float u1 = u0 + (count == 2 ? 0.24f : 0.4f);
                const auto at = [&](float u, float v) {
                    return Point{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u - v};
                };
                addPolygon(win, {at(u0, v0), at(u1, v0), at(u1, v0 + winH), at(u0, v0 + winH)});
            }
            canvas.fill(win, side == 0 ? paint.window : scaled(paint.window, 0.78f));
        }
    }
    // A light edge up the front corner.
    Mask edge(w, h);
    addCapsule(edge, {bottom.x, bottom.y - 0.5f}, {bottomTop.x, bottomTop.y + 0.5f}, 0.45f);
    canvas.fill(edge, mix(paint.top, kWhite, 0.5f), 0.7f);
}

void drawIsoPark(Canvas& canvas, float cx, float baseY, float halfWidth, float brightness) {
    const auto lit = [brightness](uint32_t rgb) { return scaled(hexColor(rgb), brightness); };
    const float hw = halfWidth, hh = halfWidth / 2, depth = std::max(2.0f, halfWidth / 5);
    const int w = canvas.width(), h = canvas.height();
    Mask lawn(w, h), sides(w, h);
    addPolygon(lawn, {{cx - hw, baseY - hh - depth},
                      {cx, baseY - depth},
                      {cx + hw, baseY - hh - depth},
                      {cx, baseY - 2 * hh - depth}});
    addPolygon(sides, {{cx - hw, baseY - hh - depth},
                       {cx, baseY - depth},
                       {cx + hw, baseY - hh - depth},
                       {cx + hw, baseY - hh},
                       {cx, baseY},
                       {cx - hw, baseY - hh}});
    Mask all = lawn;
    all.addMask(sides);
    canvas.fill(all.dilated(1.0f), lit(0x123A16));
    canvas.fill(sides, horizontalPaint(cx - hw, lit(0x6B4A2A), cx + hw, lit(0x4A321C)));
    canvas.fill(lawn, verticalPaint(baseY - 2 * hh - depth, lit(0x8EE06A), baseY - depth, lit(0x4FB848)));
    // A path across the lawn.
    Mask path(w, h);
    addCapsule(path, {cx - hw * 0.55f, baseY - hh - depth + hh * 0.45f},
               {cx + hw * 0.5f, baseY - hh - depth - hh * 0.5f}, std::max(0.8f, hw / 14));
    canvas.fill(path, lit(0xE8D9A8), 0.9f);
    // Trees: trunk and a round crown, back to front.
    const float trees[3][2] = {{-0.05f, -0.55f}, {-0.45f, 0.05f}, {0.42f, 0.1f}};
    for (const auto& t : trees) {
        const float tx = cx + t[0] * hw, ty = baseY - hh - depth + t[1] * hh;
        const float r = std::max(2.5f, hw * 0.26f);
        Mask trunk(w, h), crown(w, h);
        addCapsule(trunk, {tx, ty}, {tx, ty - r}, std::max(0.6f, r * 0.2f));
        addEllipse(crown, tx, ty - r * 1.5f, r, r * 1.05f);
        canvas.fill(trunk, lit(0x5A3A1E));
        canvas.fill(crown.dilated(0.8f), lit(0x0E3312));
        canvas.fill(crown, verticalPaint(ty - r * 2.5f, lit(0x7CE05A), ty - r * 0.5f, lit(0x2E8A34)));
    }
}

}  // namespace assetgen
