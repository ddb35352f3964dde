// imageHome.cpp — the home screen's pictures: the night skyline with the maker's logo (107), the
// title logo and banners (108) and the menu column (109).
//
// The skyline is drawn in three layers of buildings, far to near, each darker and with brighter
// windows, over a sky that runs from deep navy to a violet glow at the horizon; the harbour in
// front mirrors it and carries the maker's logo. All "randomness" is a fixed linear
// congruential sequence, so every build draws the same city.
//
// The credits screen writes its lines over this picture too, in a block down the middle. There
// the city is calm: fewer and dimmer windows and stars, a darker haze over the buildings, and the
// moon just beside the block, so the lines stay readable; the home menu still shows the whole
// skyline, lit towards its edges.
#include <algorithm>
#include <cmath>
#include <string>

#include "lang/text.h"
#include "tools/assetgen/pictureWords.h"
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

constexpr int kW = imageWidth(HomeBackground);
constexpr int kH = imageHeight(HomeBackground);
constexpr int kWaterTop = 246;  // the harbour's edge

// Where the credit lines fall: [x0, x1] x [y0, y1], with a soft edge of kCalmFade pixels.
struct CalmBlock {
    float x0, y0, x1, y1;
};
constexpr CalmBlock kCreditLines = {40, 52, 200, 218};
constexpr float kCalmFade = 18;

// 1 inside the credit lines' block, falling to 0 over the soft edge outside it.
float calmAt(float x, float y) {
    const float dx = std::max({kCreditLines.x0 - x, x - kCreditLines.x1, 0.0f});
    const float dy = std::max({kCreditLines.y0 - y, y - kCreditLines.y1, 0.0f});
    const float t = std::min(1.0f, std::hypot(dx, dy) / kCalmFade);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}
// How much of a light (a window, a star) shows at (x, y).
float lightAt(int x, int y, float calmed) {
    return 1.0f - calmed * calmAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

// A small deterministic generator (Numerical Recipes constants).
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // Uniform in [lo, hi].
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }
    float unit() { return static_cast<float>(next() % 10000u) / 10000.0f; }

private:
    uint32_t state_;
};

Color skyAt(float y) {
    struct Stop {
        float y;
        Color c;
    };
    static const Stop kStops[] = {{0, hexColor(0x030720)},
                                  {110, hexColor(0x0C1550)},
                                  {185, hexColor(0x2A1E6A)},
                                  {228, hexColor(0x6A2E7E)},
                                  {246, hexColor(0xB24A7C)}};
    for (size_t i = 1; i < std::size(kStops); ++i) {
        if (y <= kStops[i].y) {
            return mix(kStops[i - 1].c, kStops[i].c, (y - kStops[i - 1].y) / (kStops[i].y - kStops[i - 1].y));
        }
    }
    return kStops[std::size(kStops) - 1].c;
}

void drawSky(Canvas& c) {
    c.rect(0, 0, kW - 1, kWaterTop - 1, [](float, float y) { return skyAt(y); });
    // Stars, fewer towards the glowing horizon.
    Lcg rng(0x5C7A11u);
    for (int i = 0; i < 140; ++i) {
        const int x = rng.range(0, kW - 1);
        const int y = rng.range(0, 200);
        const float b = rng.unit();
        const float fade = (1.0f - static_cast<float>(y) / 230.0f) * lightAt(x, y, 0.7f);
        const Color star = mix(hexColor(0xA8B8FF), hexColor(0xFFF6E0), rng.unit());
        c.blend(x, y, star, (0.25f + 0.75f * b) * fade);
        if (b > 0.93f) {  // a few bright ones twinkle
            for (int d = 1; d <= 2; ++d) {
                const float a = (d == 1 ? 0.55f : 0.2f) * fade;
                c.blend(x - d, y, star, a);
                c.blend(x + d, y, star, a);
                c.blend(x, y - d, star, a);
                c.blend(x, y + d, star, a);
            }
        }
    }
    // The moon: a crescent with a soft halo.
    const float mx = 214, my = 97, mr = 10;
    for (int y = static_cast<int>(my - 34); y <= static_cast<int>(my + 34); ++y) {
        for (int x = static_cast<int>(mx - 34); x <= static_cast<int>(mx + 34); ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - mx, static_cast<float>(y) + 0.5f - my);
            if (d > mr)
                c.blend(x, y, hexColor(0xB8A8FF),
                        0.28f * std::max(0.0f, 1 - (d - mr) / 24) * std::max(0.0f, 1 - (d - mr) / 24));
        }
    }
    Mask moon(kW, kH), bite(kW, kH);
    addEllipse(moon, mx, my, mr, mr);
    addEllipse(bite, mx + 5, my - 3, mr * 0.9f, mr * 0.9f);
    moon.removeMask(bite);
    c.fill(moon, verticalPaint(my - mr, hexColor(0xFFF8DC), my + mr, hexColor(0xF2D890)));
}

