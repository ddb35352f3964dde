// announce.h — what the game tells a screen reader, in the words a sighted player would use.
//
// After every event and frame the screen flow calls announceChanges, which compares what the
// player can see with what was said last and hands the differences to platform::announce as
// one text. A screen on entry says what it shows and offers (a help page its whole text, the
// board its level, clock and palette, the name entry the name already in the field), then the
// focused target. After that, in this order: the focused target when it moved or its tile
// changed (else a tile a tap changed), the viewpoints that lit or went dark, a selection that changed, the
// sound setting, the name typed so far, and on the tutorial's page 2 each caption as it appears; on every
// help page how to go on once its last block is shown. Nothing is said while nothing changes. All texts are
// plain ASCII. Runs on the window's thread.
#pragma once

#include <string>

#include "game/keyFocus.h"

// What a screen says, given by its row of the screen table (game/screenFlow.cpp).
struct ScreenSpeech {
    // On entry: what `screen` shows and offers (the focused target follows).
    std::string (*opening)(ScreenState screen);
    // Once entered, what changed on it since the last text besides the focus; null for nothing.
    // `focusedTileSaid` is true when the focused tile was just said.
    std::string (*changes)(bool focusedTileSaid);
    // Whether the screen, still current, counts as entered anew (another board, a help page
    // started again); null for never.
    bool (*renewed)();
};
extern const ScreenSpeech kHomeMenuSpeech;
extern const ScreenSpeech kCreditsSpeech;
extern const ScreenSpeech kBoardSpeech;      // the board, then tiles, viewpoints, selection, sound
extern const ScreenSpeech kNewRecordSpeech;  // the record, then the name as typed
extern const ScreenSpeech kLevelCompleteSpeech;
extern const ScreenSpeech kGameCompleteSpeech;
extern const ScreenSpeech kHelpPageSpeech;  // the page's words, then its captions and how to go on
// The speech of `screen`'s row (defined with the screen table).
[[nodiscard]] const ScreenSpeech& screenSpeech(ScreenState screen);

// Says what changed since the last call (nothing on a call with no change).
void announceChanges();
// The text announceChanges would say for what changed; empty when nothing did. Remembers the
// new state as said.
[[nodiscard]] std::string takeChanges();

// The whole board, row by row, with its viewpoints: "Level 3, 2 by 2. Top: 1, 2. Row 1: left
// 2, tower 1, empty, right 1 lit. ... Bottom: 2, 1." Lit viewpoints say "lit".
[[nodiscard]] std::string boardReading();
// The clues of the focused tile's row and column: "row 2: left clue 1, right clue 2 lit. column
// 3: top clue 2, bottom clue 1"; "no tile focused" when the focus is on no tile.
[[nodiscard]] std::string cluesReading();
// A target in words: "row 2, column 3: tower 3", "palette: park, selected", "Solve button",
// "Play", "letter Q", "page 2", "continue".
[[nodiscard]] std::string targetText(const FocusTarget& target);
// A screen on entry with its choices: "Home menu: Play, Help, Quit"; the board with its palette,
// "Level 3, 2 by 2, time 00:00. palette: towers 1 and 2"; a help page with its words (page 2 with
// its title: its captions follow as they appear).
[[nodiscard]] std::string screenText(ScreenState screen);

// Forgets what was said (program start): the next call says the current screen.
void resetAnnouncer();
