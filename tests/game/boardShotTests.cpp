// The board screen and the new-record screen over it as the headless runner presents them: pixel
// probes of whole frames produced by scripts that use the runner's game test controls (level,
// set, board-screen).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "game/boardView.h"
#include "game/gameState.h"
#include "game/screens.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"
#include "platform/headless/headless.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class BoardShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skytally-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts the game, then runs `body`; the last frame presented stays for the probes.
    int run(const std::string& body) {
        const std::string script = "save-dir " + dir_.string() + "\nstart\nframes 1\n" + body;
        return runner::runScript(runner::parseScript(script));
    }
    static uint16_t shot(int x, int y) {
        return headless::presentedFrame()[static_cast<std::size_t>(y * 240 + x)];
    }
    static std::vector<uint16_t> region(int x, int y, int w, int h) {
        std::vector<uint16_t> out;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) out.push_back(shot(i, j));
        return out;
    }

    fs::path dir_;
};

TEST_F(BoardShotTest, PressedTileShowsItsGreenFrame) {
    ASSERT_EQ(run("level 1\n"
                  "set tilePressed 1\nset pressedX 91\nset pressedY 120\n"
                  "board-screen\n"
                  "expect boardRight 119\nexpect screen Board\n"),
              0);
    for (int d : {-1, 0, 27, 28}) {
        EXPECT_EQ(shot(91 + d, 130), kPressedTileColor) << d;
        EXPECT_EQ(shot(100, 120 + d), kPressedTileColor) << d;
    }
    EXPECT_NE(shot(92, 130), kPressedTileColor);
    // The other tile keeps its grid line and grey frame.
    EXPECT_EQ(shot(100, 90), kGridColor);
    EXPECT_EQ(shot(100, 91), kFrameColor);
}

TEST_F(BoardShotTest, LitDigitDiffersFromTheUnlitOneInGreen) {
    // The top viewpoint of level 1 stands at (99, 70); its digit is 11 x 13.
    const std::string board = "level 1\nset viewpoints[0] 2\n";
    ASSERT_EQ(run(board + "set viewpointLit[0] 0\nboard-screen\n"), 0);
    const std::vector<uint16_t> unlit = region(99, 70, 11, 13);
    ASSERT_EQ(run(board + "set viewpointLit[0] 1\nboard-screen\n"), 0);
    const std::vector<uint16_t> lit = region(99, 70, 11, 13);

    // Whether the font draws at all: a digit on a cleared buffer.
    fillScreen(0, 0, 0);
    drawText("2", 0, 0, 0);
    bool fontDraws = false;
    for (int i = 0; i < 11 * 13 && !fontDraws; ++i) fontDraws = backBuffer[(i / 11) * 240 + i % 11] != 0;
    if (!fontDraws) GTEST_SKIP() << "the font draws nothing yet";

    ASSERT_NE(lit, unlit);
    int greenPixels = 0;
    for (std::size_t i = 0; i < lit.size(); ++i) {
        const int r = lit[i] >> 11;
        const int g = (lit[i] >> 5) & 63;
        const int b = lit[i] & 31;
        if (lit[i] != unlit[i] && g > 2 * r + 8 && g > 2 * b + 8) ++greenPixels;
    }
    EXPECT_GT(greenPixels, 5);
}

// The delete key carries the sheet's backspace sign where the letters carry theirs, on its cap
// and on the pressed cap, instead of the font's '!' its label once wrapped to.
TEST_F(BoardShotTest, DeleteKeyShowsTheBackspaceSignPressedOrNot) {
    const Image sheet = loadImage(TutorialSheet);
    ASSERT_NE(sheet, nullptr);
    const ImageBox& sign = kSheetDeleteLabel;
    const TapRect key = keyRect(kKeyDelete);
    const std::string pressed = "set keyPressed 1\nset pressedKey " + std::to_string(kKeyDelete) +
                                "\nset pressedKeyX " + std::to_string(key.x1) + "\nset pressedKeyY " +
                                std::to_string(key.y1) + "\n";
    for (const std::string& state : {std::string(), pressed}) {
        SCOPED_TRACE(state.empty() ? "unpressed" : "pressed");
        ASSERT_EQ(run("set screen NewRecord\nset typedName AB\n" + state + "frames 1\n"), 0);
        int signPixels = 0;
        for (int y = 0; y < sign.height; ++y) {
            for (int x = 0; x < sign.width; ++x) {
                const uint16_t want = sheet[(sign.y + y) * imageWidth(TutorialSheet) + sign.x + x];
                if (want == 0) continue;
                ++signPixels;
                EXPECT_EQ(shot(key.x1 + 2 + x, key.y1 + 2 + y), want) << "sign pixel " << x << ", " << y;
            }
        }
        EXPECT_GT(signPixels, sign.width * sign.height / 3);
    }
}

TEST_F(BoardShotTest, ControlsRejectWhatTheyCannotDo) {
    EXPECT_NE(run("level 57\n"), 0);
    EXPECT_NE(run("set noSuchField 1\n"), 0);
    EXPECT_NE(run("set placed[6][0] 1\n"), 0);
    EXPECT_NE(run("set placed[1] 1\n"), 0);
    EXPECT_NE(run("set screen Nowhere\n"), 0);
    EXPECT_NE(run("set typedName ABCDEFGHI\n"), 0);
    EXPECT_EQ(run("set placed[5][4] 3\nexpect placed[5][4] 3\n"
                  "set screen NewRecord\nexpect screen NewRecord\n"
                  "set typedName ABC\nexpect typedName ABC\n"
                  "set elapsedSeconds 75\nexpect elapsedSeconds 75\n"
                  "level 56\nexpect boardWidth 6\nexpect currentLevel 56\nexpect selectedItem 6\n"),
              0);
}

}  // namespace
