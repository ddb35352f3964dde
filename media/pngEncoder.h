// pngEncoder.h — 8-bit RGB and RGBA pictures as PNG bytes, with no library (stored deflate).
//
// Standalone (library sky_media): the headless backend writes its screenshots with it, and
// assetgen its previews and icons, without either linking the other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png {

// `pixels` holds width x height pixels of `channels` bytes each (3 = RGB, 4 = RGBA), row-major.
std::vector<uint8_t> encode(const uint8_t* pixels, int width, int height, int channels);

// RGB565 pixels widened to 8 bits per channel (top bits repeated into the low ones).
std::vector<uint8_t> rgbFrom565(const uint16_t* pixels, std::size_t count);

// Writes bytes to a file; false when it cannot be written completely.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace png
