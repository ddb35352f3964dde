// frameBuffer.h — the 240 x 320 RGB565 back buffer, the pen colour and the drawing primitives.
//
// Coordinates: x 0..239 rightwards, y 0..319 downwards; pixel (x, y) is backBuffer[y * 240 + x].
// Rectangles are two inclusive corners. Colour 0 is transparent in both image copies.
// The primitives keep their exact pixel results for everything inside the screen and never
// write outside the 153,600-byte buffer: a pixel that would land outside it is dropped.
#pragma once

#include <cstdint>

#include "platform/platform.h"

using platform::kScreenHeight;
using platform::kScreenWidth;
inline constexpr int kBackBufferBytes = kScreenWidth * kScreenHeight * 2;  // 153600

// The back buffer; allocated and freed by the shell. Null outside a running game.
extern uint16_t* backBuffer;
// The colour of drawLine, drawRect and fillRect; set by fillScreen and shadeScreen. Starts at 0.
extern uint16_t penColor;
// What the display reported when it was opened (written by the shell, read by present).
extern platform::DisplayProperties displayProps;

// RGB565 from 8-bit components: top 5 bits of red and blue, top 6 of green.
constexpr uint16_t rgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xF8) >> 3));
}

// Copies the back buffer to the display; copies nothing when no frame memory is available.
void present();
// Fills the whole buffer with the colour of (r, g, b) and makes it the pen colour.
void fillScreen(int r, int g, int b);
// Line from (x1, y1) to (x2, y2), both ends included: max(|dx|, |dy|) + 1 pixels (midpoint walk).
void drawLine(int x1, int y1, int x2, int y2);
// Outline: top, bottom, left, right edges in that order.
void drawRect(int x1, int y1, int x2, int y2);
// Rows y1..y2 drawn as lines from x1 to x2; nothing when y2 < y1.
void fillRect(int x1, int y1, int x2, int y2);
// Copies a cols x rows image to (x, y), skipping 0 pixels. Null pixels draw nothing.
void blitImage(const uint16_t* pixels, int x, int y, int rows, int cols);
// Copies the cols x rows region at (sx, sy) of an image with rows srcStride pixels apart to
// (dx, dy), skipping 0 pixels. Refuses null pixels, negative origins or sizes, and a
// destination origin off the screen.
void blitRegion(const uint16_t* pixels, int sx, int sy, int srcStride, int dx, int dy, int rows, int cols);
// Blacks out every pixel whose x + y is even; penColor becomes 0.
void shadeScreen();
// 1 when x1 <= x <= x2 and y1 <= y <= y2 (all edges included), else 0.
int pointInRect(int x, int y, int x1, int y1, int x2, int y2);
