// Images and text: the embedded pictures' sizes and layouts, and drawText's placements.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/screens.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"
#include "resources/glyphSet.h"
#include "resources/layout.h"
#include "resources/resources.h"

namespace {

int widthOf(int id) {
    for (const ImageSize& s : kImageCatalogue) {
        if (s.id == id) return s.width;
    }
    return 0;
}

uint16_t pixelOf(int id, int x, int y) {
    return loadImage(id)[static_cast<std::size_t>(y) * widthOf(id) + x];
}

int brightness(uint16_t v) {
    return ((v >> 11) << 3) + (((v >> 5) & 0x3F) << 2) + ((v & 0x1F) << 3);
}

TEST(ImageResources, EveryCatalogueImageHasItsSize) {
    // The start-up list holds every picture of the resource catalogue, in its order, at its size.
    std::vector<ImageSize> pictures;
    for (const ResourceInfo& r : kResourceCatalogue) {
        if (r.kind == ResourceKind::Image) pictures.push_back({r.id, r.width, r.height});
    }
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kImageCount));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(kImageCatalogue[i].id, pictures[i].id) << i;
        EXPECT_EQ(kImageCatalogue[i].width, pictures[i].width) << i;
        EXPECT_EQ(kImageCatalogue[i].height, pictures[i].height) << i;
    }
    for (const ImageSize& s : kImageCatalogue) {
        SCOPED_TRACE(s.id);
        const resources::ResourceEntry* e = resources::findResource(s.id, "IMAGE");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->size, static_cast<std::size_t>(s.width) * s.height * 2);
        const Image image = loadImage(s.id);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image) % alignof(uint16_t), 0u);
    }
}

TEST(ImageResources, MissingIdsAndOtherTypesGiveNull) {
    for (int id : {0, -1, 102, 116, 121, 123, 125, 999}) EXPECT_EQ(loadImage(id), nullptr) << id;
}

TEST(ImageResources, FullScreenBackgroundsHaveNoTransparentPixel) {
    for (int id : {BoardBackground, HomeBackground}) {
        const Image image = loadImage(id);
        ASSERT_NE(image, nullptr);
        int zeros = 0;
        for (int i = 0; i < 240 * 320; ++i) zeros += image[i] == 0 ? 1 : 0;
        EXPECT_EQ(zeros, 0) << id;
    }
}

// The font strips: the ASCII glyphs '!'..'Z' and the extra ones in the order of kExtraGlyphs.
struct FontStripCells {
    ImageId id;
    int cells;
};
constexpr FontStripCells kFontStrips[] = {{FontStrip, 58}, {ExtraFontStrip, kExtraGlyphCount}};

// Every glyph cell: a transparent border, only its style's colours, a letter ringed by its
// outline (no letter pixel touches a transparent one).
TEST(ImageResources, GlyphCellsAreOutlinedLettersOnTransparency) {
    struct Style {
        int row;
        std::set<uint16_t> letter;
        uint16_t outline;
    };
    const Style styles[] = {{0, {0xFFFF, 0xDEDF}, 0x0809}, {13, {0x07E0}, 0x02E4}};
    for (const FontStripCells& strip : kFontStrips) {
        ASSERT_EQ(widthOf(strip.id), 11 * strip.cells);
        for (const Style& st : styles) {
            for (int k = 0; k < strip.cells; ++k) {
                SCOPED_TRACE(testing::Message()
                             << "image " << strip.id << " cell " << k << " row " << st.row);
                const int x0 = 11 * k;
                int letters = 0;
                for (int y = 0; y < 13; ++y) {
                    for (int x = 0; x < 11; ++x) {
                        const uint16_t v = pixelOf(strip.id, x0 + x, st.row + y);
                        if (x == 0 || x == 10 || y == 0 || y == 12) {
                            ASSERT_EQ(v, 0) << x << "," << y;
                            continue;
                        }
                        if (v == 0 || v == st.outline) continue;
                        ASSERT_TRUE(st.letter.count(v))
                            << std::hex << v << " at " << std::dec << x << "," << y;
                        ++letters;
                        for (int dy = -1; dy <= 1; ++dy) {
                            for (int dx = -1; dx <= 1; ++dx) {
                                EXPECT_NE(pixelOf(strip.id, x0 + x + dx, st.row + y + dy), 0)
                                    << "letter pixel " << x << "," << y << " touches transparency";
                            }
                        }
                    }
                }
                EXPECT_GE(letters, 4);
            }
        }
    }
}

TEST(ImageResources, BothFontStylesHaveTheSameShapes) {
    for (const FontStripCells& strip : kFontStrips) {
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 11 * strip.cells; ++x) {
                ASSERT_EQ(pixelOf(strip.id, x, y) == 0, pixelOf(strip.id, x, y + 13) == 0)
                    << strip.id << ": " << x << "," << y;
            }
        }
    }
}

