// The focus frame's shape: open corners on every target of every screen, and on the tutorial's
// bar frames that hug the page links and keep off the separators between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "game/gameState.h"
#include "game/keyFocus.h"
#include "gfx/frameBuffer.h"
#include "platform/headless/headless.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Pixel {
    int x;
    int y;
};

class FocusFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        resetKeyFocus();
        backBuffer = screen_.data();
    }
    void TearDown() override {
        backBuffer = nullptr;
        resetKeyFocus();
    }

    // The pixels the frame of the focused target draws on an empty buffer.
    std::vector<Pixel> framePixels() {
        std::fill(screen_.begin(), screen_.end(), 0);
        drawFocusFrame();
        std::vector<Pixel> out;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (at(x, y) != 0) out.push_back({x, y});
        return out;
    }
    uint16_t at(int x, int y) const { return screen_[static_cast<std::size_t>(y * kScreenWidth + x)]; }

    std::vector<uint16_t> screen_ = std::vector<uint16_t>(kScreenWidth * kScreenHeight);
};

// A closed yellow ring would differ from a pressed tile's green one only by colour. Every frame
// is four yellow corners on its rectangle, two pixels thick, with the middle of each side open.
TEST_F(FocusFrameTest, EveryTargetGetsFourCornersWithOpenSides) {
    struct Case {
        ScreenState screen;
        int level;
    };
    const Case cases[] = {
        {ScreenState::Board, 1},
        {ScreenState::Board, 44},
        {ScreenState::Board, 56},
        {ScreenState::HomeMenu, 1},
        {ScreenState::NewRecord, 1},
        {ScreenState::HelpIntroduction, 1},
        {ScreenState::HelpBasicStrategy, 1},
        {ScreenState::Credits, 1},
        {ScreenState::LevelComplete, 1},
    };
    showFocus(1);
    for (const Case& c : cases) {
        gameState.screen = c.screen;
        loadLevel(c.level);
        FocusTarget targets[kMaxFocusTargets];
        const int count = focusTargets(c.screen, targets);
        for (int i = 0; i < count; ++i) {
            const FocusTarget& t = targets[i];
            SCOPED_TRACE(::testing::Message() << "screen " << static_cast<int>(c.screen) << ", level "
                                              << c.level << ", " << focusName(t));
            ASSERT_TRUE(setFocus(t.kind, t.index));
            const TapRect r = focusFrameRect(t);
            if (t.kind != FocusKind::Link || t.index == 0) {  // the page links have frames of their own
                EXPECT_EQ(r.x1, std::max(t.rect.x1, 0));
                EXPECT_EQ(r.y1, std::max(t.rect.y1, 0));
                EXPECT_EQ(r.x2, std::min(t.rect.x2, kScreenWidth - 1));
                EXPECT_EQ(r.y2, std::min(t.rect.y2, kScreenHeight - 1));
            }
            const std::vector<Pixel> drawn = framePixels();
            for (const Pixel& p : drawn) {
                ASSERT_TRUE(p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2) << p.x << ", " << p.y;
                ASSERT_EQ(at(p.x, p.y), kFocusColor);
            }
            // Each corner, and the pixel diagonally inside it: two pixels thick.
            for (const Pixel& p : {Pixel{r.x1, r.y1}, Pixel{r.x2, r.y1}, Pixel{r.x1, r.y2}, Pixel{r.x2, r.y2},
                                   Pixel{r.x1 + 1, r.y1 + 1}, Pixel{r.x2 - 1, r.y2 - 1}}) {
                EXPECT_EQ(at(p.x, p.y), kFocusColor) << "corner " << p.x << ", " << p.y;
            }
            // The middle of every side is open, on both of the frame's rows and columns.
            const int midX = (r.x1 + r.x2) / 2, midY = (r.y1 + r.y2) / 2;
            for (const Pixel& p :
                 {Pixel{midX, r.y1}, Pixel{midX, r.y1 + 1}, Pixel{midX, r.y2}, Pixel{midX, r.y2 - 1},
                  Pixel{r.x1, midY}, Pixel{r.x1 + 1, midY}, Pixel{r.x2, midY}, Pixel{r.x2 - 1, midY}}) {
                EXPECT_EQ(at(p.x, p.y), 0) << "side " << p.x << ", " << p.y;
            }
        }
    }
}

