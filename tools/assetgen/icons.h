// icons.h — the desktop icon: a night skyline of three towers on a deep blue tile, drawn at the
// usual icon sizes as RGBA PNG files, and as one SVG, for the desktop's menus and software centres.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"

namespace assetgen {

// The sizes (square, in pixels) that writeIcons makes.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon's file name without extension: the game's application id, which names its menu
// entry and its AppStream metadata too (cmake/Install.cmake installs them under that id).
inline constexpr char kIconName[] = "io.github.korvel.skytally";

// The icon at `size` x `size` pixels (size >= 1): row-major RGBA, 4 bytes a pixel, not
// premultiplied. Small sizes leave out the windows and the antenna, which would only blur there.
std::vector<uint8_t> drawIcon(int size);

// The same drawing as an SVG document (256 x 256 view box) with every detail: the icon theme's
// scalable icon.
std::string scalableIcon();

// Adds the window's own icon, embedded for the desktop window (kWindowIcon in
// resources/catalogue.h, which gives its size): RGBA as drawIcon gives it.
void makeWindowIcon(AssetList& out);

// Writes DIR/hicolor/NxN/apps/<kIconName>.png for every size of kIconSizes and
// DIR/hicolor/scalable/apps/<kIconName>.svg, the layout of the desktop's icon theme folders.
// False (with a line on stderr) when a file cannot be written.
bool writeIcons(const std::string& dir);

}  // namespace assetgen
