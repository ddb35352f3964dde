// images.cpp — the twelve IMAGE resources: each maker's pixels checked against its catalogue
// size and stored as little-endian RGB565.
#include <cstdio>
#include <cstdlib>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

struct ImageEntry {
    int id;
    const char* name;
    int width;
    int height;
    Pixels (*make)();
};

// Numeric id order; sizes as the game draws them.
constexpr ImageEntry kImages[] = {
    {103, "boardBackground", 240, 320, makeBoardBackground},
    {104, "fontStrip", 638, 26, makeFontStrip},
    {105, "towerPalette", 240, 94, makeTowerPalette},
    {106, "towerTiles", 156, 26, makeTowerTiles},
    {107, "homeBackground", 240, 320, makeHomeBackground},
    {108, "titleArt", 240, 188, makeTitleArt},
    {109, "menuButtons", 216, 125, makeMenuButtons},
    {110, "panelHighlight", 240, 19, makePanelHighlight},
    {111, "recordPanel", 170, 187, makeRecordPanel},
    {112, "keyHighlight", 16, 18, makeKeyHighlight},
    {113, "okHighlight", 33, 25, makeOkHighlight},
    {122, "tutorialSheet", 240, 90, makeTutorialSheet},
};

}  // namespace

void makeImages(AssetList& out) {
    for (const ImageEntry& e : kImages) {
        const Pixels pixels = e.make();
        if (pixels.size() != static_cast<size_t>(e.width) * e.height) {
            // A maker that draws the wrong size is a bug in this tool; stop the build.
            std::fprintf(stderr, "assetgen: image %d has %zu pixels, expected %d x %d\n", e.id,
                         pixels.size(), e.width, e.height);
            std::exit(1);
        }
        Asset a;
        a.id = e.id;
        a.type = "IMAGE";
        a.name = e.name;
        a.width = e.width;
        a.height = e.height;
        a.bytes = rgb565Bytes(pixels);
        out.push_back(std::move(a));
    }
}

}  // namespace assetgen
