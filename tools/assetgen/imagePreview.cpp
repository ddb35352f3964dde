// imagePreview.cpp — `assetgen --preview DIR`: every image as a 2x PNG, a contact sheet, and
// mock-ups of the screens composed from the images the way the game composes them.
//
// The mock-ups repeat the screens' copies and text placements with their own few lines of
// drawing code (assetgen does not link the game), so a reviewer sees at once whether a button,
// key or sprite lines up with the place the game draws it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/rasterArt.h"

namespace assetgen {

namespace {

// Every mock-up is drawn at 240 x 320 (kW x kH). Screen's buffer, the row stride in put and shade,
// and the contact-sheet cells all use these two sizes.
constexpr int kW = 240;
constexpr int kH = 320;

// An image decoded back to 16-bit pixels and stored by asset id in the map that Screen reads.
// width is the row stride used to index pixels.
struct ImageView {
    int width = 0;
    int height = 0;
    Pixels pixels;
};

// A 240 x 320 screen with the few primitives the screens use.
class Screen {
public:
    // The map is held by reference, so it must outlive the Screen. Every pixel starts at 0.
    explicit Screen(const std::map<int, ImageView>& images) : images_(images), px_(kW * kH, 0) {}

    void fill(uint16_t c) { std::fill(px_.begin(), px_.end(), c); }
    // Writes outside the 240 x 320 area are dropped. This lets every primitive here draw partly
    // off-screen without clipping of its own.
    void put(int x, int y, uint16_t c) {
        if (x >= 0 && y >= 0 && x < kW && y < kH) px_[static_cast<size_t>(y) * kW + x] = c;
    }
    // Both corners are inclusive, so fillRect(0, 300, 239, 319, c) paints 240 x 20 pixels.
    void fillRect(int x1, int y1, int x2, int y2, uint16_t c) {
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) put(x, y, c);
        }
    }
    // Integer stepping along the longer axis; the shorter axis moves one step each time err
    // reaches major. err starts at major / 2 so those steps fall half-way. From (0, 0) to (4, 2)
    // major is 4 and minor 2, and the pixels are (0,0), (1,1), (2,1), (3,2), (4,2), with both ends
    // included.
    void line(int x1, int y1, int x2, int y2, uint16_t c) {
        const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
        const int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
        const bool steep = dx < dy;
        const int major = steep ? dy : dx, minor = steep ? dx : dy;
        int err = major / 2, x = x1, y = y1;
        for (int i = 0; i <= major; ++i) {
            put(x, y, c);
            err += minor;
            if (err >= major) {
                err -= major;
                if (steep) x += sx; else y += sy;
            }
            if (steep) y += sy; else x += sx;
        }
    }
    // Four lines through the corners, so a rectangle with x1 == x2 or y1 == y2 collapses to a
    // single line.
    void rect(int x1, int y1, int x2, int y2, uint16_t c) {
        line(x1, y1, x2, y1, c);
        line(x1, y2, x2, y2, c);
        line(x1, y1, x1, y2, c);
        line(x2, y1, x2, y2, c);
    }
    // Copies a rows x cols block from (sx, sy) of image id to (dx, dy). Pixels equal to 0 are
    // skipped, so 0 acts as transparent and what is already on screen shows through. images_.at
    // throws when id is not among the loaded images.
    void region(int id, int sx, int sy, int dx, int dy, int rows, int cols) {
        const ImageView& im = images_.at(id);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const size_t i = static_cast<size_t>(sy + r) * im.width + sx + c;
                if (i < im.pixels.size() && im.pixels[i] != 0) put(dx + c, dy + r, im.pixels[i]);
            }
        }
    }
    // A sprite of the tutorial sheet (122) with its top-left at (x, y).
    void sprite(const ImageBox& box, int x, int y) { region(122, box.x, box.y, x, y, box.height, box.width); }
    // Draws the whole image, with its stored width and height, with its top-left at (x, y).
    void image(int id, int x, int y) {
        const ImageView& im = images_.at(id);
        region(id, 0, 0, x, y, im.height, im.width);
    }
    // Each character advances 8 px but copies an 11 x 13 cell of image 104 from column 11 * (code
    // - 33), so "A" (65) reads from x 352. A non-zero style takes the cell from y 13 instead of y
    // 0. Codes outside 33..90, such as spaces and lowercase letters, leave their place empty.
    void text(const char* s, int x, int y, int style) {
        for (int i = 0; s[i] != 0; ++i) {
            const int k = static_cast<signed char>(s[i]);
            if (k >= 33 && k <= 90) region(104, 11 * (k - 33), style ? 13 : 0, x + 8 * i, y, 13, 11);
        }
    }
    // Sets every pixel whose x + y is even to 0, a checkerboard that darkens what lies beneath.
    // Anything drawn after it stays whole.
    void shade() {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (((x + y) & 1) == 0) px_[static_cast<size_t>(y) * kW + x] = 0;
            }
        }
    }
    const Pixels& pixels() const { return px_; }

