// What the screens put on the display, probed on the presented frames: the home menu's pressed
// button, the new-record keyboard, the shaded completion screens with their texts, and the
// tutorial's reveal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/boardPlay.h"
#include "game/screens.h"
#include "gfx/image.h"
#include "tests/flow/gameSession.h"

namespace flow {
namespace {

using ScreenFlow = GameSession;

constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kWhite = 0xFFFF;

int countColour(const std::vector<uint16_t>& pixels, uint16_t colour) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

// Every non-transparent pixel of the `rows` x 108 strip at (sourceX, sourceY) of the menu
// button image shows at (132, y).
void expectMenuStrip(int sourceX, int sourceY, int rows, int y) {
    const Image buttons = gameImage(MenuButtons);
    ASSERT_NE(buttons, nullptr);
    int compared = 0;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < 108; ++i) {
            const uint16_t want = buttons[(sourceY + j) * 216 + sourceX + i];
            if (want == 0) continue;
            ASSERT_EQ(GameSession::pixel(132 + i, y + j), want) << "at " << 132 + i << ", " << y + j;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

TEST_F(ScreenFlow, HomeMenuShowsTheHeldButtonHighlighted) {
    play([&] {
        expectMenuStrip(0, 7, 35, 121);  // PLAY, normal
        down(200, 140);
        frames(1);
        expectMenuStrip(108, 7, 35, 121);  // PLAY, highlighted
        expectMenuStrip(0, 42, 35, 156);   // HELP, normal
        expectMenuStrip(0, 77, 35, 191);   // QUIT, normal
        up(200, 210);
        EXPECT_EQ(gameState.screen, ScreenState::Credits);
    });
}

TEST_F(ScreenFlow, NewRecordKeyShowsPressedOnlyWhileHeldAndNotWhenTheNameIsFull) {
    play([&] {
        toBoard();
        completeLevel();
        ASSERT_EQ(gameState.screen, ScreenState::NewRecord);
        frames(1);
        const TapRect b = keyRect(2);
        const auto idle = region(b.x1, b.y1, b.x2, b.y2);
        down(keyX(2), keyY(2));
        frames(1);
        EXPECT_NE(region(b.x1, b.y1, b.x2, b.y2), idle);
        up(keyX(2), keyY(2));
        frames(1);
        EXPECT_EQ(region(b.x1, b.y1, b.x2, b.y2), idle);
        // The typed letter shows in the name box.
        EXPECT_GT(countColour(region(88, 131, 98, 143), kWhite), 0);

        tapLetters("BBBBBBB");
        ASSERT_EQ(std::strlen(gameState.typedName), 8u);
        frames(1);
        const auto full = region(0, 0, 239, 319);
        down(keyX(2), keyY(2));
        frames(1);
        EXPECT_EQ(region(0, 0, 239, 319), full);
        up(keyX(2), keyY(2));
    });
}

TEST_F(ScreenFlow, CompletionScreensAreShadedWithTheirTexts) {
    std::string bytes = saveBytes(1, 1, 56);
    putRecord(bytes, 56, "BOB", 1);
    writeSaveFile(bytes);
    play([&] {
        toBoard();
        waitMs(2000);
        completeLevel();
        ASSERT_EQ(gameState.screen, ScreenState::LevelComplete);
        frames(1);
        // The shade blacks out every pixel whose x + y is even; the texts come after it.
        for (int y = 0; y < 320; y += 7) {
            if (y >= 100 && y <= 213) continue;
            for (int x = y % 2; x < 240; x += 2) ASSERT_EQ(pixel(x, y), 0) << x << ", " << y;
        }
        EXPECT_GT(countColour(region(54, 100, 186, 112), kGreen), 0);  // "CONGRATULATIONS!"
        tap(120, 160);
        ASSERT_EQ(gameState.screen, ScreenState::GameComplete);
        frames(1);
        EXPECT_GT(countColour(region(24, 200, 24 + 8 * 18 + 2, 212), kWhite), 0);  // the web address
        EXPECT_EQ(countColour(region(0, 214, 239, 221), kWhite), 0);               // nothing below it
    });
}

TEST_F(ScreenFlow, CreditsCarryTheirHeadingsAndNames) {
    play([&] {
        tap(200, 210);  // QUIT
        frames(1);
        ASSERT_EQ(gameState.screen, ScreenState::Credits);
        const int nameY[6] = {71, 84, 119, 154, 189, 202};
        for (int y : nameY) EXPECT_GT(countColour(region(0, y, 239, y + 12), kWhite), 0) << y;
        EXPECT_GT(countColour(region(30, 56, 210, 68), kGreen), 0);
    });
}

TEST_F(ScreenFlow, IntroductionRevealsItsBlocksOnTheirFrames) {
    play([&] {
        tap(200, 170);  // HELP
        ASSERT_EQ(gameState.screen, ScreenState::HelpIntroduction);
        // Block 1 with the tenth frame: "INTRODUCTION" in green at (4, 40).
        frames(9);
        EXPECT_EQ(countColour(region(4, 40, 100, 52), kGreen), 0);
        frames(1);
        EXPECT_GT(countColour(region(4, 40, 100, 52), kGreen), 0);
        // The continue line with the 240th.
        frames(229);
        EXPECT_EQ(countColour(region(14, 283, 225, 295), kGreen), 0);
        frames(1);
        EXPECT_GT(countColour(region(14, 283, 225, 295), kGreen), 0);
    });
}

}  // namespace
}  // namespace flow