// The page links' frames seen on the bar as the game presents it: the frame covers none of the
// bar's letters, encloses its own digit with little to spare, and stays a clear pixel away from
// the outlined stars on either side.
class LinkFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skytally-focus-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The bar (rows 300..319) of the help introduction after `keys`.
    std::vector<uint16_t> bar(const std::string& keys) {
        const std::string script =
            "save-dir " + dir_.string() + "\nstart\nframes 1\ntap 200 170\n" + keys + "frames 1\n";
        EXPECT_EQ(runner::runScript(runner::parseScript(script)), 0);
        EXPECT_EQ(gameState.screen, ScreenState::HelpIntroduction);
        const std::vector<uint16_t>& frame = headless::presentedFrame();
        return std::vector<uint16_t>(frame.begin() + kBarTop * kScreenWidth, frame.end());
    }
    static constexpr int kBarTop = 300;

    fs::path dir_;
};

struct Box {
    int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
    void add(int x, int y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
};

TEST_F(LinkFrameTest, PageLinkFramesHugTheirDigitsAndMissTheSeparators) {
    const std::vector<uint16_t> plain = bar("");
    const auto pixelAt = [](const std::vector<uint16_t>& b, int x, int y) {
        return b[static_cast<std::size_t>((y - kBarTop) * kScreenWidth + x)];
    };
    // The letters' bodies (bright; their outlines are dark), split into glyphs: 8-connected
    // groups, ordered by x. Right of x 150 the bar reads 1 * 2 * 3.
    const auto bright = [](uint16_t p) { return ((p >> 5) & 63) >= 32; };
    std::vector<std::vector<Pixel>> glyphs;
    std::vector<int> group(static_cast<std::size_t>(kScreenWidth * (kScreenHeight - kBarTop)), -1);
    for (int x = 150; x < kScreenWidth; ++x) {
        for (int y = kBarTop; y < kScreenHeight; ++y) {
            const std::size_t i = static_cast<std::size_t>((y - kBarTop) * kScreenWidth + x);
            if (!bright(plain[i]) || group[i] >= 0) continue;
            glyphs.emplace_back();
            std::vector<Pixel> todo = {{x, y}};
            group[i] = static_cast<int>(glyphs.size()) - 1;
            while (!todo.empty()) {
                const Pixel p = todo.back();
                todo.pop_back();
                glyphs.back().push_back(p);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x + dx, ny = p.y + dy;
                        if (nx < 150 || nx >= kScreenWidth || ny < kBarTop || ny >= kScreenHeight) continue;
                        const std::size_t n = static_cast<std::size_t>((ny - kBarTop) * kScreenWidth + nx);
                        if (!bright(plain[n]) || group[n] >= 0) continue;
                        group[n] = group[i];
                        todo.push_back({nx, ny});
                    }
                }
            }
        }
    }
    ASSERT_EQ(glyphs.size(), 5u) << "the bar should read 1 * 2 * 3";

    std::string keys = "key down\n";  // from the page to the bar: the link nearest below, "1"
    for (int link = 1; link <= 3; ++link) {
        SCOPED_TRACE(::testing::Message() << "link " << link);
        const std::vector<uint16_t> focused = bar(keys);
        ASSERT_EQ(focusName(currentFocus()), "link " + std::to_string(link));
        keys += "key right\n";
        Box frame;
        int drawn = 0;
        for (int y = kBarTop; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                if (pixelAt(focused, x, y) == pixelAt(plain, x, y)) continue;
                ++drawn;
                frame.add(x, y);
                EXPECT_EQ(pixelAt(focused, x, y), kFocusColor) << x << ", " << y;
                EXPECT_EQ(pixelAt(plain, x, y), pixelAt(plain, 120, 319))
                    << "over a letter at " << x << ", " << y;
                for (int star : {1, 3}) {
                    for (const Pixel& s : glyphs[static_cast<std::size_t>(star)]) {
                        ASSERT_GE(std::max(std::abs(s.x - x), std::abs(s.y - y)), 3)
                            << "frame pixel " << x << ", " << y << " beside the separator at " << s.x << ", "
                            << s.y;
                    }
                }
            }
        }
        ASSERT_GT(drawn, 0);
        Box digit;
        for (const Pixel& p : glyphs[static_cast<std::size_t>(2 * (link - 1))]) digit.add(p.x, p.y);
        for (const int spare :
             {digit.x1 - frame.x1, frame.x2 - digit.x2, digit.y1 - frame.y1, frame.y2 - digit.y2}) {
            EXPECT_GE(spare, 2) << "the frame must leave the digit's outline free";
            EXPECT_LE(spare, 4) << "the frame must hug the digit";
        }
    }
}

}  // namespace
