// Board view: geometry, exact pixels of the board, palette and panel marks, tileAt, formatTime.
//
// The drawing tests use plain synthetic images (one colour per icon, palette item and strip) so
// that every pixel says which copy put it there; only the digits use the game's own font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "game/boardView.h"
#include "game/gameState.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"
#include "platform/headless/headless.h"

namespace {

constexpr uint16_t kBackground = 0x1111;
constexpr uint16_t kPanelPressedColour = 0x4444;
constexpr uint16_t kTransparent = 0;
uint16_t iconColour(int code) {
    return static_cast<uint16_t>(0x5000 + code);
}
uint16_t paletteColour(int item, bool dark) {
    return static_cast<uint16_t>((dark ? 0x3000 : 0x2000) + item);
}

class BoardViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        resetShell();  // frees a back buffer an earlier game run left
        resetGameState();
        resetGameImages();
        backBuffer = screen_.data();
        std::fill(screen_.begin(), screen_.end(), 0);

        std::fill(background_.begin(), background_.end(), kBackground);
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 156; ++x)
                tiles_[static_cast<std::size_t>(y * 156 + x)] = iconColour(x / 26 + 1);
        // One transparent pixel inside every icon, at icon pixel (5, 5).
        for (int k = 0; k < 6; ++k) tiles_[static_cast<std::size_t>(5 * 156 + 26 * k + 5)] = kTransparent;
        for (int y = 0; y < 94; ++y)
            for (int x = 0; x < 240; ++x)
                palette_[static_cast<std::size_t>(y * 240 + x)] = paletteColour(x / 40, y >= 47);
        std::fill(panel_.begin(), panel_.end(), kPanelPressedColour);
        gameImage(BoardBackground) = background_.data();
        gameImage(TowerTiles) = tiles_.data();
        gameImage(TowerPalette) = palette_.data();
        gameImage(PanelHighlight) = panel_.data();
    }
    void TearDown() override {
        backBuffer = nullptr;
        resetGameImages();
    }

    uint16_t at(int x, int y) const { return screen_[static_cast<std::size_t>(y * 240 + x)]; }

    // Plays level `level` with an empty board at the level reached, sound on.
    static void onLevel(int level) {
        gameState.currentLevel = level;
        gameState.reachedLevel = level;
        loadLevel(level);
    }

    std::vector<uint16_t> screen_ = std::vector<uint16_t>(240 * 320);
    std::vector<uint16_t> background_ = std::vector<uint16_t>(240 * 320);
    std::vector<uint16_t> tiles_ = std::vector<uint16_t>(156 * 26);
    std::vector<uint16_t> palette_ = std::vector<uint16_t>(240 * 94);
    std::vector<uint16_t> panel_ = std::vector<uint16_t>(240 * 19);
};

TEST_F(BoardViewTest, BoundsFollowTheOrigin) {
    struct Case {
        int level, left, top, right, bottom;
    };
    const Case cases[] = {
        {1, 90, 90, 119, 148}, {56, 32, 32, 206, 206}, {7, 90, 61, 148, 148}, {24, 90, 32, 148, 177}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        onLevel(c.level);
        drawBoard(gameState.boardWidth, gameState.boardHeight, gameState.originRow, gameState.originCol);
        EXPECT_EQ(gameState.boardLeft, c.left);
        EXPECT_EQ(gameState.boardTop, c.top);
        EXPECT_EQ(gameState.boardRight, c.right);
        EXPECT_EQ(gameState.boardBottom, c.bottom);
        EXPECT_EQ(penColor, kFrameColor);
    }
}

TEST_F(BoardViewTest, GridLinesFramesAndTowersOfLevelOne) {
    onLevel(1);
    gameState.placed[0][0] = 2;
    blitImage(background_.data(), 0, 0, 320, 240);
    drawBoard(1, 2, 4, 4);
    struct Probe {
        int x, y;
        uint16_t colour;
        const char* what;
    };
    const Probe probes[] = {
        {90, 90, kGridColor, "top-left corner"},       {119, 148, kGridColor, "bottom-right corner"},
        {105, 119, kGridColor, "inner grid line"},     {89, 89, kFrameColor, "outer frame"},
        {120, 149, kFrameColor, "outer frame corner"}, {88, 88, kBackground, "outside the frame"},
        {91, 91, kFrameColor, "tile frame"},           {118, 118, kFrameColor, "tile frame"},
        {91, 120, kFrameColor, "second tile frame"},   {92, 92, iconColour(2), "icon corner"},
        {117, 117, iconColour(2), "icon corner"},      {97, 97, kBackground, "transparent icon pixel"},
        {100, 130, kBackground, "empty tile"},
    };
    for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.colour) << p.what << " at " << p.x << ", " << p.y;
}

