// image.h — the game's images (raw RGB565 resources used in place) and the bitmap font.
#pragma once

#include <cstdint>

// An image is the resource's pixel data used in place: never copied or freed. Null draws nothing.
using Image = const uint16_t*;

// The image catalogue: resource ids of type "IMAGE", with their sizes.
enum ImageId : int {
    BoardBackground = 103,  // 240 x 320
    FontStrip = 104,        // 638 x 26
    TowerPalette = 105,     // 240 x 94
    TowerTiles = 106,       // 156 x 26
    HomeBackground = 107,   // 240 x 320
    TitleArt = 108,         // 240 x 188
    MenuButtons = 109,      // 216 x 125
    PanelHighlight = 110,   // 240 x 19
    RecordPanel = 111,      // 170 x 187
    KeyHighlight = 112,     // 16 x 18
    OkHighlight = 113,      // 33 x 25
    TutorialSheet = 122,    // 240 x 90
};

struct ImageSize {
    int id;
    int width;
    int height;
};
// The catalogue in start-up load order: 103, 104, 105, 106, 107, 108, 109, 110, 111, 113, 112, 122.
inline constexpr ImageSize kImageCatalogue[] = {
    {BoardBackground, 240, 320}, {FontStrip, 638, 26},   {TowerPalette, 240, 94},
    {TowerTiles, 156, 26},       {HomeBackground, 240, 320}, {TitleArt, 240, 188},
    {MenuButtons, 216, 125},     {PanelHighlight, 240, 19},  {RecordPanel, 170, 187},
    {OkHighlight, 33, 25},       {KeyHighlight, 16, 18},     {TutorialSheet, 240, 90},
};
inline constexpr int kImageCount = 12;

// Finds the "IMAGE" resource `id`; null when there is none.
Image loadImage(int id);

// The images loaded at start-up, by id (103..122); null until loaded or when missing.
// Owned here; the start-up sequence fills it with loadImage.
Image& gameImage(int id);
// Clears every loaded image (tests start from program start).
void resetGameImages();

// Draws a zero-terminated text with its first glyph's top-left at (x, y), 8 pixels per
// character, glyphs 11 x 13 from the loaded font strip (gameImage(FontStrip)); each glyph
// overlaps the previous one's last 3 columns. Style 0 white, any other value green.
// Bytes are signed: below 33, from 91 to 127 and 128 and up (negative) draw nothing but keep
// their 8-pixel step. A null text, or no font strip loaded, draws nothing.
void drawText(const char* text, int x, int y, int style);
