// catalogue.h — every resource the game embeds: its id, name, kind and, for pictures, its size.
//
// The one list three sides read: tools/assetgen makes one resource per entry (and stops the build
// when a picture comes out at another size), gfx and the game find the resources by these ids
// and take every image's width (the row stride of its copies) and height from here.
#pragma once

// The pictures (type "IMAGE"): raw RGB565, width x height pixels, in id order. One row each:
// X(Id, number, name, width, height) gives the ImageId, its resource number, its name (lower
// camel case) and its size. Everything that lists the pictures expands this: the ids, the
// catalogue below, the game's start-up loads (gfx/image.h) and assetgen, which draws picture Id
// with its maker makeId (tools/assetgen/rasterArt.h).
#define SKY_IMAGES(X)                                    \
    X(BoardBackground, 103, "boardBackground", 240, 320) \
    X(FontStrip, 104, "fontStrip", 638, 26)              \
    X(TowerPalette, 105, "towerPalette", 240, 94)        \
    X(TowerTiles, 106, "towerTiles", 156, 26)            \
    X(HomeBackground, 107, "homeBackground", 240, 320)   \
    X(TitleArt, 108, "titleArt", 240, 188)               \
    X(MenuButtons, 109, "menuButtons", 216, 125)         \
    X(PanelHighlight, 110, "panelHighlight", 240, 19)    \
    X(RecordPanel, 111, "recordPanel", 170, 187)         \
    X(KeyHighlight, 112, "keyHighlight", 16, 18)         \
    X(OkHighlight, 113, "okHighlight", 33, 25)           \
    X(ExtraFontStrip, 114, "extraFontStrip", 869, 26)    \
    X(TutorialSheet, 122, "tutorialSheet", 240, 90)

enum ImageId : int {
#define SKY_IMAGE_ID(id, number, name, width, height) id = number,
    SKY_IMAGES(SKY_IMAGE_ID)
#undef SKY_IMAGE_ID
};

// The sounds: four sampled effects (type "WAVE") and the music module (type "MOD").
enum SoundId : int {
    ClapsSound = 115,
    MusicModule = 120,
    ButtonsSound = 123,
    RemoveLongSound = 125,
    RemoveShortSound = 126,
};

// The desktop window's icon (type "ICON"): width x height RGBA pixels.
inline constexpr int kWindowIcon = 200;

enum class ResourceKind { Image, Wave, Module, Icon };

// The type name the embedded table files a kind under ("IMAGE", "WAVE", "MOD", "ICON").
[[nodiscard]] constexpr const char* resourceType(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Image:
            return "IMAGE";
        case ResourceKind::Wave:
            return "WAVE";
        case ResourceKind::Module:
            return "MOD";
        case ResourceKind::Icon:
            return "ICON";
    }
    return "";
}

struct ResourceInfo {
    int id;
    const char* name;  // lower camel case; names the generated file <id>_<name>.<type>
    ResourceKind kind;
    int width;   // pictures and the icon: pixels per row; 0 for sounds
    int height;  // pictures and the icon: rows; 0 for sounds
};

// In the order assetgen writes them into the embedded table: the pictures by id, the effects in
// the order the game loads them, the music, the icon.
inline constexpr ResourceInfo kResourceCatalogue[] = {
// clang-format off
#define SKY_IMAGE_ENTRY(id, number, name, width, height) {id, name, ResourceKind::Image, width, height},
    SKY_IMAGES(SKY_IMAGE_ENTRY)
#undef SKY_IMAGE_ENTRY
    // clang-format on
    {RemoveLongSound, "remove1", ResourceKind::Wave, 0, 0},
    {RemoveShortSound, "remove2", ResourceKind::Wave, 0, 0},
    {ClapsSound, "claps", ResourceKind::Wave, 0, 0},
    {ButtonsSound, "buttons", ResourceKind::Wave, 0, 0},
    {MusicModule, "music", ResourceKind::Module, 0, 0},
    {kWindowIcon, "windowIcon", ResourceKind::Icon, 64, 64},
};

// What resourceInfo gives for an id the catalogue does not hold.
inline constexpr ResourceInfo kUnknownResource = {0, "", ResourceKind::Image, 0, 0};

// The entry of resource `id`; kUnknownResource (no name, size 0 x 0) for an id not catalogued.
[[nodiscard]] constexpr const ResourceInfo& resourceInfo(int id) {
    for (const ResourceInfo& r : kResourceCatalogue) {
        if (r.id == id) return r;
    }
    return kUnknownResource;
}

// A picture's width (its row stride) and height in pixels.
[[nodiscard]] constexpr int imageWidth(ImageId id) {
    return resourceInfo(id).width;
}
[[nodiscard]] constexpr int imageHeight(ImageId id) {
    return resourceInfo(id).height;
}