struct Layer {
    Color wall;     // facade colour at the top of the building
    Color wallLow;  // towards the ground
    Color window;   // lit window colour
    float windowChance;
    float windowBright;
    int minTop;  // the tallest building's top row
    int maxTop;
    int minWidth;
    int maxWidth;
    uint32_t seed;
};

// One building: a block with an optional set-back top, a spire or an antenna, and windows.
void drawBuilding(Canvas& c, Lcg& rng, const Layer& L, int x0, int x1, int top, int ground) {
    const int w = x1 - x0 + 1;
    const auto wall = [&](float, float y) {
        return mix(L.wall, L.wallLow, (y - static_cast<float>(top)) / static_cast<float>(ground - top));
    };
    c.rect(x0, top, x1, ground, wall);
    const int style = rng.range(0, 5);
    int roof = top;
    if (style == 0 && w >= 12) {  // set-back upper block
        const int inset = std::max(2, w / 4), h = rng.range(6, 16);
        c.rect(x0 + inset, top - h, x1 - inset, top, wall);
        roof = top - h;
    } else if (style == 1 && w >= 10) {  // spire
        const float cx = static_cast<float>(x0 + x1 + 1) / 2;
        Mask spire(c.width(), c.height());
        addPolygon(spire, {{cx - static_cast<float>(w) / 4, static_cast<float>(top)},
                           {cx, static_cast<float>(top - rng.range(10, 22))},
                           {cx + static_cast<float>(w) / 4, static_cast<float>(top)}});
        c.fill(spire, L.wall);
    } else if (style == 2) {  // antenna with a red light
        const int ax = x0 + w / 2, h = rng.range(6, 14);
        c.rect(ax, top - h, ax, top, mix(L.wall, kWhite, 0.15f));
        c.blend(ax, top - h - 1, hexColor(0xFF4040));
        c.blend(ax - 1, top - h - 1, hexColor(0xFF4040), 0.35f);
        c.blend(ax + 1, top - h - 1, hexColor(0xFF4040), 0.35f);
        c.blend(ax, top - h - 2, hexColor(0xFF4040), 0.35f);
    }
    // A faint lit rim on the left edge (the city glow comes from the left).
    c.rect(x0, roof, x0, ground, mix(L.wall, hexColor(0x8A7AE0), 0.25f), 0.6f);
    // Windows: columns of 2 x 2 (or 1 x 2 on narrow buildings) every 3 or 4 pixels.
    const int pitchX = w >= 14 ? 4 : 3, pitchY = 4;
    const int ww = pitchX == 4 ? 2 : 1;
    const float warmth = rng.unit();
    for (int y = top + 3; y + 2 < ground; y += pitchY) {
        for (int x = x0 + 2; x + ww - 1 <= x1 - 2; x += pitchX) {
            if (rng.unit() > L.windowChance) continue;
            const float b = L.windowBright * (0.45f + 0.55f * rng.unit()) * lightAt(x, y, 0.8f);
            const Color win = mix(L.window, hexColor(0x9ED8FF), warmth > 0.75f ? 0.8f : 0.0f);
            c.rect(x, y, x + ww - 1, y + 1, win, b);
        }
    }
}

void drawLayer(Canvas& c, const Layer& L, int ground) {
    Lcg rng(L.seed);
    int x = -rng.range(0, 8);
    while (x < kW) {
        const int w = rng.range(L.minWidth, L.maxWidth);
        const int top = rng.range(L.minTop, L.maxTop);
        drawBuilding(c, rng, L, x, x + w - 1, top, ground);
        x += w + rng.range(-3, 2);
    }
}

