// screens.cpp — the menus and message screens, redrawn completely on every frame.
//
// Texts are tables of (text, x, y, style) so each screen is its images plus one loop. The
// screens that follow a completed level sit on the board background with its palette and HUD,
// shaded, so the finished level's time stays readable behind the message.
#include "game/screens.h"

#include <cstring>

#include "game/boardView.h"
#include "game/gameState.h"
#include "game/textLayout.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"
#include "lang/text.h"

const char kWebAddress[] = "WWW.KORVEL.EXAMPLE";

namespace {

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

// The screens' texts as paragraphs (game/textLayout.h): text, y, style, centred, each English
// line's x, the most lines, pitch. A translation flows down the screen's text area.
constexpr TextArea kCreditsTextArea = {kCreditsTextTop, kCreditsTextBottom};
constexpr Paragraph kCreditsTexts[] = {
    // TRANSLATORS: the credits: headings (green) and what comes under each.
    {TR("PROGRAMMING AND DESIGN"), 56, 1, true, {30}},
    {TR("THE SKYTALLY TEAM"), 71, 0, true, {52}, kFlowingLines, 13},
    {TR("CODE, ART AND LEVELS"), 84, 0, true, {40}, kFlowingLines, 13},
    {TR("SOUND ENGINE"), 104, 1, true, {67}},
    {TR("BUILT IN-HOUSE"), 119, 0, true, {64}},
    {TR("ORIGINAL MUSIC"), 139, 1, true, {60}},
    {TR("THE SKYTALLY TEAM"), 154, 0, true, {52}},
    {TR("THANKS TO"), 174, 1, true, {77}},
    {TR("EVERY PLAYER\nAND EVERY TESTER"), 189, 0, true, {72, 56}, kFlowingLines, 13},
};
constexpr char kVersionText[] = "V1.0";
constexpr int kVersionX = 204;
constexpr int kVersionY = 306;

// Over the shaded board: down to the palette.
constexpr TextArea kMessageTextArea = {kMessageTextTop, kPaletteTop};
constexpr Paragraph kLevelCompleteTexts[] = {
    {TR("CONGRATULATIONS!"), 100, 1, true, {54}},
    {TR("LEVEL COMPLETE"), 116, 1, true, {60}},
    {TR("TAP THE SCREEN TO MOVE\nON TO THE NEXT LEVEL"), 186, 0, true, {32, 36}},
};

constexpr Paragraph kGameCompleteTexts[] = {
    {TR("CONGRATULATIONS!"), 40, 1, true, {54}},
    {TR("LEVEL COMPLETE"), 56, 1, true, {64}},
    {TR("YOU HAVE COMPLETED THE\nENTIRE GAME"), 96, 0, true, {32, 66}},
    {TR("YOU CAN REPEAT FROM LEVEL 1\nAND BEAT THE TIME RECORD\nFOR EACH LEVEL"), 146, 0, true, {10, 22, 63}},
};
constexpr int kWebAddressX = 24;
constexpr int kWebAddressY = 200;
constexpr TextArea kGameCompleteTextArea = {kMessageTextTop, kWebAddressY - 2};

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
    drawText(kVersionText, kVersionX, kVersionY, 0);
    drawParagraphs(kCreditsTexts, kCreditsTextArea);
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
    drawParagraphs(kLevelCompleteTexts, kMessageTextArea);
}

void drawGameComplete() {
    drawShadedBoardBackground();
    drawParagraphs(kGameCompleteTexts, kGameCompleteTextArea);
    drawText(kWebAddress, kWebAddressX, kWebAddressY, 0);
}