private:
    const std::map<int, ImageView>& images_;
    Pixels px_;
};

// A board like the board view draws it: black grid, grey frames, tower icons, viewpoints.
void drawMockBoard(Screen& s, int w, int h, int originCol, int originRow, const int* placed,
                   const int* views, const int* lit, int kinds) {
    // The board's outer edge in screen pixels, with cells 29 px apart. For origin column 3, row 2
    // and a 4 x 4 board: L = 61, T = 32, R = 177, B = 148.
    const int L = 29 * originCol - 26, T = 29 * originRow - 26, R = L + 29 * w, B = T + 29 * h;
    s.rect(L, T, R, B, 0);
    for (int k = 1; k < w; ++k) s.line(L + 29 * k, T, L + 29 * k, B, 0);
    for (int k = 1; k < h; ++k) s.line(L, T + 29 * k, R, T + 29 * k, 0);
    // A grey border one pixel outside the black grid, then a grey frame one pixel inside each
    // cell. Together they leave a 26 x 26 interior, from +2 to +27, for the tower icon.
    s.rect(L - 1, T - 1, R + 1, B + 1, 0xB5B6);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            s.rect(L + 29 * i + 1, T + 29 * j + 1, L + 29 * i + 28, T + 29 * j + 28, 0xB5B6);
        }
    }
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // placed holds w * h values row by row. A value of 0 or above kinds leaves the cell
            // empty; value v reads the 26 px icon at column 26 * (v - 1) of image 106.
            const int v = placed[j * w + i];
            if (v >= 1 && v <= kinds) s.region(106, 26 * (v - 1), 0, L + 2 + 29 * i, T + 2 + 29 * j, 26, 26);
        }
    }
    // views and lit hold 2 * (w + h) entries, and n runs on across the four loops. The order is
    // top row, right column, bottom row, then left column, each in increasing x or y. A non-zero
    // lit draws the digit in the second glyph style.
    char buf[4];
    int n = 0;
    for (int i = 0; i < w; ++i, ++n) {
        // The 4-byte buffer holds "%1d" output of up to three characters; snprintf cuts anything
        // longer.
        std::snprintf(buf, sizeof buf, "%1d", views[n]);
        s.text(buf, L + 29 * i + 9, T - 20, lit[n]);
    }
    for (int j = 0; j < h; ++j, ++n) {
        std::snprintf(buf, sizeof buf, "%1d", views[n]);
        s.text(buf, L + 29 * w + 8, T + 29 * j + 9, lit[n]);
    }
    for (int i = 0; i < w; ++i, ++n) {
        std::snprintf(buf, sizeof buf, "%1d", views[n]);
        s.text(buf, L + 29 * i + 9, T + 29 * h + 7, lit[n]);
    }
    for (int j = 0; j < h; ++j, ++n) {
        std::snprintf(buf, sizeof buf, "%1d", views[n]);
        s.text(buf, L - 18, T + 29 * j + 9, lit[n]);
    }
}

