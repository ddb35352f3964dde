// frameBuffer.cpp — the back buffer and its primitives.
#include "gfx/frameBuffer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

uint16_t* backBuffer = nullptr;
uint16_t penColor = 0;
platform::DisplayProperties displayProps;

static_assert(std::endian::native == std::endian::little,
              "RGB565 pixels are stored little-endian, as the display takes them");

namespace {

constexpr int kPixelCount = kScreenWidth * kScreenHeight;

// Every store goes through here: an index outside the buffer is dropped. Screens only ever draw
// inside it; this keeps a stray call from corrupting memory.
inline void putPixel(long index, uint16_t colour) {
    if (index >= 0 && index < kPixelCount) backBuffer[index] = colour;
}

// Stores `colour` at the buffer indices first..last (inclusive, any order), dropping those
// outside the buffer.
void fillSpan(long first, long last, uint16_t colour) {
    if (first > last) std::swap(first, last);
    first = std::max(first, 0L);
    last = std::min(last, static_cast<long>(kPixelCount) - 1);
    if (first <= last) std::fill(backBuffer + first, backBuffer + last + 1, colour);
}

// Copies one row of an image, skipping 0 pixels, to the buffer index `dst`, dropping what falls
// outside the buffer. Written without a branch per pixel so the compiler can vectorise it.
void copyRow(const uint16_t* src, long dst, int cols) {
    long first = 0;
    long last = cols;
    if (dst < 0) first = -dst;
    if (dst + last > kPixelCount) last = kPixelCount - dst;
    if (first >= last) return;
    // Image and back buffer never overlap.
    uint16_t* __restrict out = backBuffer + (dst + first);
    const uint16_t* __restrict in = src + first;
    const long count = last - first;
    for (long c = 0; c < count; ++c) {
        const uint16_t p = in[c];
        out[c] = p != 0 ? p : out[c];
    }
}

}  // namespace

void present() {
    uint8_t* frame = platform::beginDraw();
    if (frame == nullptr) return;
    // Displays narrower or shorter than the screen, or with rows closer than 480 bytes, cannot
    // take the copy; nothing is copied to them.
    const bool fits = displayProps.width >= kScreenWidth && displayProps.height >= kScreenHeight &&
                      displayProps.rowStep >= kScreenWidth * 2;
    if (backBuffer != nullptr && fits) {
        // The gap after each copied row, in whole 32-bit words.
        const int32_t rowPixels = displayProps.rowStep >> 1;
        const uint32_t gapWords = static_cast<uint32_t>(rowPixels - displayProps.width) >> 1;
        const std::size_t gapBytes = static_cast<std::size_t>(gapWords) * 4;
        const uint8_t* src = reinterpret_cast<const uint8_t*>(backBuffer);
        uint8_t* dst = frame;
        for (int row = 0; row < kScreenHeight; ++row) {
            std::memcpy(dst, src, kScreenWidth * 2);
            src += kScreenWidth * 2;
            dst += kScreenWidth * 2 + gapBytes;
        }
    }
    platform::endDraw();
}

void fillScreen(int r, int g, int b) {
    const uint16_t colour = rgb565(r, g, b);
    penColor = colour;
    if (backBuffer == nullptr) return;
    for (int i = 0; i < kPixelCount; ++i) backBuffer[i] = colour;
}

void drawLine(int x1, int y1, int x2, int y2) {
    if (backBuffer == nullptr) return;
    if (y1 == y2) {
        // A horizontal line covers the same pixels whichever way it is walked.
        const long row = static_cast<long>(y1) * kScreenWidth;
        fillSpan(row + x1, row + x2, penColor);
        return;
    }
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int colStep = x2 < x1 ? -1 : 1;
    const int rowStep = y2 < y1 ? -kScreenWidth : kScreenWidth;
    const bool steep = dx < dy;
    const int major = steep ? dy : dx;
    const int minor = steep ? dx : dy;
    const int majorStep = steep ? rowStep : colStep;
    const int minorStep = steep ? colStep : rowStep;
    int error = major / 2;
    long index = static_cast<long>(y1) * kScreenWidth + x1;
    for (int i = 0; i <= major; ++i) {
        putPixel(index, penColor);
        error += minor;
        if (error >= major) {
            error -= major;
            index += minorStep;
        }
        index += majorStep;
    }
}

void drawRect(int x1, int y1, int x2, int y2) {
    drawLine(x1, y1, x2, y1);
    drawLine(x1, y2, x2, y2);
    drawLine(x1, y1, x1, y2);
    drawLine(x2, y1, x2, y2);
}

void fillRect(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y) drawLine(x1, y, x2, y);
}

void blitImage(const uint16_t* pixels, int x, int y, int rows, int cols) {
    if (pixels == nullptr || backBuffer == nullptr) return;
    for (int r = 0; r < rows; ++r) {
        copyRow(pixels + static_cast<long>(r) * cols, static_cast<long>(y + r) * kScreenWidth + x, cols);
    }
}

void blitRegion(const uint16_t* pixels, int sx, int sy, int srcStride, int dx, int dy, int rows, int cols) {
    if (pixels == nullptr || backBuffer == nullptr) return;
    if (sx < 0 || sy < 0 || dx < 0 || dy < 0 || dx >= kScreenWidth || dy >= kScreenHeight || rows < 0 ||
        cols < 0) {
        return;
    }
    const uint16_t* start = pixels + static_cast<long>(sy) * srcStride + sx;
    for (int r = 0; r < rows; ++r) {
        copyRow(start + static_cast<long>(r) * srcStride, static_cast<long>(dy + r) * kScreenWidth + dx,
                cols);
    }
}

void shadeScreen() {
    penColor = 0;
    if (backBuffer == nullptr) return;
    // Every pixel whose x + y is even: two pixels per 32-bit word (the left one in the low half,
    // little-endian), so even rows keep the high halves and odd rows the low halves.
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint32_t keep = (y & 1) == 0 ? 0xFFFF0000u : 0x0000FFFFu;
        uint16_t* row = backBuffer + y * kScreenWidth;
        for (int x = 0; x < kScreenWidth; x += 2) {
            uint32_t pair;
            std::memcpy(&pair, row + x, sizeof pair);
            pair &= keep;
            std::memcpy(row + x, &pair, sizeof pair);
        }
    }
}

int pointInRect(int x, int y, int x1, int y1, int x2, int y2) {
    return (x1 <= x && x <= x2 && y1 <= y && y <= y2) ? 1 : 0;
}
