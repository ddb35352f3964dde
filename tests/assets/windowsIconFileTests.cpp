// The Windows .ico: a directory of every size, each image the drawn icon as a bottom-up BGRA DIB
// with an AND mask that is set exactly where the icon is transparent.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "tools/assetgen/icons.h"
#include "tools/assetgen/windowsIcon.h"

namespace {

// Reads a little-endian 16-bit value. Using at() makes an offset past the end throw, so a short
// file fails the test instead of being read out of range.
uint32_t le16(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b.at(at) | (b.at(at + 1) << 8));
}
uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}

TEST(WindowsIconFile, EverySizeIsTheDrawnIconBottomUpWithItsMask) {
    const std::vector<uint8_t> ico = assetgen::windowsIconFile();
    const std::size_t count = std::size(assetgen::kWindowsIconSizes);
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(le16(ico, 0), 0u);
    EXPECT_EQ(le16(ico, 2), 1u) << "type icon";
    ASSERT_EQ(le16(ico, 4), count);

    // The directory is a 6-byte header plus one 16-byte entry per size, and the first image
    // follows it directly. With 3 sizes, for example, it starts at 6 + 48 = 54.
    std::size_t expectedOffset = 6 + 16 * count;
    for (std::size_t i = 0; i < count; ++i) {
        const int size = assetgen::kWindowsIconSizes[i];
        SCOPED_TRACE(size);
        const auto n = static_cast<std::size_t>(size);
        const std::size_t entry = 6 + 16 * i;
        // A width or height of 256 cannot fit in the entry's byte, so it is written as 0.
        EXPECT_EQ(ico[entry], size >= 256 ? 0 : size);
        EXPECT_EQ(ico[entry + 1], size >= 256 ? 0 : size);
        EXPECT_EQ(le16(ico, entry + 4), 1u);
        EXPECT_EQ(le16(ico, entry + 6), 32u);
        const std::size_t bytes = le32(ico, entry + 8);
        const std::size_t offset = le32(ico, entry + 12);
        ASSERT_EQ(offset, expectedOffset) << "images follow each other without gaps";
        // Each mask row is padded to a whole number of 32-bit words. For n = 48 that is (48 + 31)
        // / 32 * 4 = 8 bytes.
        const std::size_t maskStride = (n + 31) / 32 * 4;
        // The image is a 40-byte header, then n*n*4 colour bytes, then the mask. For n = 16 that
        // is 40 + 1024 + 64 = 1128 bytes.
        ASSERT_EQ(bytes, 40 + n * n * 4 + maskStride * n);
        ASSERT_LE(offset + bytes, ico.size());
        expectedOffset += bytes;

        EXPECT_EQ(le32(ico, offset), 40u);
        EXPECT_EQ(le32(ico, offset + 4), n);
        EXPECT_EQ(le32(ico, offset + 8), 2 * n) << "colour and mask rows";
        EXPECT_EQ(le16(ico, offset + 14), 32u);
        EXPECT_EQ(le32(ico, offset + 16), 0u) << "uncompressed";

        const std::vector<uint8_t> rgba = assetgen::drawIcon(size);
        const std::size_t pixels = offset + 40;
        const std::size_t mask = pixels + n * n * 4;
        int wrong = 0;
        int wrongMask = 0;
        for (std::size_t y = 0; y < n; ++y) {
            // Row y of the drawn icon is stored as row n - 1 - y, so y = 0 ends up last.
            const std::size_t row = n - 1 - y;  // bottom-up
            for (std::size_t x = 0; x < n; ++x) {
                const uint8_t* want = &rgba[(y * n + x) * 4];
                const uint8_t* got = &ico[pixels + (row * n + x) * 4];
                // Stored pixels are BGRA and drawn ones RGBA: bytes 0 and 2 swap places, while
                // green and alpha stay where they are.
                if (got[0] != want[2] || got[1] != want[1] || got[2] != want[0] || got[3] != want[3]) ++wrong;
                // Mask bits run from the high bit down. For x = 9 that is byte 1, bit 0x40.
                const bool masked = (ico[mask + row * maskStride + x / 8] & (0x80 >> (x % 8))) != 0;
                if (masked != (want[3] == 0)) ++wrongMask;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels differing from the drawn icon";
        EXPECT_EQ(wrongMask, 0) << "mask bits differing from the transparency";
    }
    EXPECT_EQ(ico.size(), expectedOffset) << "nothing after the last image";
}

}  // namespace
