// Drawing primitives: exact pixels of lines, rectangles, copies and the shade mesh.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "gfx/frameBuffer.h"
#include "platform/headless/headless.h"

namespace {

using Pixel = std::pair<int, int>;

// Fixture that points the global backBuffer at its own 240 x 320 word vector, so each drawing call
// can be checked pixel by pixel through at() and pixelsOf().
class FrameBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        // The drawing functions write through the global backBuffer, so it must point at storage_
        // before any test draws.
        backBuffer = storage_.data();
        std::memset(storage_.data(), 0, kBackBufferBytes);
        penColor = 0;
    }
    // storage_ is destroyed with the fixture, so the global pointer is cleared rather than left
    // pointing at freed memory.
    void TearDown() override { backBuffer = nullptr; }

    // Row-major with 240 words per row: (239, 319) is word 319 * 240 + 239 = 76799, the last one.
    uint16_t at(int x, int y) const { return storage_[static_cast<std::size_t>(y) * 240 + x]; }

    // Every pixel of the given colour, in scan order.
    std::set<Pixel> pixelsOf(uint16_t colour) const {
        std::set<Pixel> out;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (at(x, y) == colour) out.insert({x, y});
        return out;
    }

    // The buffer plus guard words on both sides, to catch stray writes.
    std::vector<uint16_t> guarded_ = std::vector<uint16_t>(240 * 320 + 2 * 1024, 0xABCD);
    std::vector<uint16_t> storage_ = std::vector<uint16_t>(240 * 320);
};

// Each channel is cut to its high bits: r = 32 keeps 32 >> 3 = 4 and shifts it to bit 11, giving
// 0x2000; (7, 3, 7) loses every bit and gives 0.
TEST_F(FrameBufferTest, FillScreenConvertsToRgb565AndSetsThePen) {
    struct Case {
        int r, g, b;
        uint16_t colour;
    };
    const Case cases[] = {
        {255, 255, 255, 0xFFFF}, {32, 0, 0, 0x2000}, {7, 3, 7, 0}, {0, 255, 0, 0x07E0}, {0, 0, 255, 0x001F}};
    for (const Case& c : cases) {
        fillScreen(c.r, c.g, c.b);
        EXPECT_EQ(penColor, c.colour);
        EXPECT_EQ(at(0, 0), c.colour);
        EXPECT_EQ(at(239, 319), c.colour);
        EXPECT_EQ(pixelsOf(c.colour).size(), 240u * 320u);
    }
}

