// screens.cpp — the menus and message screens, redrawn completely on every frame.
//
// Texts are tables of (text, x, y, style) so each screen is its images plus one loop. The
// screens that follow a completed level sit on the board background with its palette and HUD,
// shaded, so the finished level's time stays readable behind the message.
#include "game/screens.h"

#include <cstring>

#include "game/boardView.h"
#include "game/gameState.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"

const char* const kCreditNames[kCreditNameLines] = {
    "THE SKYTALLY TEAM", "CODE, ART AND LEVELS",  // programming and design
    "BUILT IN-HOUSE",                             // sound engine
    "THE SKYTALLY TEAM",                          // original music
    "EVERY PLAYER",      "AND EVERY TESTER",      // thanks to
};
const char kWebAddress[] = "WWW.KORVEL.EXAMPLE";

namespace {

struct ScreenText {
    const char* text;
    int x;
    int y;
    int style;
};

constexpr int kGlyphStep = 8;
constexpr int kImageStride = imageWidth(TitleArt);    // the title art
constexpr int kMenuStride = imageWidth(MenuButtons);  // normal column at x 0, highlighted at x 108
constexpr int kMenuX = 132;
constexpr int kMenuWidth = kMenuStride / 2;
constexpr int kMenuHighlightX = kMenuWidth;
constexpr int kFontStride = imageWidth(FontStrip);
constexpr int kKeyLabelX = 352;  // the font strip's 'A'
constexpr int kKeyLabelWidth = 11;
constexpr int kKeyLabelHeight = 13;
constexpr int kSheetStride = imageWidth(TutorialSheet);
static_assert(kSheetDeleteLabel.width == kKeyLabelWidth && kSheetDeleteLabel.height == kKeyLabelHeight);

constexpr ScreenText kCreditsTexts[] = {
    {"V1.0", 204, 306, 0},        {"PROGRAMMING AND DESIGN", 30, 56, 1},
    {"SOUND ENGINE", 67, 104, 1}, {"ORIGINAL MUSIC", 60, 139, 1},
    {"THANKS TO", 77, 174, 1},
};
constexpr int kCreditNameY[kCreditNameLines] = {71, 84, 119, 154, 189, 202};

constexpr ScreenText kLevelCompleteTexts[] = {
    {"CONGRATULATIONS!", 54, 100, 1},
    {"LEVEL COMPLETE", 60, 116, 1},
    {"TAP THE SCREEN TO MOVE", 32, 186, 0},
    {"ON TO THE NEXT LEVEL", 36, 201, 0},
};

constexpr ScreenText kGameCompleteTexts[] = {
    {"CONGRATULATIONS!", 54, 40, 1},
    {"LEVEL COMPLETE", 64, 56, 1},
    {"YOU HAVE COMPLETED THE", 32, 96, 0},
    {"ENTIRE GAME", 66, 111, 0},
    {"YOU CAN REPEAT FROM LEVEL 1", 10, 146, 0},
    {"AND BEAT THE TIME RECORD", 22, 161, 0},
    {"FOR EACH LEVEL", 63, 176, 0},
    {kWebAddress, 24, 200, 0},
};

template <std::size_t N>
void drawTexts(const ScreenText (&texts)[N]) {
    for (const ScreenText& t : texts) drawText(t.text, t.x, t.y, t.style);
}

void blitMenuPart(const MenuPart& part, int sourceX) {
    blitRegion(gameImage(MenuButtons), sourceX, part.sourceY, kMenuStride, kMenuX, part.y, part.rows,
               kMenuWidth);
}

// The board background with palette and HUD under a shade: the base of the record and
// completion screens. The board itself is left out.
void drawShadedBoardBackground() {
    blitImage(gameImage(BoardBackground), 0, 0, kScreenHeight, kScreenWidth);
    drawPalette();
    drawHud();
    shadeScreen();
}

}  // namespace

TapRect keyRect(int key) {
    if (key == kKeyOk) return kOkKeyRect;
    return recordKeyTapRect(key - 1);  // 0..26, row by row, nine keys a row
}

void drawHomeMenu() {
    const GameState& g = gameState;
    blitImage(gameImage(HomeBackground), 0, 0, kScreenHeight, kScreenWidth);
    blitRegion(gameImage(TitleArt), 0, kTitleBand.sourceY, kImageStride, 0, kTitleBand.y, kTitleBand.rows,
               kScreenWidth);
    blitMenuPart(kMenuTopEdge, 0);
    blitMenuPart(kMenuBottomEdge, 0);
    for (int b = 0; b < kMenuButtonCount; ++b) {
        blitMenuPart(kMenuButtons[b], g.menuPressed[b] == 1 ? kMenuHighlightX : 0);
    }
}

void drawCredits() {
    blitImage(gameImage(HomeBackground), 0, 0, kScreenHeight, kScreenWidth);
    blitRegion(gameImage(TitleArt), 0, kCreditsBand.sourceY, kImageStride, 0, kCreditsBand.y,
               kCreditsBand.rows, kScreenWidth);
    drawTexts(kCreditsTexts);
    // Name lines are centred under their headings.
    for (int i = 0; i < kCreditNameLines; ++i) {
        const int width = kGlyphStep * static_cast<int>(std::strlen(kCreditNames[i]));
        drawText(kCreditNames[i], (kScreenWidth - width) / 2, kCreditNameY[i], 0);
    }
}

void drawNewRecord() {
    const GameState& g = gameState;
    drawShadedBoardBackground();
    blitImage(gameImage(RecordPanel), kRecordPanelX, kRecordPanelY, kRecordPanelHeight, kRecordPanelWidth);
    if (g.keyPressed == 1) {
        if (g.pressedKey == kKeyOk) {
            blitImage(gameImage(OkHighlight), g.pressedKeyX, g.pressedKeyY - 1, kOkButton.height,
                      kOkButton.width);
        } else {
            blitImage(gameImage(KeyHighlight), g.pressedKeyX, g.pressedKeyY, kKeyHeight, kKeyWidth);
        }
    }
    // The letters come straight from the font strip, one 11 x 13 block per key. The font has no
    // sign for delete (the next block would wrap to the strip's '!'): its label is the sheet's.
    for (int label = 0; label < kLetterKeys; ++label) {
        const TapRect r = keyRect(label + 1);
        blitRegion(gameImage(FontStrip), kKeyLabelX + kKeyLabelWidth * label, 0, kFontStride, r.x1 + 2,
                   r.y1 + 2, kKeyLabelHeight, kKeyLabelWidth);
    }
    const TapRect del = keyRect(kKeyDelete);
    blitRegion(gameImage(TutorialSheet), kSheetDeleteLabel.x, kSheetDeleteLabel.y, kSheetStride, del.x1 + 2,
               del.y1 + 2, kSheetDeleteLabel.height, kSheetDeleteLabel.width);
    drawText(g.typedName, kNameX, kNameY, 0);
}

void drawLevelComplete() {
    drawShadedBoardBackground();
    drawTexts(kLevelCompleteTexts);
}

void drawGameComplete() {
    drawShadedBoardBackground();
    drawTexts(kGameCompleteTexts);
}
