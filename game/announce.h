// announce.h — what the game tells a screen reader, in the words a sighted player would use.
//
// After every event and frame the screen flow calls announceChanges, which compares what the
// player can see with what was said last and hands the differences to platform::announce as
// one text: the screen on entry with its choices, the focused target after it moved (or after
// its tile changed), viewpoints that light or go dark, the selected palette item, the sound
// setting, the name typed so far. Nothing is said while nothing changes. All texts are plain
// ASCII. Runs on the window's thread.
#pragma once

#include <string>

#include "game/keyFocus.h"

// Says what changed since the last call (nothing on a call with no change).
void announceChanges();
// The text announceChanges would say for what changed; empty when nothing did. Remembers the
// new state as said.
[[nodiscard]] std::string takeChanges();

// The whole board, row by row, with its viewpoints: "Level 3, 2 by 2. Top: 1, 2. Row 1: left
// 2, tower 1, empty, right 1 lit. ... Bottom: 2, 1." Lit viewpoints say "lit".
[[nodiscard]] std::string boardReading();
// A target in words: "row 2, column 3: tower 3", "palette: park, selected", "Solve button",
// "Play", "letter Q", "page 2", "continue".
[[nodiscard]] std::string targetText(const FocusTarget& target);
// A screen on entry with its choices: "Home menu: Play, Help, Quit".
[[nodiscard]] std::string screenText(ScreenState screen);

// Forgets what was said (program start): the next call says the current screen.
void resetAnnouncer();