// The sets are compared exactly, so both ends must be plotted and the walk must start at the first
// point: 0,0 to 4,2 passes (1,1) and (3,2), while the reversed line passes (3,1) and (1,0).
TEST_F(FrameBufferTest, LinesFollowTheMidpointWalk) {
    struct Case {
        int x1, y1, x2, y2;
        std::set<Pixel> pixels;
    };
    const std::vector<Case> cases = {
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {5, 5, 5, 5, {{5, 5}}},
        {10, 10, 13, 10, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
        {7, 9, 7, 6, {{7, 9}, {7, 8}, {7, 7}, {7, 6}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        // Steep: one pixel per row, both ends included.
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
    };
    for (const Case& c : cases) {
        std::memset(storage_.data(), 0, kBackBufferBytes);
        // A pen colour other than the cleared 0 means pixelsOf finds only the line's pixels.
        penColor = 0x1234;
        drawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(pixelsOf(0x1234), c.pixels) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(FrameBufferTest, RectanglesOutlineAndFill) {
    penColor = 0x00FF;
    // Corners are inclusive: a 4 x 4 outline has 16 - 4 interior = 12 pixels, and the interior
    // point (3, 4) stays clear.
    drawRect(2, 3, 5, 6);
    EXPECT_EQ(pixelsOf(0x00FF).size(), 12u);
    EXPECT_EQ(at(2, 3), 0x00FF);
    EXPECT_EQ(at(5, 6), 0x00FF);
    EXPECT_EQ(at(3, 4), 0);

    std::memset(storage_.data(), 0, kBackBufferBytes);
    // Columns 10..12 by rows 20..21 give 3 * 2 = 6 pixels.
    fillRect(10, 20, 12, 21);
    EXPECT_EQ(pixelsOf(0x00FF).size(), 6u);

    // y2 < y1 draws nothing; x2 < x1 draws each row leftwards.
    std::memset(storage_.data(), 0, kBackBufferBytes);
    fillRect(10, 21, 12, 20);
    EXPECT_TRUE(pixelsOf(0x00FF).empty());
    fillRect(12, 20, 10, 20);
    EXPECT_EQ(pixelsOf(0x00FF), (std::set<Pixel>{{10, 20}, {11, 20}, {12, 20}}));

    // A one-pixel rectangle plots a single pixel.
    std::memset(storage_.data(), 0, kBackBufferBytes);
    // The bottom-right corner is the last pixel the screen holds, so an inclusive bound must not
    // be clipped away there.
    fillRect(239, 319, 239, 319);
    EXPECT_EQ(pixelsOf(0x00FF), (std::set<Pixel>{{239, 319}}));
}

TEST_F(FrameBufferTest, CopiesSkipTransparentPixels) {
    const uint16_t image[2 * 3] = {1, 0, 3, 4, 5, 0};  // 3 wide, 2 high
    // Arguments are rows then columns: 2 rows of 3 words each.
    blitImage(image, 100, 200, 2, 3);
    EXPECT_EQ(at(100, 200), 1);
    EXPECT_EQ(at(101, 200), 0);
    EXPECT_EQ(at(102, 200), 3);
    EXPECT_EQ(at(100, 201), 4);
    EXPECT_EQ(at(101, 201), 5);

    std::memset(storage_.data(), 0, kBackBufferBytes);
    // Region (1, 0) of size 2 x 2 from the same image.
    blitRegion(image, 1, 0, 3, 7, 8, 2, 2);
    EXPECT_EQ(at(7, 8), 0);
    EXPECT_EQ(at(8, 8), 3);
    EXPECT_EQ(at(7, 9), 5);
    EXPECT_EQ(at(8, 9), 0);

    // An all-zero image and a null image change nothing.
    std::memset(storage_.data(), 0x11, kBackBufferBytes);
    // With every word at 0x1111, any write of a zero or any stray pixel would lower the
    // full-screen count checked below.
    const uint16_t blank[4] = {0, 0, 0, 0};
    blitImage(blank, 0, 0, 2, 2);
    blitImage(nullptr, 0, 0, 2, 2);
    blitRegion(nullptr, 0, 0, 2, 0, 0, 2, 2);
    EXPECT_EQ(pixelsOf(0x1111).size(), 240u * 320u);
}

// Each refused case has a negative coordinate, a destination one past the screen's last column or
// row, or a non-positive row or column count; the image is all 9s, so any copy at all would show.
TEST_F(FrameBufferTest, RegionCopyRefusesBadArguments) {
    const uint16_t image[4] = {9, 9, 9, 9};
    struct Case {
        int sx, sy, dx, dy, rows, cols;
    };
    const Case refused[] = {{-1, 0, 0, 0, 2, 2}, {0, -1, 0, 0, 2, 2},  {0, 0, -1, 0, 2, 2},
                            {0, 0, 0, -1, 2, 2}, {0, 0, 240, 0, 2, 2}, {0, 0, 0, 320, 2, 2},
                            {0, 0, 0, 0, -1, 2}, {0, 0, 0, 0, 2, -1},  {0, 0, 0, 0, 0, 2},
                            {0, 0, 0, 0, 2, 0}};
    for (const Case& c : refused) {
        blitRegion(image, c.sx, c.sy, 2, c.dx, c.dy, c.rows, c.cols);
    }
    EXPECT_TRUE(pixelsOf(9).empty());
}

TEST_F(FrameBufferTest, NothingIsWrittenOutsideTheBuffer) {
    // The buffer sits in the middle of a guarded block; calls that run off the screen must leave
    // the guards alone.
    backBuffer = guarded_.data() + 1024;
    // Only the 240 x 320 words between the guards are cleared; the guards keep 0xABCD.
    std::fill(backBuffer, backBuffer + 240 * 320, 0);
    penColor = 0x7777;
    drawLine(-50, -50, 300, 400);
    fillRect(230, 310, 260, 340);
    const std::vector<uint16_t> img(64 * 64, 0x5555);
    blitImage(img.data(), 200, 300, 64, 64);
    blitImage(img.data(), -30, -30, 64, 64);
    blitRegion(img.data(), 0, 0, 64, 239, 319, 64, 64);
    // Checks 1024 words at each end of the guarded block, one full guard on each side.
    for (int i = 0; i < 1024; ++i) {
        ASSERT_EQ(guarded_[static_cast<std::size_t>(i)], 0xABCD) << i;
        ASSERT_EQ(guarded_[guarded_.size() - 1 - static_cast<std::size_t>(i)], 0xABCD) << i;
    }
    // Inside the screen the calls still draw.
    EXPECT_EQ(backBuffer[319 * 240 + 239], 0x5555);
    // (235, 315) lies inside both the rectangle and the first 64 x 64 copy; the copy runs later,
    // so its 0x5555 wins.
    EXPECT_EQ(backBuffer[315 * 240 + 235], 0x5555);
}

// The shade zeroes every pixel whose x + y is even: (239, 319) sums to 558 and is zeroed, and half
// of the 76800 pixels remain white.
TEST_F(FrameBufferTest, ShadeLeavesACheckerboard) {
    fillScreen(255, 255, 255);
    shadeScreen();
    EXPECT_EQ(penColor, 0);
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(1, 0), 0xFFFF);
    EXPECT_EQ(at(0, 1), 0xFFFF);
    EXPECT_EQ(at(239, 319), 0);
    EXPECT_EQ(pixelsOf(0).size(), 240u * 320u / 2);
}

// Bounds are inclusive on all four sides and are not clipped to the screen: (240, 320) counts as
// inside.
TEST_F(FrameBufferTest, PointInRectIncludesEveryEdge) {
    struct Case {
        int x, y, x1, y1, x2, y2, inside;
    };
    const Case cases[] = {
        {240, 320, 184, 301, 240, 320, 1}, {184, 301, 184, 301, 240, 320, 1},
        {183, 301, 184, 301, 240, 320, 0}, {184, 300, 184, 301, 240, 320, 0},
        {241, 310, 184, 301, 240, 320, 0}, {200, 321, 184, 301, 240, 320, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pointInRect(c.x, c.y, c.x1, c.y1, c.x2, c.y2), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(FrameBufferTest, PresentHonoursTheDisplayRowStep) {
    // A display with 512-byte rows: 8 words of gap after each 480 bytes copied.
    headless::setDisplayProperties({240, 320, 2, 512, 16, 0x80});
    ASSERT_TRUE(platform::openDisplay());
    // present() reads the row step from the global displayProps, so it must be refreshed after the
    // display is opened.
    displayProps = platform::displayProperties();
    // x + y differs along each row and down each column, so a wrong row step or offset would
    // change the presented frame.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x)
            storage_[static_cast<std::size_t>(y) * 240 + x] = static_cast<uint16_t>(x + y);
    present();
    EXPECT_EQ(headless::presentCount(), 1);
    EXPECT_EQ(headless::presentedFrame(), storage_);

    // With the display suspended there is no frame memory: nothing is presented.
    platform::suspendDisplay();
    // The count stays at 1, so this present() delivers no frame.
    present();
    EXPECT_EQ(headless::presentCount(), 1);
}

}  // namespace
