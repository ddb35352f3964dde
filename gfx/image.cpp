// image.cpp — image lookup in the embedded resources, the loaded-image table and text drawing.
#include "gfx/image.h"

#include <cstring>

#include "gfx/frameBuffer.h"
#include "resources/resources.h"

namespace {

// Ids 100..131 cover the catalogue (103..122); the table is indexed by id - 100.
constexpr int kFirstId = 100;
constexpr int kTableSize = 32;
Image loaded[kTableSize];

constexpr int kStripStride = imageWidth(FontStrip);
constexpr int kGlyphWidth = 11;
constexpr int kGlyphHeight = 13;
constexpr int kGlyphStep = 8;
constexpr int kFirstGlyph = 33;  // '!'
constexpr int kLastGlyph = 90;   // 'Z'

}  // namespace

Image loadImage(int id) {
    const resources::ResourceEntry* e = resources::findResource(id, resourceType(ResourceKind::Image));
    return e != nullptr ? reinterpret_cast<Image>(e->data) : nullptr;
}

Image& gameImage(int id) {
    // Ids outside the table get a scratch slot that is cleared on every call, so they always
    // read as "not loaded" and a write to them goes nowhere.
    static Image none;
    if (id < kFirstId || id >= kFirstId + kTableSize) {
        none = nullptr;
        return none;
    }
    return loaded[id - kFirstId];
}

void resetGameImages() {
    for (Image& i : loaded) i = nullptr;
}

void drawText(const char* text, int x, int y, int style) {
    if (text == nullptr) return;
    const Image strip = gameImage(FontStrip);
    const int sourceY = style != 0 ? kGlyphHeight : 0;
    const int n = static_cast<int>(std::strlen(text));
    for (int i = 0; i < n; ++i) {
        // Bytes are taken as signed: 128..255 are negative and draw nothing, like the space and
        // control codes. The strip ends at 'Z', so 91..127 have no glyph either: reading them
        // would run past the strip's row into the next one or off its end.
        const int k = static_cast<signed char>(text[i]);
        if (k < kFirstGlyph || k > kLastGlyph) continue;
        blitRegion(strip, kGlyphWidth * (k - kFirstGlyph), sourceY, kStripStride, x + kGlyphStep * i, y,
                   kGlyphHeight, kGlyphWidth);
    }
}
