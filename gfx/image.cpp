// image.cpp — image lookup in the embedded resources, the loaded-image table and text drawing.
#include "gfx/image.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "gfx/frameBuffer.h"
#include "resources/glyphSet.h"
#include "resources/patches.h"
#include "resources/resources.h"
#include "resources/utf8.h"

namespace {

// Ids 100..131 cover the catalogue (103..122); the table is indexed by id - 100.
constexpr int kFirstId = 100;
constexpr int kTableSize = 32;
Image loaded[kTableSize];

// The pictures patched for the pictures' language, owned here.
struct Patched {
    int id;
    std::vector<uint16_t> pixels;
};
std::vector<Patched> patched;

// A copy of English picture `image` with the patch's rectangles copied over it; empty when the
// patch is not one of this picture (short, another picture, a rectangle outside it).
std::vector<uint16_t> patchedCopy(const ImageSize& image, const resources::ResourceEntry& patch) {
    const Image english = loadImage(image.id);
    const auto* words = reinterpret_cast<const uint16_t*>(patch.data);
    const std::size_t size = patch.size / 2;
    if (english == nullptr || size < kPatchHeaderWords || words[0] != image.id) return {};
    const std::size_t count = words[1];
    std::size_t at = kPatchHeaderWords + kPatchRectWords * count;
    if (at > size) return {};
    std::vector<uint16_t> pixels(english, english + static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t r = 0; r < count; ++r) {
        const uint16_t* rect = words + kPatchHeaderWords + kPatchRectWords * r;
        const int x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        if (x + w > image.width || y + h > image.height || at + static_cast<std::size_t>(w) * h > size)
            return {};
        for (int row = 0; row < h; ++row, at += static_cast<std::size_t>(w)) {
            std::memcpy(&pixels[static_cast<std::size_t>(y + row) * image.width + x], words + at,
                        sizeof(uint16_t) * static_cast<std::size_t>(w));
        }
    }
    return pixels;
}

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

void usePictureLanguage(int language) {
    patched.clear();
    for (const ImageSize& image : kImageCatalogue) {
        const resources::ResourceEntry* e = resources::findResource(patchId(language, image.id), kPatchType);
        if (e == nullptr) continue;
        std::vector<uint16_t> pixels = patchedCopy(image, *e);
        if (!pixels.empty()) patched.push_back({image.id, std::move(pixels)});
    }
    for (const ImageSize& image : kImageCatalogue) {
        Image& slot = gameImage(image.id);
        if (slot != nullptr) slot = languageImage(image.id);
    }
}

Image languageImage(int id) {
    for (const Patched& p : patched) {
        if (p.id == id) return p.pixels.data();
    }
    return loadImage(id);
}

void loadGameImages() {
    for (const ImageSize& image : kImageCatalogue) gameImage(image.id) = languageImage(image.id);
}

namespace {
DrawnTextObserver drawnTextObserver = nullptr;
}  // namespace

void observeDrawnText(DrawnTextObserver observer) {
    drawnTextObserver = observer;
}

void drawText(const char* text, int x, int y, int style) {
    if (drawnTextObserver != nullptr && text != nullptr) drawnTextObserver(text);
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
