// webIcons.cpp — the browser page's icons: the app icons of its manifest, the favicon and the
// home-screen icon, all drawn from the desktop icon's art (icons.h).
//
// Launchers that mask an icon to their own shape (a circle, a squircle), and the home screen
// that fills transparency with black, get a full square of the tile's deep blue with the art
// shrunk into the middle: a mask may cut anything outside the central circle of 80% of the
// side, and the skyline lies inside it.
#include <cstdio>
#include <filesystem>

#include "media/pngEncoder.h"
#include "tools/assetgen/icons.h"

namespace assetgen {

namespace {

// The art's deep blue (the tile's bottom and the board's night sky).
constexpr uint8_t kDeepBlue[3] = {0x0A, 0x1A, 0x4C};
// The art's share of a full-bleed icon's side.
constexpr double kFullBleedArt = 0.8;

enum class Kind { Art, FullBleed };

struct WebIcon {
    const char* file;
    int size;
    Kind kind;
};

// The manifest and index.html name these files.
constexpr WebIcon kWebIcons[] = {
    {"icon-192.png", 192, Kind::Art},
    {"icon-512.png", 512, Kind::Art},
    {"icon-maskable-512.png", 512, Kind::FullBleed},
    {"apple-touch-icon.png", 180, Kind::FullBleed},
    {"favicon-32.png", 32, Kind::Art},
};

// An opaque square of deep blue with the art centred on it, alpha-blended.
std::vector<uint8_t> drawFullBleed(int size) {
    const int artSize = static_cast<int>(size * kFullBleedArt + 0.5);
    const int offset = (size - artSize) / 2;
    const std::vector<uint8_t> art = drawIcon(artSize);
    std::vector<uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint8_t* px = &out[(static_cast<std::size_t>(y) * size + x) * 4];
            const int ax = x - offset;
            const int ay = y - offset;
            const uint8_t* a = nullptr;
            if (ax >= 0 && ay >= 0 && ax < artSize && ay < artSize) {
                a = &art[(static_cast<std::size_t>(ay) * artSize + ax) * 4];
            }
            const int alpha = a != nullptr ? a[3] : 0;
            for (int c = 0; c < 3; ++c) {
                const int over = a != nullptr ? a[c] : 0;
                px[c] = static_cast<uint8_t>((over * alpha + kDeepBlue[c] * (255 - alpha) + 127) / 255);
            }
            px[3] = 255;
        }
    }
    return out;
}

}  // namespace

bool writeWebIcons(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (const WebIcon& icon : kWebIcons) {
        const std::vector<uint8_t> rgba =
            icon.kind == Kind::Art ? drawIcon(icon.size) : drawFullBleed(icon.size);
        const std::string path = (std::filesystem::path(dir) / icon.file).string();
        if (!png::writeFile(path, png::encode(rgba.data(), icon.size, icon.size, 4))) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
