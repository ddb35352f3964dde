// catalogue.h — every resource the game embeds: its id, name, kind and, for pictures, its size.
//
// The one list three sides read: tools/assetgen makes one resource per entry (and stops the build
// when a picture comes out at another size), gfx and the game find the resources by these ids
// and take every image's width (the row stride of its copies) and height from here.
#pragma once

// The pictures (type "IMAGE"): raw RGB565, width x height pixels.
enum ImageId : int {
    BoardBackground = 103,
    FontStrip = 104,
    TowerPalette = 105,
    TowerTiles = 106,
    HomeBackground = 107,
    TitleArt = 108,
    MenuButtons = 109,
    PanelHighlight = 110,
    RecordPanel = 111,
    KeyHighlight = 112,
    OkHighlight = 113,
    TutorialSheet = 122,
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
    {BoardBackground, "boardBackground", ResourceKind::Image, 240, 320},
    {FontStrip, "fontStrip", ResourceKind::Image, 638, 26},
    {TowerPalette, "towerPalette", ResourceKind::Image, 240, 94},
    {TowerTiles, "towerTiles", ResourceKind::Image, 156, 26},
    {HomeBackground, "homeBackground", ResourceKind::Image, 240, 320},
    {TitleArt, "titleArt", ResourceKind::Image, 240, 188},
    {MenuButtons, "menuButtons", ResourceKind::Image, 216, 125},
    {PanelHighlight, "panelHighlight", ResourceKind::Image, 240, 19},
    {RecordPanel, "recordPanel", ResourceKind::Image, 170, 187},
    {KeyHighlight, "keyHighlight", ResourceKind::Image, 16, 18},
    {OkHighlight, "okHighlight", ResourceKind::Image, 33, 25},
    {TutorialSheet, "tutorialSheet", ResourceKind::Image, 240, 90},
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