// Item i is copied from column kPaletteItemWidth * i of image 105 to the same x at kPaletteTop.
// The selected item reads from the strip's second row. A selected index of kinds or more, as in
// the calls passing 6, highlights nothing.
void drawMockPalette(Screen& s, int kinds, int selected) {
    for (int i = 0; i < kinds; ++i) {
        s.region(105, kPaletteItemWidth * i, i == selected ? kPaletteItemHeight : 0, kPaletteItemWidth * i,
                 kPaletteTop, kPaletteItemHeight, kPaletteItemWidth);
    }
}

// Fixed sample values at the HUD positions. Leading spaces push the digits right, because text()
// advances 8 px for spaces too.
void drawMockHud(Screen& s) {
    s.text(" 7", 20, 284, 0);
    s.text("   03:27", 52, 284, 0);
    s.text("  KORVEL", 135, 284, 0);
}

void mockBoardScreen(Screen& s) {
    s.image(103, 0, 0);
    // A 4 x 4 board at grid cell 2, 2 with a few towers, some viewpoints lit.
    const int placed[16] = {1, 2, 3, 4, 0, 6, 5, 1, 2, 0, 0, 3, 6, 4, 1, 2};
    // Viewpoint values in drawMockBoard's order (top, right, bottom, left); lit picks the
    // highlighted style for each.
    const int views[16] = {4, 2, 1, 3, 2, 2, 1, 3, 1, 2, 3, 2, 3, 1, 2, 2};
    const int lit[16] = {1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0};
    drawMockBoard(s, 4, 4, 3, 2, placed, views, lit, 6);
    drawMockPalette(s, 6, 2);
    drawMockHud(s);
    // SOUND off and PREV at level 1: their marks; HOME held down.
    for (PanelButton b : {kHome, kPrev, kSound}) {
        // Each strip is copied from image 110 to the same x on the panel row. It replaces the
        // plain panel of the background with that button's own look.
        const ImageSpan& strip = kPanelStrips[b];
        s.region(110, strip.x, 0, strip.x, kPanelTop, kPanelHeight, strip.width);
    }
    // A pressed tile.
    const int px = 29 * 4 - 25, py = 29 * 3 - 25;
    // px = 91 and py = 62 lie one pixel inside cell (1, 1) of the board above (L = 61, T = 32,
    // cells 29 apart). The outer frame therefore covers that cell's black grid lines and the inner
    // frame its grey frame.
    s.rect(px - 1, py - 1, px + 28, py + 28, 0x07E0);
    s.rect(px, py, px + 27, py + 27, 0x07E0);
}

void mockBoardScreenPlain(Screen& s) {
    s.image(103, 0, 0);
    // All-zero placed gives an empty 6 x 6 board with 24 viewpoints, 2 * (6 + 6), none of them
    // lit. selected 6 with 3 kinds highlights no palette item.
    const int placed[36] = {0};
    const int views[24] = {1, 2, 3, 2, 4, 2, 3, 1, 2, 2, 3, 2, 2, 4, 1, 3, 2, 2, 3, 1, 2, 2, 4, 2};
    const int lit[24] = {0};
    drawMockBoard(s, 6, 6, 2, 2, placed, views, lit, 3);
    drawMockPalette(s, 3, 6);
    drawMockHud(s);
}

void mockHome(Screen& s) {
    s.image(107, 0, 0);
    s.region(108, 0, 0, 0, 11, 100, 240);
    s.region(109, 0, 0, 132, 114, 7, 108);
    s.region(109, 0, 112, 132, 226, 12, 108);
    // PLAY is read from x 108 of image 109, whereas the other buttons come from x 0.
    s.region(109, 108, 7, 132, 121, 35, 108);  // PLAY held down
    s.region(109, 0, 42, 132, 156, 35, 108);
    s.region(109, 0, 77, 132, 191, 35, 108);
}