void drawLandmark(Canvas& c) {
    // A tall tower left of the menu: the city's landmark, reaching past the moon.
    const Color wall = hexColor(0x1A1F5A), wallLow = hexColor(0x0D1038);
    const auto paint = [&](float, float y) { return mix(wall, wallLow, (y - 118) / 120); };
    Mask tower(kW, kH);
    addPolygon(tower, {{84, 250},
                       {86, 140},
                       {90, 132},
                       {90, 122},
                       {96, 118},
                       {102, 122},
                       {102, 132},
                       {106, 140},
                       {108, 250}});
    c.fill(tower, paint);
    c.rect(95, 96, 96, 118, hexColor(0x3A3F8A));
    c.blend(95, 95, hexColor(0xFF5050));
    c.blend(96, 95, hexColor(0xFF5050), 0.6f);
    // The lit crown and window bands.
    c.rect(91, 124, 101, 125, hexColor(0x9ED8FF), 0.8f);
    c.rect(88, 134, 104, 134, hexColor(0x9ED8FF), 0.6f);
    Lcg rng(0x1A2Bu);
    for (int y = 142; y < 246; y += 4) {
        for (int x = 88; x <= 103; x += 3) {
            if (rng.unit() < 0.55f) {
                c.rect(x, y, x, y + 1, hexColor(0xFFD88A), (0.4f + 0.5f * rng.unit()) * lightAt(x, y, 0.8f));
            }
        }
    }
    c.rect(86, 140, 86, 250, hexColor(0x5A5AC0), 0.4f);
}

void drawWater(Canvas& c) {
    // The harbour mirrors the city: each row copies a row above the waterline, shifted by a
    // ripple, darkened with depth.
    Canvas above = c;
    for (int y = kWaterTop; y < kH; ++y) {
        const int d = y - kWaterTop;
        const int src = kWaterTop - 1 - static_cast<int>(static_cast<float>(d) * 1.4f);
        const int shift = static_cast<int>(std::lround(1.5f * std::sin(static_cast<float>(y) * 1.3f)));
        const float dim = 0.42f * (1.0f - static_cast<float>(d) / 110.0f);
        for (int x = 0; x < kW; ++x) {
            const Color base = mix(hexColor(0x1A0E3A), hexColor(0x04061A), static_cast<float>(d) / 74.0f);
            const int sx = std::min(kW - 1, std::max(0, x + shift));
            const Color mirrored = src >= 0 ? above.color(sx, src) : base;
            c.rect(x, y, x, y, mix(base, mirrored, std::max(0.0f, dim)));
        }
    }
    c.rect(0, kWaterTop, kW - 1, kWaterTop, hexColor(0xE070A0), 0.5f);
    // Glints of the city lights on the ripples, thinning out with distance from the shore.
    Lcg rng(0x6A7E5u);
    for (int i = 0; i < 90; ++i) {
        const int y = kWaterTop + 2 + static_cast<int>(56.0f * rng.unit() * rng.unit());
        const int x = rng.range(0, kW - 1), len = rng.range(2, 6);
        const float a = 0.45f * (1.0f - static_cast<float>(y - kWaterTop) / 70.0f);
        c.rect(x, y, x + len - 1, y, mix(hexColor(0xFFD27A), hexColor(0xFF8AC8), rng.unit()), a);
    }
}

