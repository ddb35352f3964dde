// windowsIcon.cpp — the .ico file: a directory of images, each a bottom-up 32-bit DIB.
//
// Every image is stored as a DIB rather than PNG: Windows reads both, but resource compilers and
// older shells handle only DIBs everywhere. The DIB's height counts the colour rows and the AND
// mask's rows together; with an alpha channel the mask is unused by Windows but must be present,
// so it is written from the alpha (opaque = 0) for readers that still look at it.
#include "tools/assetgen/windowsIcon.h"

#include <cstdio>
#include <fstream>

#include "tools/assetgen/icons.h"

namespace assetgen {

namespace {

constexpr std::size_t kDirectoryHeaderSize = 6;
constexpr std::size_t kDirectoryEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One image: BITMAPINFOHEADER, BGRA rows from the bottom up, then the 1-bit AND mask whose rows
// are padded to 32 bits.
std::vector<uint8_t> iconImage(int size) {
    const std::vector<uint8_t> rgba = drawIcon(size);
    const auto n = static_cast<uint32_t>(size);
    const uint32_t maskStride = (n + 31) / 32 * 4;
    std::vector<uint8_t> out;
    put32(out, kBitmapHeaderSize);
    put32(out, n);
    put32(out, n * 2);  // colour rows and mask rows
    put16(out, 1);      // planes
    put16(out, 32);     // bits per pixel
    put32(out, 0);      // BI_RGB
    put32(out, n * n * 4 + maskStride * n);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < size; ++x) {
            const uint8_t alpha =
                rgba[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4 + 3];
            if (alpha == 0) row[static_cast<std::size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<uint8_t> windowsIconFile() {
    constexpr std::size_t count = std::size(kWindowsIconSizes);
    std::vector<std::vector<uint8_t>> images;
    for (int size : kWindowsIconSizes) images.push_back(iconImage(size));

    std::vector<uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // type: icon
    put16(out, count);
    auto offset = static_cast<uint32_t>(kDirectoryHeaderSize + kDirectoryEntrySize * count);
    for (std::size_t i = 0; i < count; ++i) {
        const int size = kWindowsIconSizes[i];
        // A width or height of 256 does not fit the byte and is written as 0.
        out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
        out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
        out.push_back(0);  // colours in a palette: none
        out.push_back(0);  // reserved
        put16(out, 1);     // planes
        put16(out, 32);    // bits per pixel
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

bool writeWindowsIcon(const std::string& path) {
    const std::vector<uint8_t> bytes = windowsIconFile();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