void mockCredits(Screen& s) {
    s.image(107, 0, 0);
    // Credits reads a 44-row band from y 144 of image 108, below the 100 rows that mockHome takes
    // from y 0.
    s.region(108, 0, 144, 0, 6, 44, 240);
    s.text("V1.0", 204, 306, 0);
    s.text("PROGRAMMING AND DESIGN", 30, 56, 1);
    s.text("SOUND ENGINE", 67, 104, 1);
    s.text("ORIGINAL MUSIC", 60, 139, 1);
    s.text("THANKS TO", 77, 174, 1);
    // The game's own name lines, centred as the game draws them.
    const struct {
        const char* text;
        int y;
    } names[] = {{"THE SKYTALLY TEAM", 71}, {"CODE, ART AND LEVELS", 84}, {"BUILT IN-HOUSE", 119},
                 {"THE SKYTALLY TEAM", 154}, {"EVERY PLAYER", 189},        {"AND EVERY TESTER", 202}};
    // Each line is centred on 240 px using the 8 px advance: "EVERY PLAYER" has 12 characters, so
    // x = (240 - 96) / 2 = 72.
    for (const auto& n : names) {
        s.text(n.text, (240 - 8 * static_cast<int>(std::strlen(n.text))) / 2, n.y, 0);
    }
}

void mockNewRecord(Screen& s) {
    s.image(103, 0, 0);
    drawMockPalette(s, 4, 6);
    drawMockHud(s);
    // The shade covers the background, palette and HUD but not the panel and keys drawn after it.
    s.shade();
    s.image(111, kRecordPanelX, kRecordPanelY);
    const int pressed = 10;  // K held down
    // The pressed key goes first so that the label loop below draws over it.
    s.image(112, recordKeyX(pressed), recordKeyY(pressed));
    // Keys 0 to 26, 27 in all, are placed by recordKeyX/Y. Each label is an 11 x 13 glyph cell
    // inset 2 px into its key.
    for (int k = 0; k < 27; ++k) {
        const int x1 = recordKeyX(k), y1 = recordKeyY(k);
        // Label 26 starts one pixel past the strip's last column: the first glyph one row up.
        const int sx = 352 + 11 * k;
        // sx steps through glyph cells from 352, the cell text() uses for "A" (11 * (65 - 33)).
        // Key 25 ends at 637, and key 26 would start at 638, so it is read from x 0 of the strip
        // starting at source row 1.
        if (sx < 638) {
            s.region(104, sx, 0, x1 + 2, y1 + 2, 13, 11);
        } else {
            s.region(104, sx - 638, 1, x1 + 2, y1 + 2, 13, 11);
        }
    }
    s.text("SKYLARK", kNameX, kNameY, 0);
}

void mockNewRecordOk(Screen& s) {
    mockNewRecord(s);
    // The OK button is drawn over the finished New Record screen, so the two mock-ups share
    // everything else.
    s.image(113, kOkButton.x, kOkButton.y);
}

void mockLevelComplete(Screen& s) {
    s.image(103, 0, 0);
    drawMockPalette(s, 4, 6);
    drawMockHud(s);
    // Shading after the palette and HUD dims the game screen while the text drawn next stays
    // undimmed.
    s.shade();
    s.text("CONGRATULATIONS!", 54, 100, 1);
    s.text("LEVEL COMPLETE", 60, 116, 1);
    s.text("TAP THE SCREEN TO MOVE", 32, 186, 0);
    s.text("ON TO THE NEXT LEVEL", 36, 201, 0);
}

void mockGameComplete(Screen& s) {
    s.image(103, 0, 0);
    drawMockPalette(s, 6, 6);
    drawMockHud(s);
    s.shade();
    s.text("CONGRATULATIONS!", 54, 40, 1);
    s.text("LEVEL COMPLETE", 64, 56, 1);
    s.text("YOU HAVE COMPLETED THE", 32, 96, 0);
    s.text("ENTIRE GAME", 66, 111, 0);
    s.text("YOU CAN REPEAT FROM LEVEL 1", 10, 146, 0);
    s.text("AND BEAT THE TIME RECORD", 22, 161, 0);
    s.text("FOR EACH LEVEL", 63, 176, 0);
    // The constant is turned into a std::string only to hand a char pointer to text(), which draws
    // just codes 33..90 of it.
    s.text(std::string(kMakerAddress).c_str(), 24, 200, 0);
}

