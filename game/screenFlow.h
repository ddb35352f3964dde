// screenFlow.h — the game's event entry points, called by the shell, and the start-up sequence.
//
// One screen (gameState.screen) is current at any time; these functions draw it and route the
// stylus, keys and gamepad buttons to it through one table with a row per screen. The board
// screen goes to boardPlay, the help pages to the tutorial, the menus and the name entry are
// handled here. All of it runs on the window's thread.
//
// Keys and pad buttons are a second way to make the same taps: a focus walks over the screen's
// tap targets (keyFocus.h), Enter or Space taps the focused one (stylus down on the key's press,
// up on its release), and shortcuts tap named targets at once. Key or pad input shows the
// focus frame; stylus input hides it again, so a game played only by stylus looks as it always
// did.
#pragma once

#include "game/gameState.h"

// One frame: runs the start-up sequence on the very first call, then draws the current screen
// completely and presents it.
void runFrame();
// The stylus went down / up at (x, y) in screen pixels.
void onStylusDown(int x, int y);
void onStylusUp(int x, int y);
// A hardware key, `keyCode` as platform::Event carries it for KeyDown; `repeat` 1 for the
// keyboard's auto-repeat of a held key (only the arrows act on repeats). kKeyCodeOther does
// nothing anywhere.
//   every screen: the arrows move the focus; Enter and Space tap the focused target.
//   board: 1-5 and P select that palette item (when offered) and tap the focused tile; 0,
//     Backspace and Delete empty the focused tile; ] and [ select the next and previous item;
//     PageUp, PageDown, S, R and M tap PREV, NEXT, SOLVE, RESET and SOUND; V reads the board
//     to the screen reader; Escape leaves for the home menu (board and clock kept, silently);
//     every other key does nothing.
//   new record: a letter (kKeyCodeA..kKeyCodeZ), Backspace or Enter does what a tap on the
//     letter, delete or OK key does; Space taps the focused key.
//   tutorial: 1-3 tap the page links, Escape taps HOME>>>.
void onKeyDown(int keyCode, int repeat = 0);
// The key's release: lifts the stylus of a tap its press began.
void onKeyUp(int keyCode);
// A gamepad button (platform::PadButton) down and up: the d-pad as the arrows, A as Space, B as
// Backspace, X and Y as [ and ], the shoulders as PageUp and PageDown, Back as Escape, Start as
// Enter on the new-record screen and as Space elsewhere.
void onPadDown(int button);
void onPadUp(int button);
// The key code a pad button stands for on the current screen.
[[nodiscard]] int padKeyCode(int button);
// The game may end now: the window closes (by the player, the system or the game itself), the
// session ends, the page goes away. On the new-record and level-complete screens what leaving
// them keeps is written to the save file now: the record under the name as it stands in the
// field (new record), and the next level as reached; every other screen keeps nothing more.
// The game may go on afterwards (a page shown again from the browser's history); calling it
// again writes the same.
void onQuit();
// The window gained (1) or lost (0) the input focus: the music goes on or pauses, whatever the
// sound setting.
void onFocusChanged(int gained);

// 1 when the player has asked to end the game (a tap on the credits) since the last call, else
// 0; reading clears it. The game never ends itself: the shell reads this after every event it
// hands to the game and closes the window.
[[nodiscard]] int takeQuitRequest();

// The screen's name as the runner's dump and the benchmarks spell it ("HomeMenu", "Board",
// "HelpIntroduction", ...); "?" for a value that is no screen.
[[nodiscard]] const char* screenName(ScreenState screen);

// Back to program start for what the flow keeps besides gameState: the focus, the key tap in
// progress, what the screen reader was told.
void resetScreenFlow();

// The first frame's sequence: images, save file, the level reached and its board, the home
// menu, the sound device with its effects and music, and one present of the start-up fill.
// The steps before the fill may run ahead of the first frame, one at a time (runStartUpStep);
// startUp then runs those not run yet.
void startUp();
// Runs the next of the start-up's steps, for a shell that lets its system work between them
// before the first frame (the browser): true while steps remain, false once none does or the
// start-up has run. Nothing is presented before the first frame either way, and the game takes
// no key or pad input until then.
bool runStartUpStep();
