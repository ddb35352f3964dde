// images.cpp — the catalogue's IMAGE resources: each maker's pixels checked against the picture's
// size and stored as little-endian RGB565; and their PNG previews.
#include <cstdio>
#include <cstdlib>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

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

}  // namespace

void makeImages(AssetList& out) {
    for (const ImageMaker& m : kImageMakers) {
        const ResourceInfo& info = resourceInfo(m.id);
        const Pixels pixels = m.make();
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

bool writeImagePreviews(const AssetList& assets, const std::string& dir) {
    bool ok = true;
    for (const Asset& a : assets) {
        if (a.type != resourceType(ResourceKind::Image)) continue;
        Pixels pixels(a.bytes.size() / 2);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint16_t>(a.bytes[2 * i] | (a.bytes[2 * i + 1] << 8));
        }
        const std::string path = dir + "/" + std::to_string(a.id) + "_" + a.name + ".png";
        if (!writePng565(path, pixels, a.width, a.height, 2, true)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace assetgen