TEST_F(BoardViewTest, OnlyCodesOfTheLevelAreDrawn) {
    onLevel(40);                                                 // 4 x 5, five kinds: no tower of height 5
    for (int i = 0; i < 4; ++i) gameState.placed[i][0] = i + 3;  // codes 3, 4, 5, 6
    gameState.placed[0][1] = 0;
    blitImage(background_.data(), 0, 0, 320, 240);
    drawBoard(4, 5, gameState.originRow, gameState.originCol);
    const int left = gameState.boardLeft;
    const int top = gameState.boardTop;
    EXPECT_EQ(at(left + 10, top + 10), iconColour(3));
    EXPECT_EQ(at(left + 29 + 10, top + 10), iconColour(4));
    EXPECT_EQ(at(left + 58 + 10, top + 10), iconColour(5));
    EXPECT_EQ(at(left + 87 + 10, top + 10), kBackground);  // code 6 above towerKinds
    EXPECT_EQ(at(left + 10, top + 29 + 10), kBackground);  // empty
}

TEST_F(BoardViewTest, PaletteOffersTheLevelsKindsWithTheSelectionDarkened) {
    struct Case {
        int kinds, selected;
    };
    const Case cases[] = {{3, kNoItem}, {3, 1}, {5, 4}, {6, 5}, {2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kinds << " kinds, item " << c.selected);
        blitImage(background_.data(), 0, 0, 320, 240);
        gameState.towerKinds = c.kinds;
        gameState.selectedItem = c.selected;
        drawPalette();
        for (int item = 0; item < 6; ++item) {
            const uint16_t want = item >= c.kinds ? kBackground : paletteColour(item, item == c.selected);
            EXPECT_EQ(at(40 * item, 222), want) << "item " << item;
            EXPECT_EQ(at(40 * item + 39, 268), want) << "item " << item;
        }
        EXPECT_EQ(at(0, 221), kBackground);
        EXPECT_EQ(at(0, 269), kBackground);
    }
}

