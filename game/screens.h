// screens.h — drawing of the home menu, credits, new-record and completion screens, and the
// tap areas of the new-record keyboard (the home menu's are in resources/layout.h).
//
// Each draw function composes its whole screen into the back buffer from gameState and the
// loaded images; none of them presents.
#pragma once

#include "game/boardPlay.h"

// New-record keyboard: keys 1..26 are the letters A..Z, 27 delete, 28 OK.
inline constexpr int kKeyDelete = 27;
inline constexpr int kKeyOk = 28;
inline constexpr int kLetterKeys = 26;
// The tap rectangle of key 1..kKeyOk (resources/layout.h: recordKeyTapRect, kOkKeyRect).
[[nodiscard]] TapRect keyRect(int key);

void drawHomeMenu();
void drawCredits();
void drawNewRecord();
// The level-complete and game-complete messages over the shaded board background.
void drawLevelComplete();
void drawGameComplete();

// The credits' name lines and the game-complete screen's web address (tests read them).
extern const char kWebAddress[];