void mockHelpPage1(Screen& s) {
    // The background colour covers the whole screen, then a black 20-row bar is drawn at the
    // bottom for the page tabs.
    s.fillRect(0, 0, 239, 319, 0x0809);
    s.sprite(kSheetHeader, 0, 2);
    s.fillRect(0, 300, 239, 319, 0);
    s.text("HOME>>>", 4, 303, 0);
    // The current page's number is drawn in style 1 and the rest in style 0. '*' (42) is in the
    // glyph range and is drawn like any other glyph.
    s.text("1", 194, 303, 1);
    s.text("*2*3", 202, 303, 0);
    s.text("GAME CONTROLS", 4, 40, 1);
    s.text("THE GAME PANEL IS SHOWN", 6, 70, 0);
    s.text("BELOW.", 6, 85, 0);
    // Copies the bottom 20 rows of the board background (from y 300) up to y 280, just above the
    // tab bar.
    s.region(103, 0, 300, 0, 280, 20, 240);
    const char* lines[6] = {"- GO TO HOME MENU", "- PREVIOUS LEVEL", "- SOLVE LEVEL",
                            "- RESET LEVEL",     "- TOGGLE SOUND",   "- NEXT LEVEL"};
    // bx gives each button sprite's x. Rows are 15 px apart, with the sprite 3 px above its text
    // line (109 vs 112).
    const int bx[6] = {14, 18, 50, 50, 52, 18};
    for (int i = 0; i < 6; ++i) {
        s.text(lines[i], 80, 112 + 15 * i, 0);
        s.sprite(kSheetButtons[i], bx[i], 109 + 15 * i);
    }
    s.text("TAP THE SCREEN TO CONTINUE", 14, 263, 1);
}