void drawMakerLogo(Canvas& c) {
    // "KORVEL" in smooth gold letters with an emblem: a tower in a diamond.
    const std::string_view name = "KORVEL";
    const float scale = 2.6f, spacing = 1.0f;
    const float w = smoothTextWidth(name, scale, spacing);
    const float emblem = 22;
    const float total = emblem + 6 + w;
    const float x = std::round((kW - total) / 2), y = 262;
    Mask letters(kW, kH);
    addSmoothText(letters, x + emblem + 6, y, name, scale, spacing);
    Mask shadow = letters.dilated(1.6f).shifted(1.5f, 1.5f);
    c.fill(shadow, hexColor(0x000000), 0.7f);
    paintOutlined(c, letters, verticalPaint(y, hexColor(0xFFF0B0), y + 9 * scale, hexColor(0xF0A030)),
                  hexColor(0x1A0E30), 1.4f);
    // The emblem.
    const float ex = x + emblem / 2, ey = y + 9 * scale / 2;
    Mask diamond(kW, kH), inner(kW, kH), mark(kW, kH);
    addPolygon(diamond, {{ex, ey - 12}, {ex + 11, ey}, {ex, ey + 12}, {ex - 11, ey}});
    addPolygon(inner, {{ex, ey - 9.5f}, {ex + 8.5f, ey}, {ex, ey + 9.5f}, {ex - 8.5f, ey}});
    addPolygon(mark, {{ex - 5, ey + 6},
                      {ex - 5, ey - 1},
                      {ex - 2, ey - 1},
                      {ex - 2, ey - 6},
                      {ex + 2, ey - 6},
                      {ex + 2, ey + 1},
                      {ex + 5, ey + 1},
                      {ex + 5, ey + 6}});
    c.fill(diamond.dilated(1.4f), hexColor(0x1A0E30));
    c.fill(diamond, verticalPaint(ey - 12, hexColor(0xFFF0B0), ey + 12, hexColor(0xF0A030)));
    c.fill(inner, verticalPaint(ey - 10, hexColor(0x2A2A7A), ey + 10, hexColor(0x12123E)));
    c.fill(mark, verticalPaint(ey - 6, hexColor(0xFFF0B0), ey + 6, hexColor(0xF0A030)));
    // The web address.
    const int aw = smallTextWidth(kMakerAddress);
    drawSmallText(c, (kW - aw) / 2, 295, kMakerAddress, hexColor(0xC8C0F0), hexColor(0x000000), 0.8f);
}

// ---- title art ----

// A smooth text with gradient fill, dark outline and drop shadow, centred on cx.
void drawLogoText(Canvas& c, std::string_view text, float cx, float y, float scale, float spacing, Color top,
                  Color bottom, Color outline, float outlineWidth) {
    const float w = smoothTextWidth(sameWidth(text), scale, spacing);
    Mask letters(c.width(), c.height());
    addSmoothText(letters, std::round(cx - w / 2), y, text, scale, spacing);
    const Mask rim = letters.dilated(outlineWidth);
    c.fill(rim.shifted(2, 2.5f), hexColor(0x02030C));
    c.fill(rim, outline);
    c.fill(letters, verticalPaint(y, top, y + 9 * scale, bottom));
    // A bright band across the upper third: the glossy edge of the letters.
    Mask gloss = letters;
    Mask band(c.width(), c.height());
    band.add([&](float, float py) { return py >= y + 0.5f * scale && py < y + 1.5f * scale; }, 0, y,
             static_cast<float>(c.width()), y + 2 * scale);
    gloss.intersectMask(band);
    c.fill(gloss, kWhite, 0.45f);
}

// A banner's word: a logo text centred in its box, at `scale` or smaller for a longer word (on
// the middle row of the full-size letters), with `outlineWidth` of outline.
void drawBannerWord(Canvas& c, std::string_view english, const WordBox& box, float y, float scale,
                    float outlineWidth, Color bottom) {
    // The letters, their outline and room for the shadow (2 pixels to the right) on both sides.
    const auto inkWidth = [=](std::string_view word, float s) {
        return smoothTextWidth(sameWidth(word), s, 1.0f) + 2 * (outlineWidth + 2);
    };
    const auto scaleFor = [&](std::string_view word) {
        return fittingScale(scale, scale * 5 / 8,
                            [&](float s) { return inkWidth(word, s) <= static_cast<float>(box.area.width); });
    };
    const std::string word =
        paintedWord(english, box, [&](std::string_view w) { return inkWidth(w, scaleFor(w)); });
    const float s = scaleFor(word);
    drawLogoText(c, word, static_cast<float>(box.area.x) + static_cast<float>(box.area.width) / 2,
                 y + kGlyphHeight * (scale - s) / 2, s, 1.0f, hexColor(0xFFF6C8), bottom, hexColor(0x0A0C34),
                 outlineWidth);
}