// Each item fills its cell below the clear rows, which stay transparent in both looks so the
// digits drawn above the palette show through.
TEST(ImageResources, PaletteItemsFillTheirCellsAndShowSelection) {
    constexpr int w = kPaletteItemWidth, h = kPaletteItemHeight;
    static_assert(6 * w == 240 && 2 * h == 94, "the palette image holds six items in two looks");
    for (int item = 0; item < 6; ++item) {
        int differing = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = w * item; x < w * item + w; ++x) {
                const bool clear = y < kPaletteClearRows;
                ASSERT_EQ(pixelOf(TowerPalette, x, y) == 0, clear) << x << "," << y;
                ASSERT_EQ(pixelOf(TowerPalette, x, y + h) == 0, clear) << x << "," << y + h;
                differing += pixelOf(TowerPalette, x, y) != pixelOf(TowerPalette, x, y + h) ? 1 : 0;
            }
        }
        EXPECT_GT(differing, w * h / 4) << "item " << item;
    }
}

// The screens copy one button's columns of the pressed panel over the background's panel: each
// must look different there, or a press would show nothing.
TEST(ImageResources, PanelHighlightChangesEveryButtonStrip) {
    for (const ImageSpan& s : kPanelStrips) {
        int differing = 0;
        for (int y = 0; y < kPanelHeight; ++y) {
            for (int x = s.x; x < s.x + s.width; ++x) {
                differing +=
                    pixelOf(PanelHighlight, x, y) != pixelOf(BoardBackground, x, kPanelTop + y) ? 1 : 0;
            }
        }
        EXPECT_GT(differing, s.width * kPanelHeight / 3) << "strip at " << s.x;
    }
}

TEST(ImageResources, MenuHighlightDiffersOnEachButton) {
    for (int top : {7, 42, 77}) {
        int differing = 0;
        for (int y = top; y < top + 35; ++y) {
            for (int x = 0; x < 108; ++x)
                differing += pixelOf(MenuButtons, x, y) != pixelOf(MenuButtons, 108 + x, y) ? 1 : 0;
        }
        EXPECT_GT(differing, 108 * 35 / 3) << "row " << top;
    }
}

// The record panel is drawn at (35, 66). Each key's tap area (x1, y1)..(x1 + 16, y1 + 16) must
// hold a key cap, clearly brighter than the keyboard around it.
TEST(ImageResources, RecordPanelKeysLieUnderTheirTapAreas) {
    for (int k = 0; k < 27; ++k) {
        const int col = k % 9;
        const TapRect tap = keyRect(k + 1);
        const int x1 = tap.x1 - kRecordPanelX, y1 = tap.y1 - kRecordPanelY;
        SCOPED_TRACE(testing::Message() << "key " << k + 1);
        // The column between two caps, beside this one.
        const int gapX = col < 8 ? x1 + 16 : x1 - 1;
        const uint16_t surround = pixelOf(RecordPanel, gapX, y1 + 8);
        for (int y = y1 + 3; y <= y1 + 13; y += 5) {
            for (int x = x1 + 2; x <= x1 + 13; x += 11) {
                EXPECT_GT(brightness(pixelOf(RecordPanel, x, y)), brightness(surround) + 60) << x << "," << y;
            }
        }
        EXPECT_GT(brightness(pixelOf(RecordPanel, x1 + 8, y1 + 8)), brightness(surround) + 60);
    }
}

TEST(ImageResources, RecordPanelOkLiesUnderItsTapArea) {
    // Tap area 104, 223 to 137, 248; the pressed OK (33 x 25) is drawn at (104, 222). The face
    // checked runs from the tap area's top-left to one column and two rows inside its far corner.
    const TapRect& tap = kOkKeyRect;
    const int x1 = tap.x1 - kRecordPanelX, y1 = tap.y1 - kRecordPanelY;
    const int x2 = tap.x2 - 1 - kRecordPanelX, y2 = tap.y2 - 2 - kRecordPanelY;
    const uint16_t left = pixelOf(RecordPanel, x1 - 3, (y1 + y2) / 2);
    const uint16_t right = pixelOf(RecordPanel, x2 + 3, (y1 + y2) / 2);
    for (int y = y1 + 2; y <= y2 - 4; y += 4) {
        for (int x = x1 + 3; x <= x2 - 3; x += 5) {
            const uint16_t v = pixelOf(RecordPanel, x, y);
            EXPECT_NE(v, left) << x << "," << y;
            EXPECT_NE(v, right) << x << "," << y;
        }
    }
    // The pressed OK covers the button: opaque in its middle.
    for (int y = 4; y < 21; ++y) {
        for (int x = 3; x < 30; ++x) EXPECT_NE(pixelOf(OkHighlight, x, y), 0) << x << "," << y;
    }
    for (int y = 4; y < 16; ++y) {
        for (int x = 2; x < 14; ++x) EXPECT_NE(pixelOf(KeyHighlight, x, y), 0) << x << "," << y;
    }
}