void mockHelpPage2(Screen& s, bool block5) {
    s.image(103, 0, 0);
    // Covers rows 0 to 240 of the board background, leaving its lower part with the palette and
    // HUD visible.
    s.fillRect(0, 0, 239, 240, 0x0809);
    s.sprite(kSheetHeader, 0, 2);
    s.fillRect(0, 300, 239, 319, 0);
    s.text("HOME>>>", 4, 303, 0);
    s.text("1*2", 194, 303, 1);
    s.text("*3", 218, 303, 0);
    drawMockPalette(s, 3, 2);
    drawMockHud(s);
    // block5 selects the sketch variant: an empty fourth cell, the unlit set of viewpoints, white
    // lines and the stylus sprites. The other variant has the fourth tower and three text lines
    // instead.
    const int placed[4] = {2, 1, 3, block5 ? 0 : 1};
    const int views[8] = {2, 1, 2, 2, 1, 1, 1, 1};
    const int lit[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    const int unlit[8] = {0, 1, 0, 0, 0, 0, 1, 0};
    // Origin column and row 6 put the 2 x 2 board at L = T = 148, ending at 206.
    drawMockBoard(s, 2, 2, 6, 6, placed, views, block5 ? unlit : lit, 3);
    s.text("PLAYING THE GAME", 4, 40, 1);
    const uint16_t pen = block5 ? 0xFFFF : 0xB5B6;
    // A closed four-sided outline with two crossing lines inside it; the tower sprites are drawn
    // over it next.
    s.line(21, 184, 65, 201, pen);
    s.line(65, 201, 108, 182, pen);
    s.line(108, 182, 66, 164, pen);
    s.line(66, 164, 21, 184, pen);
    s.line(45, 174, 87, 192, pen);
    s.line(43, 192, 86, 173, pen);
    s.sprite(kSheetMiddleTower, 47, 149);
    s.sprite(kSheetTallTower, 23, 155);
    s.sprite(kSheetLowTower, 67, 164);
    if (!block5) {
        s.sprite(kSheetLowTower, 45, 173);
        s.text("THE VIEWPOINTS LIGHT UP WHEN", 4, 65, 0);
        s.text("A COLUMN OR ROW IS FILLED", 4, 80, 0);
        s.text("WITH THE CORRECT TOWERS", 4, 95, 0);
    } else {
        s.text("IMAGINE THE TOWERS IN 3D...", 4, 65, 0);
        // The stylus over palette item 2 with the tap burst, as in block 2.
        s.sprite(kSheetTapBurst, 84, 233);
        s.sprite(kSheetStylus, 98, 247);
        // And arriving on the board.
        s.sprite(kSheetTapBurst, 149, 177);
        s.sprite(kSheetStylus, 164, 191);
    }
}

void mockHelpIntro(Screen& s) {
    s.fillRect(0, 0, 239, 319, 0x0809);
    s.sprite(kSheetHeader, 0, 2);
    s.fillRect(0, 300, 239, 319, 0);
    s.text("HOME>>>", 4, 303, 0);
    s.text("1*2*3", 194, 303, 0);
    s.text("INTRODUCTION", 4, 40, 1);
    s.text("WELCOME TO KORVEL'S", 6, 70, 0);
    s.text("SKYTALLY!", 4, 85, 0);
    s.text("A PUZZLE GAME THAT REQUIRES", 4, 115, 0);
    s.text("SIMPLE MATH LOGIC AND", 4, 130, 0);
    s.text("CREATIVE IMAGINATION.", 2, 145, 0);
    s.text("THIS TUTORIAL WILL GUIDE YOU", 4, 175, 0);
    s.text("ABOUT THE GAME AND GIVE YOU", 4, 190, 0);
    s.text("SOME TIPS ON FINISHING ALL", 4, 205, 0);
    s.text("THE LEVELS THE SHORTEST TIME", 4, 220, 0);
    s.text("POSSIBLE.", 4, 235, 0);
    s.text("TAP THE SCREEN TO CONTINUE", 14, 283, 1);
}

// name is the output file stem, and after its first six characters it is also the contact-sheet
// label.
struct Mockup {
    const char* name;
    void (*draw)(Screen&);
};

// Capture-less lambdas convert to the plain function pointer, each fixing mockHelpPage2's flag.
const Mockup kMockups[] = {
    {"screenBoard", mockBoardScreen},
    {"screenBoardLarge", mockBoardScreenPlain},
    {"screenHome", mockHome},
    {"screenCredits", mockCredits},
    {"screenNewRecord", mockNewRecord},
    {"screenNewRecordOk", mockNewRecordOk},
    {"screenLevelComplete", mockLevelComplete},
    {"screenGameComplete", mockGameComplete},
    {"screenHelpIntro", mockHelpIntro},
    {"screenHelp1", mockHelpPage1},
    {"screenHelp2", [](Screen& s) { mockHelpPage2(s, false); }},
    {"screenHelp2Sketch", [](Screen& s) { mockHelpPage2(s, true); }},
};

// Pastes a picture into the sheet at (x, y), 0 pixels as a checkerboard.
void paste(Pixels& sheet, int sheetWidth, const Pixels& px, int w, int h, int x, int y, int scale) {
    // Nearest-neighbour scaling: output (i, j) reads source (i / scale, j / scale). A source 0
    // becomes a checkerboard of 4 x 4 output pixels in two greys.
    for (int j = 0; j < h * scale; ++j) {
        for (int i = 0; i < w * scale; ++i) {
            uint16_t v = px[static_cast<size_t>(j / scale) * w + i / scale];
            if (v == 0) v = (((i / 4) + (j / 4)) & 1) ? 0x3186 : 0x4A49;
            sheet[static_cast<size_t>(y + j) * sheetWidth + x + i] = v;
        }
    }
}

}  // namespace

