// imageFont.cpp — the font strip (104): 58 glyphs '!'..'Z' in 11 x 13 cells, two styles stacked.
//
// The strip uses exact colours so the game's text always looks the same: style 0 white (0xFFFF)
// with a lavender shading (0xDEDF) on the lower rows and a dark blue outline (0x0809); style 1
// bright green (0x07E0) outlined in dark green (0x02E4). Everything else is 0, transparent.
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

constexpr int kStripWidth = imageWidth(FontStrip);
constexpr int kStripHeight = imageHeight(FontStrip);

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

Pixels makeFontStrip() {
    Pixels strip(static_cast<size_t>(kStripWidth) * kStripHeight, 0);
    for (int style = 0; style < 2; ++style) {
        const StripStyle& s = kStripStyles[style];
        for (int k = 33; k <= 90; ++k) {
            const int x0 = kCellWidth * (k - 33);
            const int y0 = kCellHeight * style;
            for (int y = 0; y < kCellHeight; ++y) {
                for (int x = 0; x < kCellWidth; ++x) {
                    uint16_t v = 0;
                    switch (cellPart(static_cast<char>(k), x, y)) {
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
                    strip[static_cast<size_t>(y0 + y) * kStripWidth + x0 + x] = v;
                }
            }
        }
    }
    return strip;
}

}  // namespace assetgen
