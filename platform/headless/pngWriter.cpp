// pngWriter.cpp — the headless display's pictures as PNG files.
#include "platform/headless/headless.h"

#include "media/pngEncoder.h"

namespace headless {

bool writePng(const std::string& path, const uint16_t* pixels, int width, int height) {
    const std::vector<uint8_t> rgb =
        png::rgbFrom565(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return png::writeFile(path, png::encode(rgb.data(), width, height, 3));
}

}  // namespace headless
