// imageFont.cpp — the font strips: FontStrip (104), the 58 glyphs '!'..'Z', and ExtraFontStrip
// (114), the extra glyphs of resources/glyphSet.h in their order; 11 x 13 cells, two styles stacked.
//
// The strip uses exact colours so the game's text always looks the same: style 0 white (0xFFFF)
// with a lavender shading (0xDEDF) on the lower rows and a dark blue outline (0x0809); style 1
// bright green (0x07E0) outlined in dark green (0x02E4). Everything else is 0, transparent.
#include <array>

#include "resources/glyphSet.h"
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

struct StripStyle {
    uint16_t fill;
    uint16_t shade;
    uint16_t outline;
};
constexpr StripStyle kStripStyles[2] = {{0xFFFF, 0xDEDF, 0x0809}, {0x07E0, 0x07E0, 0x02E4}};

}  // namespace

TextStyle whiteText() {
    return TextStyle{colorFrom565(0xFFFF), colorFrom565(0xDEDF), colorFrom565(0x0809), true};
}

namespace {

// A strip of cells, one per character of `chars`, style 0 above style 1.
template <typename Chars>
Pixels makeStrip(ImageId id, const Chars& chars) {
    const int width = imageWidth(id);
    Pixels strip(static_cast<size_t>(width) * imageHeight(id), 0);
    for (int style = 0; style < 2; ++style) {
        const StripStyle& s = kStripStyles[style];
        int x0 = 0;
        for (const char32_t c : chars) {
            const int y0 = kCellHeight * style;
            for (int y = 0; y < kCellHeight; ++y) {
                for (int x = 0; x < kCellWidth; ++x) {
                    uint16_t v = 0;
                    switch (cellPart(c, x, y)) {
                        case CellPart::Fill:
                            v = s.fill;
                            break;
                        case CellPart::Shade:
                            v = s.shade;
                            break;
                        case CellPart::Outline:
                            v = s.outline;
                            break;
                        case CellPart::Empty:
                            break;
                    }
                    strip[static_cast<size_t>(y0 + y) * width + x0 + x] = v;
                }
            }
            x0 += kCellWidth;
        }
    }
    return strip;
}

constexpr std::array<char32_t, 58> kAsciiGlyphs = [] {
    std::array<char32_t, 58> a{};
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<char32_t>(33 + i);
    return a;
}();

static_assert(imageWidth(FontStrip) == kCellWidth * 58 && imageHeight(FontStrip) == 2 * kCellHeight);
static_assert(imageWidth(ExtraFontStrip) == kCellWidth * kExtraGlyphCount &&
              imageHeight(ExtraFontStrip) == 2 * kCellHeight);

}  // namespace

Pixels makeFontStrip() {
    return makeStrip(FontStrip, kAsciiGlyphs);
}

Pixels makeExtraFontStrip() {
    return makeStrip(ExtraFontStrip, kExtraGlyphs);
}

}  // namespace assetgen