TEST(ImageResources, TutorialSpritesAreWhereTheSheetListsThem) {
    struct Sprite {
        const char* name;
        ImageBox box;
    };
    const Sprite sprites[] = {
        {"header", kSheetHeader},     {"HOME", kSheetButtons[0]},    {"PREV", kSheetButtons[1]},
        {"SOLVE", kSheetButtons[2]},  {"RESET", kSheetButtons[3]},   {"SOUND", kSheetButtons[4]},
        {"NEXT", kSheetButtons[5]},   {"stylus", kSheetStylus},      {"burst", kSheetTapBurst},
        {"tall", kSheetTallTower},    {"middle", kSheetMiddleTower}, {"low", kSheetLowTower},
        {"delete", kSheetDeleteLabel}};
    for (const Sprite& sprite : sprites) {
        const ImageBox& s = sprite.box;
        int opaque = 0;
        for (int y = s.y; y < s.y + s.height; ++y) {
            for (int x = s.x; x < s.x + s.width; ++x) opaque += pixelOf(TutorialSheet, x, y) != 0 ? 1 : 0;
        }
        EXPECT_GT(opaque, s.width * s.height / 5) << sprite.name;
        // Sprites keep their edges clear so that neighbours never bleed in.
        for (int x = s.x; x < s.x + s.width && s.y > 55; ++x)
            EXPECT_EQ(pixelOf(TutorialSheet, x, s.y - 1), 0) << sprite.name;
    }
    // The stylus's tip is on pixel (1, 1) of its cell: where the tap burst's centre is drawn.
    EXPECT_NE(pixelOf(TutorialSheet, kSheetStylus.x + 1, kSheetStylus.y + 1), 0);
    EXPECT_NE(pixelOf(TutorialSheet, 35, 70), 0);
}

// ---- drawText ----

class DrawTextTest : public ::testing::Test {
protected:
    static constexpr uint16_t kBlank = 0x1234;

    void SetUp() override {
        resetGameImages();
        gameImage(FontStrip) = loadImage(FontStrip);
        gameImage(ExtraFontStrip) = loadImage(ExtraFontStrip);
        backBuffer = storage_.data();
        std::fill(storage_.begin(), storage_.end(), kBlank);
    }
    void TearDown() override {
        backBuffer = nullptr;
        resetGameImages();
    }

    uint16_t at(int x, int y) const { return storage_[static_cast<std::size_t>(y) * 240 + x]; }

    // True when the glyph of c in the given style is on screen at (x, y) exactly, with the
    // blank background where the glyph is transparent.
    void expectGlyph(char32_t c, int style, int x, int y) const {
        const bool ascii = c >= 33 && c <= 90;
        const ImageId strip = ascii ? FontStrip : ExtraFontStrip;
        const int sx = 11 * (ascii ? static_cast<int>(c) - 33 : extraGlyphIndex(c)), sy = style ? 13 : 0;
        ASSERT_GE(sx, 0);
        for (int j = 0; j < 13; ++j) {
            for (int i = 0; i < 11; ++i) {
                const uint16_t g = pixelOf(strip, sx + i, sy + j);
                ASSERT_EQ(at(x + i, y + j), g != 0 ? g : kBlank)
                    << static_cast<unsigned>(c) << " at " << x + i << "," << y + j;
            }
        }
    }

    // Pixels changed outside the given column ranges.
    int changedOutside(std::vector<std::pair<int, int>> columns, int y0, int y1) const {
        int n = 0;
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) {
                bool inside = false;
                for (const auto& c : columns)
                    inside = inside || (x >= c.first && x <= c.second && y >= y0 && y <= y1);
                if (!inside && at(x, y) != kBlank) ++n;
            }
        }
        return n;
    }

    int changed() const { return changedOutside({}, 0, -1); }

    std::vector<uint16_t> storage_ = std::vector<uint16_t>(240 * 320);
};

TEST_F(DrawTextTest, CharactersStepEightPixelsAndSpacesDrawNothing) {
    drawText("A B", 10, 20, 0);
    expectGlyph('A', 0, 10, 20);
    expectGlyph('B', 0, 26, 20);
    EXPECT_EQ(changedOutside({{10, 20}, {26, 36}}, 20, 32), 0);
}

TEST_F(DrawTextTest, EmptyOrNullTextDrawsNothing) {
    drawText("", 10, 20, 0);
    drawText(nullptr, 10, 20, 0);
    EXPECT_EQ(changed(), 0);
}

