// tutorial.h — the four help pages: block-by-block reveal, the page-2 demonstration, the bar.
//
// Pages are the screens HelpIntroduction, HelpGameControls (page 1), HelpPlayingTheGame
// (page 2) and HelpBasicStrategy (page 3). Progress on a page is helpFrame (frames shown) and
// the helpBlock flags; the reveal advances one step per drawn frame, so it follows the frame
// rate. Page 2 plays a demonstration on a 2 x 2 board that replaces the player's board;
// leaving the tutorial always starts a fresh board of reachedLevel.
#pragma once

#include "game/boardPlay.h"
#include "game/gameState.h"
#include "lang/text.h"

inline constexpr uint16_t kHelpBackground = 0x0809;
inline constexpr uint16_t kHelpBar = 0x0000;

// 1 for the four help screens, else 0.
[[nodiscard]] int isHelpScreen(ScreenState screen);
// The number of blocks `page` reveals (0 for a screen that is no help page); the last one brings
// the continue line.
[[nodiscard]] int helpBlockCount(ScreenState page);

// A help page's words for a screen reader: the painted English in sentence case, in reading
// order. `opening` is said as the page appears. On a page whose blocks add up, every block's
// words are said with the opening; on a page of captions (page 2, whose blocks replace each
// other) each block's words are said as the block appears, null for a block that goes on showing
// the caption before it. Once the last block is shown the player is told how to go on.
struct HelpSpeech {
    const char* opening;
    bool captions;
    const char* blocks[kHelpBlockCount];
};
inline constexpr char kHelpContinueWords[] = TR("Tap the screen or press Enter to continue.");
// The words of `page`; null for a screen that is no help page.
[[nodiscard]] const HelpSpeech* helpSpeech(ScreenState page);

// Opens the tutorial at its introduction with every page and block flag cleared.
void startHelp();
// Shows `page` (one of the four help screens) from frame 0 with no block revealed.
void enterHelpPage(ScreenState page);
// Sets up the empty 2 x 2 demonstration board with its fixed viewpoints, starts the HUD clock
// and shows page 2.
void prepareDemoBoard();

// One frame of the current help page into the back buffer; the screen flow presents it.
void drawHelpFrame();
// Stylus lifted on a help page: HOME, a page link, or a tap that reveals the next block (or
// moves on once the page is done).
void helpStylusUp(int x, int y);
