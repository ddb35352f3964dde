// images.cpp — the catalogue's IMAGE resources: each maker's pixels checked against the picture's
// size and stored as little-endian RGB565; and their PNG previews.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "lang/languages.h"
#include "resources/patches.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/pictureWords.h"
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

// Pairs a catalogue picture's id with the function that paints it. makeImages calls every maker
// once in English; makePatches calls again only those recorded in wordedPictures.
struct ImageMaker {
    ImageId id;
    Pixels (*make)();
};

// The catalogue's pictures, in its order (numeric ids), each with its maker makeId.
constexpr ImageMaker kImageMakers[] = {
#define SKY_IMAGE_MAKER(id, number, name, width, height) {id, make##id},
    SKY_IMAGES(SKY_IMAGE_MAKER)
#undef SKY_IMAGE_MAKER
};

// The pictures that paint words, found while they are made in English.
std::vector<const ImageMaker*>& wordedPictures() {
    // Static, so the list lasts between calls: makeImages fills it and makePatches reads it, which
    // is why makeImages must run first. Its pointers point into kImageMakers, a namespace-level
    // array that lives for the whole program.
    static std::vector<const ImageMaker*> makers;
    return makers;
}

// Decodes little-endian pairs, low byte first: bytes 0x34, 0x12 give the pixel 0x1234. Integer
// division drops an odd trailing byte.
Pixels pixelsOf(const Asset& a) {
    Pixels pixels(a.bytes.size() / 2);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint16_t>(a.bytes[2 * i] | (a.bytes[2 * i + 1] << 8));
    }
    return pixels;
}

// Prints every failure under the picture's name, then reports success only when there were none.
bool printFailures(const char* picture, const std::vector<std::string>& failures) {
    for (const std::string& f : failures) std::fprintf(stderr, "assetgen: %s: %s\n", picture, f.c_str());
    return failures.empty();
}

// A half-open box: one at x 10 with width 5 holds columns 10 to 14, not 15.
bool inside(const ImageBox& b, int x, int y) {
    return x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height;
}