TEST_F(DrawTextTest, StyleOneDrawsTheGreenRows) {
    for (int style : {1, 7, -1}) {
        std::fill(storage_.begin(), storage_.end(), kBlank);
        drawText("Z 9", 100, 50, style);
        expectGlyph('Z', 1, 100, 50);
        expectGlyph('9', 1, 116, 50);
    }
    std::set<uint16_t> colours;
    for (uint16_t v : storage_) colours.insert(v);
    EXPECT_EQ(colours, (std::set<uint16_t>{kBlank, 0x07E0, 0x02E4}));
}

TEST_F(DrawTextTest, CharactersWithoutAGlyphKeepTheirStep) {
    // Malformed bytes, code points the fonts lack, lower case and control codes draw nothing.
    const char* texts[] = {
        "\x80"
        "A",
        "\xFF"
        "A",
        "\\A",
        "\xC3\xA9"
        "A",
        "\xF0\x9F\x98\x80"
        "A",
        "aA",
        "\x7F"
        "A",
        "\x1F"
        "A"};
    for (const char* t : texts) {
        std::fill(storage_.begin(), storage_.end(), kBlank);
        drawText(t, 40, 100, 0);
        expectGlyph('A', 0, 48, 100);
        EXPECT_EQ(changedOutside({{48, 58}}, 100, 112), 0)
            << static_cast<int>(static_cast<unsigned char>(t[0]));
    }
}

// A UTF-8 text is its characters drawn one by one, 8 pixels apart; the extra glyphs come from
// their strip, in both styles.
TEST_F(DrawTextTest, Utf8TextIsItsCharactersOneByOne) {
    const char* pieces[] = {"\xC3\x89",     "T", "\xC3\x89", " ", "\xD0\xAF", "[", "\xE2\x80\xA6",
                            "\xE1\xBA\x9E", "]"};
    std::string text;
    for (const char* p : pieces) text += p;
    EXPECT_EQ(textWidth(text.c_str()), 8 * 9 + 3);
    EXPECT_EQ(textWidth(""), 3);
    for (int style : {0, 1}) {
        std::fill(storage_.begin(), storage_.end(), kBlank);
        for (int i = 0; i < 9; ++i) drawText(pieces[i], 30 + 8 * i, 60, style);
        const std::vector<uint16_t> oneByOne = storage_;
        std::fill(storage_.begin(), storage_.end(), kBlank);
        drawText(text.c_str(), 30, 60, style);
        EXPECT_EQ(storage_, oneByOne);
        EXPECT_EQ(changedOutside({{30, 30 + 8 * 9 + 2}}, 60, 72), 0);
        std::fill(storage_.begin(), storage_.end(), kBlank);
        drawText("\xC3\x89 \xD0\xAF", 30, 60, style);
        expectGlyph(U'É', style, 30, 60);
        expectGlyph(U'Я', style, 46, 60);
    }
}

TEST_F(DrawTextTest, LaterGlyphsPaintOverTheOverlap) {
    drawText("!Z", 0, 0, 0);
    // Columns 8..10 of '!' are shared with columns 0..2 of 'Z'; where 'Z' has a pixel it wins.
    for (int j = 0; j < 13; ++j) {
        for (int i = 0; i < 3; ++i) {
            const uint16_t z = pixelOf(FontStrip, 11 * ('Z' - 33) + i, j);
            const uint16_t bang = pixelOf(FontStrip, 8 + i, j);
            EXPECT_EQ(at(8 + i, j), z != 0 ? z : (bang != 0 ? bang : kBlank));
        }
    }
}

TEST_F(DrawTextTest, NothingIsDrawnWithoutTheFontStrip) {
    gameImage(FontStrip) = nullptr;
    drawText("HELLO", 10, 10, 0);
    EXPECT_EQ(changed(), 0);
}

TEST_F(DrawTextTest, MissingImagesDrawNothing) {
    const Image missing = loadImage(4242);
    blitImage(missing, 0, 0, 320, 240);
    blitRegion(missing, 0, 0, 240, 0, 0, 320, 240);
    EXPECT_EQ(changed(), 0);
}

TEST(GameImages, TableHoldsCatalogueIdsOnly) {
    resetGameImages();
    for (const ImageSize& s : kImageCatalogue) EXPECT_EQ(gameImage(s.id), nullptr);
    gameImage(TutorialSheet) = loadImage(TutorialSheet);
    EXPECT_EQ(gameImage(TutorialSheet), loadImage(TutorialSheet));
    // Ids outside the table never keep a value.
    gameImage(5000) = loadImage(BoardBackground);
    EXPECT_EQ(gameImage(5000), nullptr);
    resetGameImages();
    EXPECT_EQ(gameImage(TutorialSheet), nullptr);
}

}  // namespace
