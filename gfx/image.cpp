// image.cpp — image lookup in the embedded resources, the loaded-image table and text drawing.
#include "gfx/image.h"

#include <string_view>

#include "gfx/frameBuffer.h"
#include "resources/glyphSet.h"
#include "resources/resources.h"
#include "resources/utf8.h"

namespace {

// Ids 100..131 cover the catalogue (103..122); the table is indexed by id - 100.
constexpr int kFirstId = 100;
constexpr int kTableSize = 32;
Image loaded[kTableSize];

constexpr int kStripStride = imageWidth(FontStrip);
constexpr int kExtraStripStride = imageWidth(ExtraFontStrip);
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
    const Image extraStrip = gameImage(ExtraFontStrip);
    const int sourceY = style != 0 ? kGlyphHeight : 0;
    const std::string_view s(text);
    int cx = x;
    for (std::size_t i = 0; i < s.size(); cx += kGlyphStep) {
        const char32_t c = nextCodePoint(s, i);
        if (c >= kFirstGlyph && c <= kLastGlyph) {
            blitRegion(strip, kGlyphWidth * static_cast<int>(c - kFirstGlyph), sourceY, kStripStride, cx, y,
                       kGlyphHeight, kGlyphWidth);
        } else if (const int k = extraGlyphIndex(c); k >= 0) {
            blitRegion(extraStrip, kGlyphWidth * k, sourceY, kExtraStripStride, cx, y, kGlyphHeight,
                       kGlyphWidth);
        }
    }
}

int textWidth(const char* text) {
    return text == nullptr ? 0 : kGlyphStep * static_cast<int>(codePointCount(text)) + 3;
}
