// pngEncoder.cpp — PNG with stored deflate blocks: larger files, but no compressor to carry.
#include "media/pngEncoder.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace png {

namespace {

// Table-driven CRC-32, the checksum every PNG chunk ends with; the table is built once, on the
// first call.
uint32_t crc32(const uint8_t* data, std::size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    // PNG stores its integers most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    putBe32(out, static_cast<uint32_t>(body.size()));
    // The CRC covers the type and the body but not the length, so it starts after the length word.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBe32(out, crc32(&out[start], out.size() - start));
}

// Repeats the top bits in the low ones so the full range maps to the full range: 31 gives 255, 16
// gives 132 and 0 gives 0; widen6 maps 63 to 255.
uint8_t widen5(unsigned v) {
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}
uint8_t widen6(unsigned v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

}  // namespace

std::vector<uint8_t> encode(const uint8_t* pixels, int width, int height, int channels) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + rowBytes));
    // Each row is a filter byte followed by rowBytes bytes, read with no padding between rows.
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const uint8_t* row = pixels + static_cast<std::size_t>(y) * rowBytes;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // A zlib stream of stored blocks of at most 65535 bytes, then the Adler-32 of the data.
    std::vector<uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    // This is a do loop, so an empty image still gets one final stored block of length 0.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        // The block header byte holds only the final flag, and type bits of zero mean a stored
        // block; LEN follows, least significant byte first, then its complement NLEN.
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // The Adler-32 of the uncompressed data, reduced at each byte so that a and b never overflow;
    // it is appended most significant first, b then a.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    putBe32(z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    putBe32(ihdr, static_cast<uint32_t>(width));
    putBe32(ihdr, static_cast<uint32_t>(height));
    // Any channel count other than 4 is described as RGB, so the data must then have 3 channels.
    const uint8_t colourType = channels == 4 ? 6 : 2;  // RGBA or RGB
    ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
    putChunk(out, "IHDR", ihdr);
    putChunk(out, "IDAT", z);
    putChunk(out, "IEND", {});
    return out;
}

// Red is the top 5 bits, green the middle 6 and blue the low 5: 0xFFFF gives 255, 255, 255.
std::vector<uint8_t> rgbFrom565(const uint16_t* pixels, std::size_t count) {
    std::vector<uint8_t> rgb;
    rgb.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const uint16_t p = pixels[i];
        rgb.push_back(widen5(p >> 11));
        rgb.push_back(widen6((p >> 5) & 0x3F));
        rgb.push_back(widen5(p & 0x1F));
    }
    return rgb;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a short write, and its result counts too, since it writes out
    // whatever stdio still holds.
    return std::fclose(f) == 0 && ok;
}

}  // namespace png