void writeImagePreviews(const AssetList& assets, const std::string& dir) {
    std::map<int, ImageView> images;
    for (const Asset& a : assets) {
        // Only IMAGE assets are decoded. Pixels are byte pairs with the low byte first, so 0x34,
        // 0x12 give 0x1234; an odd trailing byte is dropped by the halving.
        if (a.type != "IMAGE") continue;
        ImageView v;
        v.width = a.width;
        v.height = a.height;
        v.pixels.resize(a.bytes.size() / 2);
        for (size_t i = 0; i < v.pixels.size(); ++i) {
            v.pixels[i] = static_cast<uint16_t>(a.bytes[2 * i] | (a.bytes[2 * i + 1] << 8));
        }
        // Each image is written as "<id>_<name>.png" at 2x, with 0 shown as a checkerboard. A
        // failed write is reported, but the image still joins the map.
        const std::string path = dir + "/" + std::to_string(a.id) + "_" + a.name + ".png";
        if (!writePng565(path, v.pixels, v.width, v.height, 2, true)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        }
        images[a.id] = std::move(v);
    }
    // With fewer than 12 decoded images, no mock-ups or contact sheet are written. The mock-ups
    // read fixed ids through at(), which throws if one is absent.
    if (images.size() < 12) return;

    std::vector<std::pair<std::string, Pixels>> screens;
    for (const Mockup& m : kMockups) {
        // Each mock-up starts from a fresh all-0 screen. Its pixels are written at 2x without the
        // checkerboard and kept for the contact sheet.
        Screen s(images);
        m.draw(s);
        const std::string path = dir + "/" + m.name + ".png";
        if (!writePng565(path, s.pixels(), kW, kH, 2, false)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        }
        screens.emplace_back(m.name, s.pixels());
    }

    // Contact sheet: every image at 1x in a column flow, then the screens at 1x.
    const int sheetW = 1000, gap = 8;
    // A fixed 1000 x 3000 sheet in the background colour, cut to the used height at the end.
    // Labels go to a separate Canvas of the same size and are overlaid afterwards.
    Pixels sheet(static_cast<size_t>(sheetW) * 3000, 0x18C3);
    int x = gap, y = gap, rowH = 0;
    Canvas labels(sheetW, 3000);
    // Row-flow placement: an item that would pass the right edge starts a new row below the
    // tallest item so far. Each item sits under a 10 px label strip.
    const auto place = [&](const Pixels& px, int w, int h, const std::string& label) {
        if (x + w + gap > sheetW) {
            x = gap;
            y += rowH + gap + 10;
            rowH = 0;
        }
        paste(sheet, sheetW, px, w, h, x, y + 10, 1);
        drawSmallText(labels, x, y + 1, label, hexColor(0xE0E0E0));
        x += w + gap;
        rowH = std::max(rowH, h);
    };
    for (const auto& [id, v] : images) place(v.pixels, v.width, v.height, std::to_string(id));
    // Setting x to the sheet width forces the first screen onto a fresh row.
    x = sheetW;  // new row
    for (const auto& [name, px] : screens) {
        // substr(6) drops the "screen" prefix shared by all mock-up names, so "screenHome" is
        // labelled "HOME".
        std::string label = name.substr(6);
        for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        place(px, kW, kH, label);
    }
    // Last row's height plus margins; the resize below cuts away everything further down.
    const int sheetH = y + rowH + gap + 10;
    const Pixels text = labels.toRgb565({});
    // Only non-zero label pixels replace the sheet; a 0 from toRgb565 leaves the sheet as it was.
    for (size_t i = 0; i < static_cast<size_t>(sheetW) * sheetH; ++i) {
        if (text[i] != 0) sheet[i] = text[i];
    }
    sheet.resize(static_cast<size_t>(sheetW) * sheetH);
    writePng565(dir + "/contactSheet.png", sheet, sheetW, sheetH, 1, false);
}

}  // namespace assetgen