// A ribbon banner across [x0, x1) with folded ends, centred on row cy.
void drawRibbon(Canvas& c, float x0, float x1, float cy, float h, Color top, Color bottom) {
    const int w = c.width(), hh = c.height();
    Mask tails(w, hh), folds(w, hh), band(w, hh);
    const float t = cy - h / 2, b = cy + h / 2;
    addPolygon(tails, {{x0, t + 5}, {x0 + 22, t + 5}, {x0 + 22, b + 5}, {x0, b + 5}, {x0 + 8, cy + 5}});
    addPolygon(tails, {{x1, t + 5}, {x1 - 22, t + 5}, {x1 - 22, b + 5}, {x1, b + 5}, {x1 - 8, cy + 5}});
    addPolygon(folds, {{x0 + 14, b}, {x0 + 22, b + 5}, {x0 + 22, b}});
    addPolygon(folds, {{x1 - 14, b}, {x1 - 22, b + 5}, {x1 - 22, b}});
    addRoundRect(band, x0 + 14, t, x1 - 14, b, 2);
    Mask all = tails;
    all.addMask(band);
    c.fill(all.dilated(1.2f), hexColor(0x050A24));
    c.fill(tails, verticalPaint(t + 5, scaled(top, 0.6f), b + 5, scaled(bottom, 0.6f)));
    c.fill(folds, hexColor(0x0A1030));
    c.fill(band, verticalPaint(t, top, b, bottom));
    c.rect(static_cast<int>(x0 + 15), static_cast<int>(t + 1), static_cast<int>(x1 - 16),
           static_cast<int>(t + 1), mix(top, kWhite, 0.5f), 0.7f);
}

// ---- menu column ----

constexpr int kMenuW = imageWidth(MenuButtons) / 2;   // the normal column, then the highlighted one
constexpr int kMenuBottom = kMenuBottomEdge.sourceY;  // the bottom edge's rows, 112..123

constexpr float kMenuLabelScale = 2.0f;
constexpr float kMenuLabelMinScale = 1.0f;
// A menu label's width in its box: two pixels before the letters, the outline after them.
float menuLabelWidth(std::string_view word, float scale) {
    return 2 + smoothTextWidth(sameWidth(word), scale, 1.0f) + 1.3f;
}

