// tutorial.cpp — the help pages and the page-2 demonstration.
//
// Every page is a list of blocks switched on at fixed frame numbers (thresholds). A tap jumps
// helpFrame to the next threshold, so the next frame reveals the next block at once; the tap
// after the last block moves to the next page. On the introduction and pages 1 and 3 the
// blocks add up; on page 2 each block replaces the one before and is a step of the
// demonstration, driven by the frame number within the block.
#include "game/tutorial.h"

#include <algorithm>

#include "game/boardView.h"
#include "game/gameAudio.h"
#include "game/generation.h"
#include "game/textLayout.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"
#include "lang/text.h"

namespace {

// ---------------------------------------------------------------- pages and thresholds

struct PageInfo {
    ScreenState screen;
    int thresholds[kHelpBlockCount];  // frame numbers that switch blocks 1.. on
    int blockCount;
};
constexpr PageInfo kPages[kHelpPageCount] = {
    {ScreenState::HelpIntroduction, {9, 79, 159, 239}, 4},
    {ScreenState::HelpGameControls, {9, 79, 159, 239, 319, 399, 479}, 7},
    {ScreenState::HelpPlayingTheGame, {9, 159, 359, 409, 519, 669, 869}, 7},
    {ScreenState::HelpBasicStrategy, {9, 79, 159, 239}, 4},
};
constexpr int kIntroduction = 0;
constexpr int kControlsPage = 1;
constexpr int kDemoPage = 2;
constexpr int kStrategyPage = 3;

// Index of the page shown on `screen` in kPages, or -1.
int pageIndex(ScreenState screen) {
    for (int p = 0; p < kHelpPageCount; ++p) {
        if (kPages[p].screen == screen) return p;
    }
    return -1;
}

// ---------------------------------------------------------------- sheet sprites

// The sprites' boxes on the sheet are in resources/layout.h.
constexpr int kSheetStride = imageWidth(TutorialSheet);

void drawSprite(const ImageBox& s, int x, int y) {
    blitRegion(gameImage(TutorialSheet), s.x, s.y, kSheetStride, x, y, s.height, s.width);
}

// ---------------------------------------------------------------- texts

// The pages' texts are paragraphs (game/textLayout.h): English line by line where the art
// wants each line, a translation wrapped into the page's text area.
constexpr TextArea kPageTextArea = {kPageTextTop, kHelpBarTop};

// TRANSLATORS: the last line of a tutorial page, centred, one line of at most 29 letters.
constexpr char kTapToContinue[] = TR("TAP THE SCREEN TO CONTINUE");

// Paragraph fields: text, y, style, centred, each English line's x, the most lines, pitch, block.
constexpr Paragraph kIntroductionTexts[] = {
    // TRANSLATORS: a tutorial page's title, one line of at most 29 letters.
    {TR("INTRODUCTION"), 40, 1, false, {4}, 1, kTextLineStep, 1},
    {TR("WELCOME TO KORVEL'S\nSKYTALLY!"), 70, 0, false, {6, 4}, kFlowingLines, kTextLineStep, 1},
    {TR("A PUZZLE GAME THAT REQUIRES\nSIMPLE MATH LOGIC AND\nCREATIVE IMAGINATION."),
     115,
     0,
     false,
     {4, 4, 2},
     kFlowingLines,
     kTextLineStep,
     2},
    {TR("THIS TUTORIAL WILL GUIDE YOU\nABOUT THE GAME AND GIVE YOU\nSOME TIPS ON FINISHING ALL\nTHE LEVELS "
        "THE "
        "SHORTEST TIME\nPOSSIBLE."),
     175,
     0,
     false,
     {4, 4, 4, 4, 4},
     kFlowingLines,
     kTextLineStep,
     3},
    {kTapToContinue, 283, 1, true, {14}, 1, kTextLineStep, 4},
};

constexpr Paragraph kControlsTexts[] = {
    {TR("GAME CONTROLS"), 40, 1, false, {4}, 1, kTextLineStep, 1},
    {TR("THE GAME PANEL IS SHOWN\nBELOW."), 70, 0, false, {6, 6}, kFlowingLines, kTextLineStep, 1},
    // TRANSLATORS: what a panel button does, beside its picture: one line of at most 19 letters,
    // starting with "- ".
    {TR("- GO TO HOME MENU"), 112, 0, false, {80}, 1, kTextLineStep, 2},
    {TR("- PREVIOUS LEVEL"), 127, 0, false, {80}, 1, kTextLineStep, 3},
    {TR("- SOLVE LEVEL"), 142, 0, false, {80}, 1, kTextLineStep, 4},
    {TR("- RESET LEVEL"), 157, 0, false, {80}, 1, kTextLineStep, 5},
    {TR("- TOGGLE SOUND"), 172, 0, false, {80}, 1, kTextLineStep, 6},
    {TR("- NEXT LEVEL"), 187, 0, false, {80}, 1, kTextLineStep, 7},
    {kTapToContinue, 263, 1, true, {14}, 1, kTextLineStep, 7},
};
// Page 1's blocks 2..7 each show one panel button from the sheet, in panel order.
struct ButtonPlace {
    int x;
    int y;
};
constexpr ButtonPlace kControlsButtons[kPanelButtonCount] = {
    {14, 109}, {18, 124}, {50, 139}, {50, 154}, {52, 169}, {18, 184},
};

constexpr Paragraph kStrategyTexts[] = {
    {TR("BASIC STRATEGY"), 40, 1, false, {4}, 1, kTextLineStep, 1},
    {TR("YOUR GOAL IS TO FINISH THE\nLEVEL WITH THE SHORTEST\nTIME POSSIBLE."),
     70,
     0,
     false,
     {6, 4, 4},
     kFlowingLines,
     kTextLineStep,
     1},
    {TR("TO SAVE TIME, FILL THE\nENTIRE BOARD WITH THE\nTALLEST BUILDING AVAILABLE."),
     130,
     0,
     false,
     {4, 4, 2},
     kFlowingLines,
     kTextLineStep,
     2},
    {TR("THEN YOU CAN FOCUS ON THE\nVIEWPOINTS WHICH ARE NOT\nYET LIT AND START FILLING\nTHEM WITH SMALLER "
        "BUILDINGS."),
     190,
     0,
     false,
     {4, 4, 4, 4},
     kFlowingLines,
     kTextLineStep,
     3},
    {kTapToContinue, 283, 1, true, {14}, 1, kTextLineStep, 4},
};

// The page links on the bar: the current page's number and those before it in green.
struct BarText {
    const char* text;
    int x;
    int style;
};
constexpr int kBarTextY = 303;
// TRANSLATORS: the tutorial bar's link back to the home menu, at most 7 characters.
constexpr Paragraph kHomeLink = {TR("HOME>>>"), kBarTextY, 0, false, {4}, 1};
constexpr TextArea kHomeLinkArea = {kBarTextY, kBarTextY + kTextLineHeight, 0, kHomeLinkRight};
constexpr BarText kIntroductionBar[] = {{"1*2*3", 194, 0}};
constexpr BarText kControlsBar[] = {{"1", 194, 1}, {"*2*3", 202, 0}};
constexpr BarText kDemoBar[] = {{"1*2", 194, 1}, {"*3", 218, 0}};
constexpr BarText kStrategyBar[] = {{"1*2*3", 194, 1}};

template <std::size_t N>
void drawBar(const BarText (&links)[N]) {
    penColor = kHelpBar;
    fillRect(0, kHelpBarTop, kScreenWidth - 1, kScreenHeight - 1);
    drawParagraphs(std::span(&kHomeLink, 1), kHomeLinkArea);
    for (const BarText& t : links) drawText(t.text, t.x, kBarTextY, t.style);
}

// Page 2's captions, block by block, from y 65 in style 0; block 3 goes on showing block 2's
// caption, and block 5's line shows once its first tower stands. The last block adds how to go
// on below its caption. A translation has the band above the board.
constexpr TextArea kDemoTextArea = {kDemoCaptionTop, kDemoCaptionBottom};
constexpr int kCaptionY = 65;
constexpr const char* kGoalCaption =
    TR("THE GOAL OF THE GAME IS TO\nPLACE THE TOWERS ON THE BOARD\nAND MATCH ALL THE VIEWPOINTS");
constexpr const char* kTapCaption =
    TR("TO DO THIS, TAP ON A TOWER...\nTHEN TAP ON A TILE WHERE YOU\nWANT IT PLACED");
constexpr Paragraph kDemoCaptions[kHelpBlockCount] = {
    {kGoalCaption, kCaptionY, 0, false, {4, 4, 4}},
    {kTapCaption, kCaptionY, 0, false, {4, 4, 4}},
    {kTapCaption, kCaptionY, 0, false, {4, 4, 4}},
    {TR("THE VIEWPOINTS INDICATE THE\nNUMBER OF TOWERS WHICH SHOULD\nBE VISIBLE ON THAT SIDE"),
     kCaptionY,
     0,
     false,
     {4, 4, 4}},
    {TR("IMAGINE THE TOWERS IN 3D..."), kCaptionY, 0, false, {4}},
    {TR("THE VIEWPOINTS LIGHT UP WHEN\nA COLUMN OR ROW IS FILLED\nWITH THE CORRECT TOWERS"),
     kCaptionY,
     0,
     false,
     {4, 4, 4}},
    {TR("WHEN ALL THE VIEWPOINTS ARE\nCORRECT, THE LEVEL IS\nAUTOMATICALLY COMPLETED"),
     kCaptionY,
     0,
     false,
     {4, 4, 4}},
};
constexpr Paragraph kDemoContinue = {kTapToContinue, 110, 1, true, {14}, 1};
constexpr Paragraph kDemoTitle = {TR("PLAYING THE GAME"), 40, 1, false, {4}, 1};

void drawCaption(int block) {
    if (block == kHelpBlockCount - 1) {
        const Paragraph last[] = {kDemoCaptions[block], kDemoContinue};
        drawParagraphs(last, kDemoTextArea);
        return;
    }
    drawParagraphs(std::span(&kDemoCaptions[block], 1), kDemoTextArea);
}

// ---------------------------------------------------------------- spoken words

// What a screen reader says of each page: the painted words in sentence case, whole sentences
// where the painting breaks lines, in kPages' order. A page whose blocks add up is said whole as
// it opens; page 2's blocks are captions that replace each other, each said as it appears (null:
// the caption shown is the one before, already said). The continue line is not among the blocks:
// the announcer says kHelpContinueWords once the last block is shown.
constexpr HelpSpeech kSpokenPages[kHelpPageCount] = {
    {TR("Tutorial"),
     false,
     {
         TR("Introduction. Welcome to Korvel's Skytally!"),
         TR("A puzzle game that requires simple math logic and creative imagination."),
         TR("This tutorial will guide you about the game and give you some tips on finishing all the levels "
            "the shortest time possible."),
         "",
     }},
    {TR("Tutorial page 1"),
     false,
     {
         TR("Game controls. The game panel is shown below."),
         TR("Home button: go to home menu."),
         TR("Previous level button: previous level."),
         TR("Solve button: solve level."),
         TR("Reset button: reset level."),
         TR("Sound button: toggle sound."),
         TR("Next level button: next level."),
     }},
    {TR("Tutorial page 2. Playing the game."),
     true,
     {
         TR("The goal of the game is to place the towers on the board and match all the viewpoints."),
         TR("To do this, tap on a tower... then tap on a tile where you want it placed."),
         nullptr,
         TR("The viewpoints indicate the number of towers which should be visible on that side."),
         TR("Imagine the towers in 3D..."),
         TR("The viewpoints light up when a column or row is filled with the correct towers."),
         TR("When all the viewpoints are correct, the level is automatically completed."),
     }},
    {TR("Tutorial page 3"),
     false,
     {
         TR("Basic strategy. Your goal is to finish the level with the shortest time possible."),
         TR("To save time, fill the entire board with the tallest building available."),
         TR("Then you can focus on the viewpoints which are not yet lit and start filling them with smaller "
            "buildings."),
         "",
     }},
};

// The spoken words hold every painted line, in order (case aside; a list line's "- " aside), so
// the two tables cannot drift apart.
constexpr char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Where `line` (ended by a line break or the text's end) next appears in `text` from `from` on,
// case aside; the index after it, or -1.
constexpr int findAfter(const char* text, int from, const char* line) {
    if (line[0] == '-' && line[1] == ' ') line += 2;
    for (int start = from; text[start] != '\0'; ++start) {
        int k = 0;
        while (line[k] != '\0' && line[k] != '\n' && text[start + k] != '\0' &&
               upperCase(text[start + k]) == line[k])
            ++k;
        if (line[k] == '\0' || line[k] == '\n') return start + k;
    }
    return -1;
}

// The line after `line` in its paragraph; null after the last.
constexpr const char* nextLine(const char* line) {
    while (*line != '\0' && *line != '\n') ++line;
    return *line == '\n' ? line + 1 : nullptr;
}

constexpr bool sameText(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a == b;
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// Whether `spoken` holds every line of `paragraph` in order from `at` on (updated past them).
constexpr bool saysLines(const char* spoken, int& at, const char* paragraph) {
    for (const char* line = paragraph; line != nullptr; line = nextLine(line)) {
        at = spoken == nullptr ? -1 : findAfter(spoken, at, line);
        if (at < 0) return false;
    }
    return true;
}

template <std::size_t N>
constexpr bool pageSaysItsLines(int page, const Paragraph (&texts)[N]) {
    for (int b = 0; b < kPages[page].blockCount; ++b) {
        int at = 0;
        for (const Paragraph& t : texts) {
            if (t.block != b + 1 || sameText(t.english, kTapToContinue)) continue;
            if (!saysLines(kSpokenPages[page].blocks[b], at, t.english)) return false;
        }
    }
    return true;
}

constexpr bool demoSaysItsCaptions() {
    int at = 0;
    if (!saysLines(kSpokenPages[kDemoPage].opening, at, kDemoTitle.english)) return false;
    for (int b = 0; b < kPages[kDemoPage].blockCount; ++b) {
        const char* spoken = kSpokenPages[kDemoPage].blocks[b];
        // A block said as nothing shows the caption said before it.
        if (spoken == nullptr) {
            if (b == 0 || !sameText(kDemoCaptions[b].english, kDemoCaptions[b - 1].english)) return false;
            continue;
        }
        at = 0;
        if (!saysLines(spoken, at, kDemoCaptions[b].english)) return false;
    }
    return true;
}

static_assert(pageSaysItsLines(kIntroduction, kIntroductionTexts) &&
                  pageSaysItsLines(kControlsPage, kControlsTexts) &&
                  pageSaysItsLines(kStrategyPage, kStrategyTexts) && demoSaysItsCaptions(),
              "every painted line of a help page is among its spoken words, in order");

// ---------------------------------------------------------------- reveal

// Takes this frame's number, counts the frame, and switches on the block whose threshold it is.
// Returns the raised frame count, which the rest of the frame works with.
int revealStep(int page) {
    GameState& g = gameState;
    const PageInfo& info = kPages[page];
    const int n = g.helpFrame;
    g.helpFrame += 1;
    for (int b = 0; b < info.blockCount; ++b) {
        if (n != info.thresholds[b]) continue;
        g.helpBlock[b] = 1;
        if (page == kDemoPage && b > 0) g.helpBlock[b - 1] = 0;
        if (b == info.blockCount - 1) g.helpPageDone[page] = 1;
    }
    return g.helpFrame;
}

// ---------------------------------------------------------------- the demonstration

// Fixed points on the demonstration board (grid cells 6 and 7 both ways).
struct Point {
    int x;
    int y;
};
constexpr Point kTopLeft = {163, 162};
constexpr Point kTopRight = {191, 162};
constexpr Point kBottomLeft = {163, 191};
constexpr Point kBottomRight = {191, 191};
constexpr int kDemoViewpoints[8] = {2, 1, 2, 2, 1, 1, 1, 1};
constexpr int kStylusStartX = 98;
constexpr int kStylusStartY = 247;
constexpr int kStylusStopX = 163;  // the stylus moves right while below this...
constexpr int kStylusStopY = 191;  // ...and up while above this

// Writes code v into the demonstration tile under p, found as a tap would find it (which also
// moves the pressed-tile fields there). With `check`, the tile's lines are judged as well.
void placeAt(Point p, int v, bool check) {
    GameState& g = gameState;
    (void)tileAt(p.x, p.y, g.pressedX, g.pressedY, g.pressedCol, g.pressedRow);
    const int col = g.pressedCol - g.originCol;
    const int row = g.pressedRow - g.originRow;
    if (col < 0 || col >= g.boardWidth || row < 0 || row >= g.boardHeight) return;
    g.placed[col][row] = v;
    if (check) (void)checkLines(col, row);
}

// The isometric 2 x 2 board of the 3D sketch, in the current pen colour.
void drawSketch() {
    drawLine(21, 184, 65, 201);
    drawLine(65, 201, 108, 182);
    drawLine(108, 182, 66, 164);
    drawLine(66, 164, 21, 184);
    drawLine(45, 174, 87, 192);
    drawLine(43, 192, 86, 173);
}

// The finished sketch: all four towers, the back ones first.
void drawSketchTowers() {
    drawSprite(kSheetMiddleTower, 47, 149);
    drawSprite(kSheetTallTower, 23, 155);
    drawSprite(kSheetLowTower, 67, 164);
    drawSprite(kSheetLowTower, 45, 173);
}

void drawDemoBlock(int n) {
    GameState& g = gameState;
    if (g.helpBlock[0] == 1) {
        drawCaption(0);
    } else if (g.helpBlock[1] == 1) {
        // Picking a tower: the stylus rests over the palette and taps the tower of height 3.
        g.demoStylusX = kStylusStartX;
        g.demoStylusY = kStylusStartY;
        drawCaption(1);
        if (n >= 211 && n <= 259) {
            drawSprite(kSheetTapBurst, 84, 233);
            g.selectedItem = 2;
        }
        drawSprite(kSheetStylus, g.demoStylusX, g.demoStylusY);
    } else if (g.helpBlock[2] == 1) {
        // Placing it: the stylus glides to the bottom-left tile and taps it on arrival.
        g.selectedItem = 2;
        drawCaption(2);
        if (g.demoStylusX > 162 && g.demoStylusY < 192) {
            if (n < 420) drawSprite(kSheetTapBurst, 149, 177);
            placeAt(kBottomLeft, g.selectedItem + 1, false);
        }
        drawSprite(kSheetStylus, g.demoStylusX, g.demoStylusY);
        if (g.demoStylusX < kStylusStopX) g.demoStylusX += 2;
        if (g.demoStylusY > kStylusStopY) g.demoStylusY -= 2;
    } else if (g.helpBlock[3] == 1) {
        drawCaption(3);
        placeAt(kBottomLeft, g.selectedItem + 1, false);
    } else if (g.helpBlock[4] == 1) {
        // The 3D sketch builds up tower by tower while the matching tiles are placed.
        penColor = 0xFFFF;
        drawSketch();
        if (n >= 521 && n <= 569) {
            drawCaption(4);
            drawSprite(kSheetTallTower, 23, 155);
        } else if (n >= 570 && n <= 619) {
            drawCaption(4);
            drawSprite(kSheetMiddleTower, 47, 149);
            drawSprite(kSheetTallTower, 23, 155);
            placeAt(kTopLeft, kTileTower2, true);
        } else if (n >= 620 && n <= 669) {
            drawCaption(4);
            drawSprite(kSheetMiddleTower, 47, 149);
            drawSprite(kSheetTallTower, 23, 155);
            drawSprite(kSheetLowTower, 67, 164);
            placeAt(kTopRight, kTileTower1, true);
        }
    } else if (g.helpBlock[5] == 1) {
        // The board completes: every viewpoint lights, and the HUD clock stops.
        drawSketch();  // in the grey the board drawing left
        drawCaption(5);
        drawSketchTowers();
        placeAt(kBottomLeft, kTileTower3, true);
        placeAt(kTopLeft, kTileTower2, true);
        placeAt(kTopRight, kTileTower1, true);
        placeAt(kBottomRight, kTileTower1, true);
        stopLevelTimers();
    } else if (g.helpBlock[6] == 1) {
        drawSketch();
        drawCaption(6);
        drawSketchTowers();
    }
}

// ---------------------------------------------------------------- frames

void drawTextPage(int page) {
    penColor = kHelpBackground;
    fillRect(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    drawSprite(kSheetHeader, 0, 2);
    switch (page) {
        case kIntroduction:
            drawBar(kIntroductionBar);
            break;
        case kControlsPage:
            drawBar(kControlsBar);
            break;
        default:
            drawBar(kStrategyBar);
            break;
    }
    (void)revealStep(page);
    const GameState& g = gameState;
    for (int b = 0; b < kHelpBlockCount; ++b) {
        if (g.helpBlock[b] != 1) continue;
        switch (page) {
            case kIntroduction:
                drawParagraphs(kIntroductionTexts, kPageTextArea, b + 1);
                break;
            case kControlsPage:
                drawParagraphs(kControlsTexts, kPageTextArea, b + 1);
                if (b == 0) {
                    // The game panel itself, from the board background.
                    blitRegion(gameImage(BoardBackground), 0, 300, kScreenWidth, 0, 280, 20, kScreenWidth);
                } else {
                    drawSprite(kSheetButtons[b - 1], kControlsButtons[b - 1].x, kControlsButtons[b - 1].y);
                }
                break;
            default:
                drawParagraphs(kStrategyTexts, kPageTextArea, b + 1);
                break;
        }
    }
}

void drawDemoPage() {
    const GameState& g = gameState;
    blitImage(gameImage(BoardBackground), 0, 0, kScreenHeight, kScreenWidth);
    penColor = kHelpBackground;
    fillRect(0, 0, kScreenWidth - 1, kDemoTextBottom);  // the rows below keep the background's HUD captions
    drawSprite(kSheetHeader, 0, 2);
    drawBar(kDemoBar);
    drawPalette();
    drawHud();
    drawBoard(g.boardWidth, g.boardHeight, g.originRow, g.originCol);
    const int n = revealStep(kDemoPage);
    drawParagraphs(std::span(&kDemoTitle, 1), kPageTextArea);
    drawDemoBlock(n);
}

// The first threshold not below helpFrame; -1 once the page's last threshold has passed.
int nextThreshold(int page) {
    const PageInfo& info = kPages[page];
    for (int b = 0; b < info.blockCount; ++b) {
        if (info.thresholds[b] >= gameState.helpFrame) return info.thresholds[b];
    }
    return -1;
}

// Leaves the tutorial for a fresh board of the level reached.
void loadReachedLevel() {
    GameState& g = gameState;
    g.currentLevel = g.reachedLevel;
    loadLevel(g.currentLevel);
    generateBoard(g.boardWidth, g.boardHeight);
}

void moveOn(int page) {
    GameState& g = gameState;
    switch (page) {
        case kIntroduction:
            enterHelpPage(ScreenState::HelpGameControls);
            break;
        case kControlsPage:
            prepareDemoBoard();
            break;
        case kDemoPage:
            enterHelpPage(ScreenState::HelpBasicStrategy);
            break;
        default:
            g.tilePressed = 0;
            loadReachedLevel();
            startLevelTimers();
            g.screen = ScreenState::Board;
            break;
    }
}

}  // namespace

int isHelpScreen(ScreenState screen) {
    return pageIndex(screen) >= 0 ? 1 : 0;
}

int helpBlockCount(ScreenState page) {
    const int p = pageIndex(page);
    return p >= 0 ? kPages[p].blockCount : 0;
}

const HelpSpeech* helpSpeech(ScreenState page) {
    const int p = pageIndex(page);
    return p >= 0 ? &kSpokenPages[p] : nullptr;
}

void startHelp() {
    GameState& g = gameState;
    std::fill(std::begin(g.helpPageDone), std::end(g.helpPageDone), 0);
    enterHelpPage(ScreenState::HelpIntroduction);
}

void enterHelpPage(ScreenState page) {
    GameState& g = gameState;
    std::fill(std::begin(g.helpBlock), std::end(g.helpBlock), 0);
    g.helpFrame = 0;
    g.screen = page;
}

void prepareDemoBoard() {
    GameState& g = gameState;
    std::fill(std::begin(g.helpBlock), std::end(g.helpBlock), 0);
    g.towerKinds = 3;
    g.originCol = 6;
    g.originRow = 6;
    g.boardWidth = 2;
    g.boardHeight = 2;
    g.selectedItem = kNoItem;
    g.helpFrame = 0;
    generateBoard(2, 2);
    std::copy(std::begin(kDemoViewpoints), std::end(kDemoViewpoints), g.viewpoints);
    startLevelTimers();
    g.screen = ScreenState::HelpPlayingTheGame;
}

void drawHelpFrame() {
    const int page = pageIndex(gameState.screen);
    if (page < 0) return;
    if (page == kDemoPage) {
        drawDemoPage();
    } else {
        drawTextPage(page);
    }
}

void helpStylusUp(int x, int y) {
    GameState& g = gameState;
    const int page = pageIndex(g.screen);
    if (page < 0) return;
    // The clock and record timers run on page 2 only; leaving it by the bar stops them.
    const bool onDemo = page == kDemoPage;

    if (pointInTapRect(x, y, kHelpHomeRect) == 1) {
        if (onDemo) stopLevelTimers();
        loadReachedLevel();
        g.screen = ScreenState::HomeMenu;
        playEffectIfOn(g.buttonsSlot);
    } else if (pointInTapRect(x, y, kHelpLinkRects[0]) == 1) {
        if (onDemo) stopLevelTimers();
        enterHelpPage(ScreenState::HelpGameControls);
    } else if (pointInTapRect(x, y, kHelpLinkRects[1]) == 1) {
        if (onDemo) stopLevelTimers();
        prepareDemoBoard();
    } else if (pointInTapRect(x, y, kHelpLinkRects[2]) == 1) {
        if (onDemo) stopLevelTimers();
        enterHelpPage(ScreenState::HelpBasicStrategy);
    } else {
        const int next = nextThreshold(page);
        if (next >= 0) {
            g.helpFrame = next;  // the next frame reveals the next block at once
        } else if (g.helpPageDone[page] == 1) {
            moveOn(page);
        }
    }
}
