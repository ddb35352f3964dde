// The version the player sees agrees with the project's (CMakeLists.txt's project(), here as
// SKY_PROJECT_VERSION): the window title, which --version prints and by which a second start
// finds the running game, and the version painted at the foot of the credits.
#include <gtest/gtest.h>

#include <string>

#include "app/shell.h"
#include "game/gameState.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"
#include "tests/flow/gameSession.h"

namespace flow {
namespace {

using Version = GameSession;

const std::string kVersion = SKY_PROJECT_VERSION;

TEST(VersionTitle, TheWindowTitleNamesTheProjectVersion) {
    EXPECT_EQ(std::string(kWindowTitle), "Skytally v" + kVersion);
}

// The credits' foot, below the last name, is the home background with the line "V" + version
// at (204, 306) and nothing else: drawn again by hand, it must give the same pixels.
TEST_F(Version, TheCreditsShowTheProjectVersion) {
    play([&] {
        tap(200, 210);  // QUIT
        frames(1);
        ASSERT_EQ(gameState.screen, ScreenState::Credits);
        constexpr int kTop = 290;
        const std::vector<uint16_t> shown = region(0, kTop, kScreenWidth - 1, kScreenHeight - 1);

        blitImage(gameImage(HomeBackground), 0, 0, kScreenHeight, kScreenWidth);
        drawText(("V" + kVersion).c_str(), 204, 306, 0);
        int differing = 0;
        for (int y = kTop; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                differing += shown[static_cast<std::size_t>((y - kTop) * kScreenWidth + x)] !=
                             backBuffer[y * kScreenWidth + x];
            }
        }
        EXPECT_EQ(differing, 0) << "the credits' version line is not \"V" << kVersion << "\"";
    });
}

}  // namespace
}  // namespace flow