void drawMenuColumn(Canvas& c, int x0, bool highlighted) {
    const float fx = static_cast<float>(x0);
    // The column: a dark glass slab with a light rim, rounded on the left, running off the
    // screen's right edge.
    Mask slab(c.width(), c.height()), body(c.width(), c.height());
    const float bottom = kMenuBottom + 9;  // the slab's last row is 120; rows 121..123 stay clear
    addRoundRect(slab, fx, 0, fx + kMenuW + 8, bottom, 8);
    addRoundRect(body, fx + 2, 2, fx + kMenuW + 8, bottom - 2, 6);
    c.fill(slab, verticalPaint(0, hexColor(0x7AA8FF), bottom, hexColor(0x3A5AC0)));
    c.fill(body, verticalPaint(0, hexColor(0x101C58), bottom, hexColor(0x080E34)));
    c.clear(x0 + kMenuW, 0, c.width() - 1, c.height() - 1);

    const char* const labels[3] = {
        // TRANSLATORS: home menu button, beside its icon: 4 letters at full size; up to 8 are
        // drawn smaller.
        TR("PLAY"),
        // TRANSLATORS: home menu button (opens the tutorial), beside its icon: 4 letters at full
        // size; up to 8 are drawn smaller.
        TR("HELP"),
        // TRANSLATORS: home menu button (leaves the game), beside its icon: 4 letters at full size;
        // up to 8 are drawn smaller.
        TR("QUIT"),
    };
    for (int i = 0; i < 3; ++i) {
        const float top = static_cast<float>(kMenuButtons[i].sourceY);
        // The button: a pill inside the row.
        const float px0 = fx + 8, px1 = fx + kMenuW - 4, py0 = top + 3, py1 = top + 32;
        Mask rim(c.width(), c.height()), face(c.width(), c.height());
        addRoundRect(rim, px0, py0, px1, py1, 7);
        addRoundRect(face, px0 + 1.5f, py0 + 1.5f, px1 - 1.5f, py1 - 1.5f, 6);
        if (highlighted) {
            c.fill(rim.dilated(1.5f), hexColor(0xFFE9A0), 0.5f);
            c.fill(rim, hexColor(0xFFF4C8));
            c.fill(face, verticalPaint(py0, hexColor(0xFFD868), py1, hexColor(0xF08A24)));
        } else {
            c.fill(rim, verticalPaint(py0, hexColor(0x6A9CFF), py1, hexColor(0x2A4AA8)));
            c.fill(face, verticalPaint(py0, hexColor(0x2E5CC8), py1, hexColor(0x142C7A)));
        }
        Mask gloss(c.width(), c.height());
        addRoundRect(gloss, px0 + 3, py0 + 2.5f, px1 - 3, py0 + 12, 5);
        c.fill(gloss, kWhite, highlighted ? 0.28f : 0.12f);

        // Icon and label.
        Mask icon(c.width(), c.height());
        const float ix = px0 + 11, iy = top + 17.5f;
        if (i == 0) {
            addPolygon(icon, {{ix - 4, iy - 6}, {ix + 6, iy}, {ix - 4, iy + 6}});
        } else if (i == 1) {
            addSmoothText(icon, ix - 5.25f, iy - 6.75f, "?", 1.5f, 0);
        } else {
            addCapsule(icon, {ix - 4, iy - 4}, {ix + 4, iy + 4}, 1.6f);
            addCapsule(icon, {ix - 4, iy + 4}, {ix + 4, iy - 4}, 1.6f);
        }
        // The label starts 24 pixels into the pill, its letters 2 pixels into its box; smaller
        // letters for a longer word stay on the middle row of the full-size ones.
        const WordBox box{"home menu button", {x0 + 30, kMenuButtons[i].sourceY + 6, kMenuW - 36, 26}};
        const auto scaleFor = [&](std::string_view word) {
            return fittingScale(kMenuLabelScale, kMenuLabelMinScale, [&](float s) {
                return menuLabelWidth(word, s) <= static_cast<float>(box.area.width);
            });
        };
        const std::string label = paintedWord(
            labels[i], box, [&](std::string_view word) { return menuLabelWidth(word, scaleFor(word)); });
        const float scale = scaleFor(label);
        Mask text(c.width(), c.height());
        addSmoothText(text, px0 + 24, top + 9 + kGlyphHeight * (kMenuLabelScale - scale) / 2, label, scale,
                      1.0f);
        Mask both = icon;
        both.addMask(text);
        const Color ink = highlighted ? hexColor(0x4A1A00) : hexColor(0x040A2A);
        c.fill(both.dilated(1.3f).shifted(0, 1), ink, 0.6f);
        c.fill(both.dilated(1.3f), ink);
        c.fill(both, highlighted ? verticalPaint(top + 9, kWhite, top + 27, hexColor(0xFFF2C8))
                                 : verticalPaint(top + 9, kWhite, top + 27, hexColor(0xB8D4FF)));
    }
    // Keep row 124 empty: the home menu never draws it.
    c.clear(x0, 124, x0 + kMenuW - 1, 124);
}

}  // namespace

Pixels makeHomeBackground() {
    Canvas c(kW, kH);
    drawSky(c);
    const Layer far{hexColor(0x2C2470), hexColor(0x3E2C7C), hexColor(0xFFC6E8), 0.25f, 0.35f, 170, 215, 8, 18,
                    0xA11CE5u};
    const Layer mid{hexColor(0x1A1A58), hexColor(0x22205E), hexColor(0xFFD27A), 0.35f, 0.6f, 150, 205, 10, 22,
                    0xB0B0B0u};
    const Layer near{
        hexColor(0x0C0D30), hexColor(0x0E0E34), hexColor(0xFFE29A), 0.45f, 0.9f, 190, 230, 14, 30, 0xC0FFEEu};
    drawLayer(c, far, kWaterTop);
    drawLayer(c, mid, kWaterTop);
    drawLandmark(c);
    drawLayer(c, near, kWaterTop);
    // A night haze over the buildings behind the credit lines (the sky above them is dark
    // already); the harbour mirrors it.
    for (int y = 120; y < kWaterTop; ++y) {
        const float city = std::clamp((static_cast<float>(y) - 120.0f) / 40.0f, 0.0f, 1.0f);
        for (int x = 0; x < kW; ++x) {
            const float calm = calmAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (calm > 0) c.blend(x, y, hexColor(0x0A0C30), 0.4f * calm * city);
        }
    }
    drawWater(c);
    drawMakerLogo(c);
    return c.toRgb565({.dither = true, .opaque = true});
}

