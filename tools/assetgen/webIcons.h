// webIcons.h — the browser page's icons, drawn from the desktop icon's art.
#pragma once

#include <string>

namespace assetgen {

// Writes into DIR (made when missing) the PNG files the page's manifest and index.html name:
// icon-192.png and icon-512.png (the art on transparency), icon-maskable-512.png and
// apple-touch-icon.png (180, opaque: the art on a full square of deep blue), favicon-32.png.
// False (with a line on stderr) when a file cannot be written.
bool writeWebIcons(const std::string& dir);

}  // namespace assetgen
