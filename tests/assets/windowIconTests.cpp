// The embedded window icon: a 64 x 64 RGBA picture, transparent in its corners, opaque inside.
#include <gtest/gtest.h>

#include "resources/resources.h"

namespace {

TEST(WindowIcon, IsA64PixelSquareWithTransparentCorners) {
    const resources::ResourceEntry* icon = resources::findResource(200, "ICON");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->size, 64u * 64u * 4u);
    auto alpha = [&](int x, int y) { return icon->data[(static_cast<std::size_t>(y) * 64 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(63, 63), 0);
    EXPECT_EQ(alpha(32, 32), 255);
    // The icon is not an image of the game: the image lookup does not offer it.
    EXPECT_EQ(resources::findResource(200, "IMAGE"), nullptr);
}

}  // namespace