// Which panel strips show the pressed look: the first pressed button, plus the status marks.
TEST_F(BoardViewTest, PanelShowsOnePressedButtonAndTheStatusMarks) {
    struct Case {
        const char* label;
        int current, reached, soundOn;
        std::vector<int> pressed;
        std::set<int> shown;
    };
    const Case cases[] = {
        {"nothing", 3, 5, 1, {}, {}},
        {"level 1 at the level reached", 1, 1, 1, {}, {kPanelPrev, kPanelNext}},
        {"sound off", 3, 5, 0, {}, {kPanelSound}},
        {"all marks", 1, 1, 0, {}, {kPanelPrev, kPanelNext, kPanelSound}},
        {"home pressed", 3, 5, 1, {kPanelHome}, {kPanelHome}},
        {"first flag wins", 3, 5, 1, {kPanelReset, kPanelSolve}, {kPanelSolve}},
        {"pressed plus marks", 2, 2, 0, {kPanelReset}, {kPanelReset, kPanelNext, kPanelSound}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        resetGameState();
        onLevel(c.current);
        gameState.reachedLevel = c.reached;
        gameState.soundOn = c.soundOn;
        for (int b : c.pressed) gameState.panelPressed[b] = 1;
        drawBoardScreen();
        for (int b = 0; b < kPanelButtonCount; ++b) {
            const ImageSpan& s = kPanelStrips[b];
            const uint16_t want = c.shown.count(b) ? kPanelPressedColour : kBackground;
            EXPECT_EQ(at(s.x, 301), want) << "button " << b;
            EXPECT_EQ(at(s.x + s.width - 1, 319), want) << "button " << b;
        }
        EXPECT_EQ(at(70, 310), kBackground);   // the gap between HOME and PREV
        EXPECT_EQ(at(239, 310), kBackground);  // beyond NEXT
        EXPECT_EQ(at(100, 300), kBackground);  // above the panel
    }
}

TEST_F(BoardViewTest, PressedTileGetsATwoPixelGreenFrame) {
    onLevel(56);
    gameState.placed[2][3] = 1;
    int px = 0, py = 0, col = 0, row = 0;
    drawBoardScreen();  // the bounds exist from the first drawing on
    ASSERT_EQ(tileAt(100, 130, px, py, col, row), 1);
    gameState.tilePressed = 1;
    gameState.pressedX = px;
    gameState.pressedY = py;
    drawBoardScreen();
    EXPECT_EQ(px, 91);
    EXPECT_EQ(py, 120);
    for (int d : {-1, 0, 27, 28}) {
        EXPECT_EQ(at(px + d, py + 10), kPressedTileColor) << d;
        EXPECT_EQ(at(px + 10, py + d), kPressedTileColor) << d;
    }
    EXPECT_EQ(at(px - 2, py + 10), kFrameColor);    // grey of the neighbouring tile
    EXPECT_EQ(at(px + 1, py + 10), iconColour(1));  // the tower inside stays
    gameState.tilePressed = 0;
    drawBoardScreen();
    EXPECT_EQ(at(px, py + 10), kFrameColor);
}

TEST_F(BoardViewTest, TileAtCountsGridLinesToTheCellBefore) {
    onLevel(1);  // bounds 90, 90, 119, 148
    drawBoard(1, 2, 4, 4);
    struct Case {
        int x, y, inside, col, row, pixelX, pixelY;
    };
    const Case cases[] = {
        {118, 100, 1, 4, 4, 91, 91},  // one pixel left of the right line: right-most column
        {119, 100, 0, 4, 4, 91, 91},  // the right line itself is outside
        {120, 100, 0, 5, 4, 120, 91}, {91, 147, 1, 4, 5, 91, 120},
        {90, 100, 0, 3, 4, 62, 91},    // the left line belongs to the cell on its left
        {100, 148, 0, 4, 5, 91, 120},  // the bottom line
        {100, 119, 1, 4, 4, 91, 91},   // the inner line belongs to the tile above
        {0, 0, 0, 1, 1, 4, 4},        {239, 319, 0, 9, 11, 236, 294},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        int px = -1, py = -1, col = -1, row = -1;
        EXPECT_EQ(tileAt(c.x, c.y, px, py, col, row), c.inside);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(px, c.pixelX);
        EXPECT_EQ(py, c.pixelY);
    }
}

TEST_F(BoardViewTest, EveryPointInsideABoardFindsOneOfItsTiles) {
    for (int level = 1; level <= kLevelCount; ++level) {
        onLevel(level);
        const GameState& g = gameState;
        drawBoard(g.boardWidth, g.boardHeight, g.originRow, g.originCol);
        for (int y = g.boardTop + 1; y < g.boardBottom; ++y) {
            for (int x = g.boardLeft + 1; x < g.boardRight; ++x) {
                int px = 0, py = 0, col = 0, row = 0;
                ASSERT_EQ(tileAt(x, y, px, py, col, row), 1);
                ASSERT_GE(col - g.originCol, 0);
                ASSERT_LT(col - g.originCol, g.boardWidth) << "level " << level << " x " << x;
                ASSERT_GE(row - g.originRow, 0);
                ASSERT_LT(row - g.originRow, g.boardHeight) << "level " << level << " y " << y;
            }
        }
    }
}

// The HUD line: level, clock and the record field in its two looks, as the texts drawText gets.
TEST_F(BoardViewTest, HudShowsLevelTimeAndTheRecordHalfInTurn) {
    gameImage(FontStrip) = loadImage(FontStrip);
    struct Case {
        int level;
        double elapsed;
        int showName;
        const char* name;
        const char* time;
        const char* texts[3];  // at x 20, 52 and 135 on y 284
    };
    const Case cases[] = {
        {3, 75, 1, "     ABC", "      74", {" 3", "   01:15", "     ABC"}},
        {3, 75, 0, "     ABC", "      74", {" 3", "   01:15", "   01:14"}},
        {56, 6000, 0, "--------", "       0", {"56", "  100:00", "   00:00"}},
        {56, 0, 1, "--------", "       0", {"56", "   00:00", "--------"}},
        {12, 59, 1, "ABCDEFGH", "    3599", {"12", "   00:59", "ABCDEFGH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.texts[0] << " / " << c.texts[2]);
        gameState.currentLevel = c.level;
        gameState.elapsedSeconds = c.elapsed;
        gameState.showRecordName = c.showName;
        std::strcpy(gameState.recordNames[c.level - 1], c.name);
        std::strcpy(gameState.recordTimes[c.level - 1], c.time);
        blitImage(background_.data(), 0, 0, 320, 240);
        drawHud();
        const std::vector<uint16_t> hud = screen_;

        blitImage(background_.data(), 0, 0, 320, 240);
        drawText(c.texts[0], 20, 284, 0);
        drawText(c.texts[1], 52, 284, 0);
        drawText(c.texts[2], 135, 284, 0);
        EXPECT_TRUE(hud == screen_);
        EXPECT_NE(std::count(hud.begin(), hud.end(), kBackground), 240 * 320) << "the font drew nothing";
    }
}

TEST(FormatTime, MinutesAndSecondsRightAlignedInEightCharacters) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "   00:00"},       {59, "   00:59"},   {61, "   01:01"},     {600, "   10:00"},
        {3599, "   59:59"},    {6000, "  100:00"}, {599999, " 9999:59"}, {600000, "10000:00"},
        {5999999, "99999:59"}, {1e9, "99999:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatTime(c.seconds), c.text) << c.seconds;
}

// The viewpoint digits stand where the font would draw them at the listed places, lit ones in
// the green style. Compared against drawText itself, so the test does not depend on the glyphs.
TEST_F(BoardViewTest, ViewpointDigitsStandAroundTheBoard) {
    gameImage(FontStrip) = loadImage(FontStrip);
    onLevel(1);  // top (99, 70); right (127, 99), (127, 128); bottom (99, 155); left (72, 99), (72, 128)
    const int values[6] = {2, 1, 1, 1, 1, 0};
    const int lit[6] = {1, 0, 1, 0, 0, 1};
    const int places[6][2] = {{99, 70}, {127, 99}, {127, 128}, {99, 155}, {72, 99}, {72, 128}};
    for (int i = 0; i < 6; ++i) {
        gameState.viewpoints[i] = values[i];
        gameState.viewpointLit[i] = lit[i];
    }
    blitImage(background_.data(), 0, 0, 320, 240);
    drawBoard(1, 2, 4, 4);
    const std::vector<uint16_t> board = screen_;

    blitImage(background_.data(), 0, 0, 320, 240);
    for (int i = 0; i < 6; ++i) {
        const char digit[2] = {static_cast<char>('0' + values[i]), 0};
        drawText(digit, places[i][0], places[i][1], lit[i]);
    }
    if (std::count(screen_.begin(), screen_.end(), kBackground) == 240 * 320) {
        GTEST_SKIP() << "the font draws nothing yet";
    }
    for (int i = 0; i < 6; ++i) {
        for (int y = places[i][1]; y < places[i][1] + 13; ++y)
            for (int x = places[i][0]; x < places[i][0] + 11; ++x)
                ASSERT_EQ(board[static_cast<std::size_t>(y * 240 + x)], at(x, y))
                    << "digit " << i << " at " << x << ", " << y;
    }
}

// With the game's own pictures, every viewpoint digit of every level shows whole, unlit and lit:
// each of its pixels is the pixel of the same digit drawn alone. The lowest ones, under a
// six-row board at grid row 2, end just above the palette, which is drawn after them; the
// selection moves over the palette's items so both of its looks lie under them.
TEST_F(BoardViewTest, EveryViewpointDigitShowsWholeOnEveryLevel) {
    for (int id : {BoardBackground, FontStrip, TowerPalette, TowerTiles, PanelHighlight})
        gameImage(id) = loadImage(id);
    ASSERT_NE(gameImage(FontStrip), nullptr);
    std::vector<uint16_t> glyphs[2][7];  // by style and digit: 11 x 13, 0 where transparent
    for (int style = 0; style < 2; ++style) {
        for (int value = 0; value <= 6; ++value) {
            std::fill(screen_.begin(), screen_.end(), 0);
            const char digit[2] = {static_cast<char>('0' + value), 0};
            drawText(digit, 0, 0, style);
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 11; ++x) glyphs[style][value].push_back(at(x, y));
        }
    }
    for (int level = 1; level <= kLevelCount; ++level) {
        onLevel(level);
        GameState& g = gameState;
        const int w = g.boardWidth, h = g.boardHeight;
        for (int style = 0; style < 2; ++style) {
            for (int value = 0; value <= 6; ++value) {
                for (int& v : g.viewpoints) v = value;
                for (int& lit : g.viewpointLit) lit = style;
                g.selectedItem = (value + style) % g.towerKinds;
                drawBoardScreen();
                // Storage order: top (w), right (h), bottom (w), left (h).
                std::vector<std::pair<int, int>> places;
                for (int i = 0; i < w; ++i) places.emplace_back(g.boardLeft + 29 * i + 9, g.boardTop - 20);
                for (int j = 0; j < h; ++j) places.emplace_back(g.boardRight + 8, g.boardTop + 29 * j + 9);
                for (int i = 0; i < w; ++i) places.emplace_back(g.boardLeft + 29 * i + 9, g.boardBottom + 7);
                for (int j = 0; j < h; ++j) places.emplace_back(g.boardLeft - 18, g.boardTop + 29 * j + 9);
                const std::vector<uint16_t>& glyph = glyphs[style][value];
                for (std::size_t k = 0; k < places.size(); ++k) {
                    const auto [x0, y0] = places[k];
                    for (int y = 0; y < 13; ++y) {
                        for (int x = 0; x < 11; ++x) {
                            const uint16_t want = glyph[static_cast<std::size_t>(y * 11 + x)];
                            if (want == 0) continue;
                            ASSERT_EQ(at(x0 + x, y0 + y), want)
                                << "level " << level << ", viewpoint " << k << " (" << value
                                << (style != 0 ? ", lit" : ", unlit") << "), glyph pixel " << x << ", " << y;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
