// screenFlow.h — the game's event entry points, called by the shell, and the start-up sequence.
//
// One screen (gameState.screen) is current at any time; these functions draw it and route the
// stylus to it. The board screen goes to boardPlay, the help pages to the tutorial, the menus
// and the name entry are handled here. All of it runs on the window's thread.
#pragma once

// One frame: runs the start-up sequence on the very first call, then draws the current screen
// completely and presents it.
void runFrame();
// The stylus went down / up at (x, y) in screen pixels.
void onStylusDown(int x, int y);
void onStylusUp(int x, int y);
// A hardware key, `keyCode` as platform::Event carries it for KeyDown. On the board any key
// leaves for the home menu (board and clock kept, silently). On the new-record screen a letter
// (kKeyCodeA..kKeyCodeZ), Backspace or Enter does what a tap on the letter, delete or OK key
// does; other keys do nothing there. Elsewhere nothing.
void onKeyDown(int keyCode);
// The window gained (1) or lost (0) the input focus: the music goes on or pauses, whatever the
// sound setting.
void onFocusChanged(int gained);

// 1 when the player has asked to end the game (a tap on the credits) since the last call, else
// 0; reading clears it. The game never ends itself: the shell reads this after every event it
// hands to the game and closes the window.
[[nodiscard]] int takeQuitRequest();

// The first frame's sequence: images, save file, the level reached and its board, the home
// menu, the sound device with its effects and music, and one present of the start-up fill.
void startUp();