// The patch of a picture: in each of its words' boxes, the rectangle around the pixels that
// differ from English (resources/patches.h); no rectangle at all when none differ. False when a
// pixel outside every box differs: a word's box that does not hold all it paints.
bool patchOf(const ResourceInfo& info, const Pixels& english, const Pixels& painted,
             const std::vector<ImageBox>& boxes, std::vector<uint16_t>& patch) {
    // One bounding rectangle per box. x0 and y0 start past the picture and x1 and y1 at -1, so the
    // first differing pixel sets all four. x1 still at -1 means nothing in that box changed. The
    // box is clipped to the picture, so differences at (12, 5) and (15, 7) give {12, 5, 4, 3}.
    std::vector<ImageBox> rects;
    for (const ImageBox& b : boxes) {
        int x0 = info.width, y0 = info.height, x1 = -1, y1 = -1;
        for (int y = std::max(0, b.y); y < std::min(info.height, b.y + b.height); ++y) {
            for (int x = std::max(0, b.x); x < std::min(info.width, b.x + b.width); ++x) {
                const size_t i = static_cast<size_t>(y) * info.width + x;
                if (english[i] == painted[i]) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
        if (x1 >= 0) rects.push_back({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
    }
    // A second pass over the whole picture: every differing pixel must lie in at least one word's
    // box, or the patch could not reproduce the translated picture.
    for (int y = 0; y < info.height; ++y) {
        for (int x = 0; x < info.width; ++x) {
            const size_t i = static_cast<size_t>(y) * info.width + x;
            if (english[i] == painted[i]) continue;
            if (std::none_of(boxes.begin(), boxes.end(),
                             [&](const ImageBox& b) { return inside(b, x, y); })) {
                std::fprintf(stderr,
                             "assetgen: %s differs from English at (%d, %d), outside its words' boxes\n",
                             info.name, x, y);
                return false;
            }
        }
    }
    // Cleared first, so an empty patch tells the caller the picture matches English.
    patch.clear();
    if (rects.empty()) return true;
    // The layout is two header words (the id, then the rectangle count), then x, y, width and
    // height for each rectangle, then each rectangle's pixels row by row in the same order. A
    // pixel in two overlapping rectangles is stored twice.
    patch = {static_cast<uint16_t>(info.id), static_cast<uint16_t>(rects.size())};
    for (const ImageBox& r : rects) {
        for (int v : {r.x, r.y, r.width, r.height}) patch.push_back(static_cast<uint16_t>(v));
    }
    for (const ImageBox& r : rects) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            const auto row = painted.begin() + static_cast<std::ptrdiff_t>(y) * info.width + r.x;
            patch.insert(patch.end(), row, row + r.width);
        }
    }
    return true;
}

// `pixels` (an English picture `width` pixels wide) with the patch's rectangles copied over it.
void applyPatch(Pixels& pixels, int width, const Pixels& patch) {
    // `at` starts just past the header and the rectangle table. It walks the pixel data in the
    // order patchOf wrote it, so rectangles must be applied in table order.
    const size_t count = patch[1];
    size_t at = kPatchHeaderWords + kPatchRectWords * count;
    for (size_t r = 0; r < count; ++r) {
        const uint16_t* rect = &patch[kPatchHeaderWords + kPatchRectWords * r];
        for (int y = rect[1]; y < rect[1] + rect[3]; ++y) {
            for (int x = rect[0]; x < rect[0] + rect[2]; ++x)
                pixels[static_cast<size_t>(y) * width + x] = patch[at++];
        }
    }
}

}  // namespace

void makeImages(AssetList& out) {
    // Paints in English and empties the worded list, so running this again does not record a
    // picture twice.
    paintInLanguage(lang::kEnglish, nullptr);
    wordedPictures().clear();
    for (const ImageMaker& m : kImageMakers) {
        const ResourceInfo& info = resourceInfo(m.id);
        const Pixels pixels = m.make();
        // Boxes collected while this maker painted mean the picture holds words. Only such
        // pictures get patches in other languages.
        if (!takeWordBoxes().empty()) wordedPictures().push_back(&m);
        // The boxes are drawn around the English words: one they do not fit is a bug here.
        if (!printFailures(info.name, takeFitFailures())) std::exit(1);
        // Checked after the fit failures, so both kinds of fault stop the build before anything is
        // stored.
        if (pixels.size() != static_cast<size_t>(info.width) * info.height) {
            // A maker that draws the wrong size is a bug in this tool; stop the build.
            std::fprintf(stderr, "assetgen: image %d has %zu pixels, expected %d x %d\n", info.id,
                         pixels.size(), info.width, info.height);
            std::exit(1);
        }
        Asset a;
        a.id = info.id;
        a.type = resourceType(info.kind);
        a.name = info.name;
        a.width = info.width;
        a.height = info.height;
        a.bytes = rgb565Bytes(pixels);
        out.push_back(std::move(a));
    }
}

// Languages after English with a catalogue but none supplied are skipped without failing; those
// with no catalogue at all paint with an empty one. Any fault clears ok but the loop goes on, so
// every fault gets reported.
bool makePatches(const AssetList& images, const std::vector<LanguageCatalogue>& catalogues, AssetList& out) {
    bool ok = true;
    for (int language = lang::kEnglish + 1; language < static_cast<int>(lang::kLanguages.size());
         ++language) {
        lang::Catalogue catalogue;
        if (lang::hasCatalogue(language)) {
            const auto c = std::find_if(catalogues.begin(), catalogues.end(),
                                        [&](const LanguageCatalogue& l) { return l.language == language; });
            if (c == catalogues.end()) continue;
            catalogue.load({reinterpret_cast<const unsigned char*>(c->bytes.data()), c->bytes.size()});
        }
        // Each language is painted with its own catalogue, so every worded maker below draws its
        // words in that language.
        paintInLanguage(language, &catalogue);
        const std::string code = lang::kLanguages[static_cast<size_t>(language)].code;
        for (const ImageMaker* m : wordedPictures()) {
            const ResourceInfo& info = resourceInfo(m->id);
            const auto english = std::find_if(images.begin(), images.end(), [&](const Asset& a) {
                return a.id == info.id && a.type == resourceType(ResourceKind::Image);
            });
            const Pixels painted = m->make();
            const std::vector<ImageBox> boxes = takeWordBoxes();
            if (!printFailures(info.name, takeFitFailures())) {
                ok = false;
                continue;
            }
            std::vector<uint16_t> patch;
            // A picture whose English asset is missing from `images` counts as a failure, like one
            // whose differences fall outside its boxes.
            if (english == images.end() || !patchOf(info, pixelsOf(*english), painted, boxes, patch)) {
                ok = false;
                continue;
            }
            // A translation that paints exactly the English pixels needs no patch asset.
            if (patch.empty()) continue;
            Asset a;
            // The patch's name is the picture's name plus the language code.
            a.id = patchId(language, info.id);
            a.type = kPatchType;
            a.name = std::string(info.name) + "_" + code;
            a.bytes = rgb565Bytes(patch);
            out.push_back(std::move(a));
        }
    }
    // Restores English so any later painting is not left in the last language.
    paintInLanguage(lang::kEnglish, nullptr);
    return ok;
}

bool writeImagePreviews(const AssetList& assets, const std::string& dir) {
    bool ok = true;
    for (const Asset& a : assets) {
        const bool patch = a.type == kPatchType;
        if (a.type != resourceType(ResourceKind::Image) && !patch) continue;
        const Asset* picture = &a;
        if (patch) {
            // A patch's first word is its picture's id, read back little-endian from the bytes. A
            // patch whose picture is not in the list gets no preview.
            const int id = a.bytes[0] | (a.bytes[1] << 8);
            const auto p = std::find_if(assets.begin(), assets.end(), [&](const Asset& b) {
                return b.id == id && b.type == resourceType(ResourceKind::Image);
            });
            if (p == assets.end()) continue;
            picture = &*p;
        }
        // A patch is previewed as the whole English picture with its rectangles copied over it.
        Pixels pixels = pixelsOf(*picture);
        if (patch) applyPatch(pixels, picture->width, pixelsOf(a));
        // Names start with the picture's id, so a picture's preview and those of its patches sort
        // together.
        const std::string path = dir + "/" + std::to_string(picture->id) + "_" + a.name + ".png";
        if (!writePng565(path, pixels, picture->width, picture->height, 2, true)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace assetgen