Pixels makeTitleArt() {
    Canvas c(imageWidth(TitleArt), imageHeight(TitleArt));
    static_assert(kTitleBand.sourceY == 0 &&
                  kCreditsBand.sourceY + kCreditsBand.rows == imageHeight(TitleArt));
    // Rows 0..99 (kTitleBand): the title logo and its subtitle.
    drawLogoText(c, "SKYTALLY", 120, 12, 3.35f, 1.0f, hexColor(0xFFF6C8), hexColor(0xFF9A2A),
                 hexColor(0x0A0C34), 2.2f);
    // The subtitle between two rules 25 pixels long, shortened for a longer subtitle (left out
    // when shorter than 6).
    const WordBox subtitleBox{"title's subtitle", {2, 54, imageWidth(TitleArt) - 4, 17}};
    const std::string subtitle = paintedWord(
        // TRANSLATORS: the subtitle under the game's name on the home screen, one line of at most
        // 29 characters (22 and fewer keep the rules on both sides at full length).
        TR("A SKYLINE PUZZLE GAME"), subtitleBox,
        [](std::string_view text) { return static_cast<float>(pixelTextWidth(sameWidth(text))); });
    const int sw = pixelTextWidth(sameWidth(subtitle));
    const int sx = (imageWidth(TitleArt) - sw) / 2;
    drawPixelText(c, sx, 56, subtitle, TextStyle{hexColor(0xBFE8FF), hexColor(0x8CCBFF), kInk, true});
    const int rule = std::min(24, sx - 2 - 2 - subtitleBox.area.x);
    for (int side = 0; side < 2 && rule >= 6; ++side) {
        const int x0 = side == 0 ? sx - 2 - rule : sx + sw + 2, x1 = side == 0 ? sx - 2 : sx + sw + 2 + rule;
        c.rect(x0, 61, x1, 63, kInk);
        c.rect(x0 + 1, 62, x1 - 1, 62,
               horizontalPaint(static_cast<float>(x0), hexColor(side == 0 ? 0x1A3A8A : 0xBFE8FF),
                               static_cast<float>(x1), hexColor(side == 0 ? 0xBFE8FF : 0x1A3A8A)));
    }
    // Rows 100..143: a spare banner, between the two bands.
    drawRibbon(c, 30, 210, 119, 26, hexColor(0x3E7AE8), hexColor(0x1C3E9A));
    drawBannerWord(c,
                   // TRANSLATORS: a banner's word of praise: 10 characters at full size; up to 16
                   // are drawn smaller.
                   TR("WELL DONE!"), {"spare banner", {44, 108, 152, 25}}, 111, 1.8f, 1.4f,
                   hexColor(0xFFB040));
    // Rows 144..187 (kCreditsBand): the credits banner.
    drawRibbon(c, 22, 218, 165, 30, hexColor(0x3E7AE8), hexColor(0x1C3E9A));
    drawBannerWord(c,
                   // TRANSLATORS: the banner over the credits screen: 8 characters at full size; up
                   // to 12 are drawn smaller.
                   TR("CREDITS"), {"credits banner", {36, 150, 168, 31}}, 153, 2.5f, 1.8f,
                   hexColor(0xFF9A2A));
    return c.toRgb565({});
}

Pixels makeMenuButtons() {
    Canvas c(imageWidth(MenuButtons), imageHeight(MenuButtons));
    drawMenuColumn(c, 0, false);
    Canvas lit(imageWidth(MenuButtons), imageHeight(MenuButtons));
    drawMenuColumn(lit, kMenuW, true);
    // Only the button rows of the highlighted column are ever drawn; its edges match the
    // normal column's.
    c.draw(lit, 0, 0);
    return c.toRgb565({});
}

}  // namespace assetgen
