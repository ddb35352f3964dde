// pageTexts.h — the texts of the browser page around the game (its notes, the canvas's label,
// the sentence shown without JavaScript, the app's description), marked for translation here so
// they reach the translators with the game's texts. The page needs them before the game's
// WebAssembly has loaded, so tools/pagevalues writes them into page.js, in every language the
// build has a catalogue for (and the pseudo-language), and index.html's <noscript> and the
// manifest get theirs from it too. The page looks a text up by its name; a text a catalogue does
// not translate is shown in English.
#pragma once

#include "lang/text.h"

namespace web {

struct PageText {
    const char* name;     // the page's name for it (page.js, access.js, webRuntime.js)
    const char* english;  // the text, marked
};

// clang-format off
inline constexpr PageText kPageTexts[] = {
    // TRANSLATORS: the browser page's note while the game loads (a few seconds at most).
    {"loading", TR("Loading")},
    // TRANSLATORS: what a screen reader says of the game's picture on the browser page, the
    // keys it takes. V, C, P, PageUp, PageDown and Escape are the keys' names on the keyboard.
    {"label", TR("Skytally. Arrow keys move between the places to tap, Enter or Space taps, "
                 "V reads the board, C the clues of the focused tile's row and column. Digits place "
                 "towers, P a park, PageUp and PageDown change the level, Escape goes back.")},
    // TRANSLATORS: what kind of thing the game's picture is, for a screen reader ("game").
    {"role", TR("game")},
    // TRANSLATORS: the browser page's note after the player quit the game.
    {"ended", TR("Thanks for playing. Tap to play again.")},
    {"otherTab", TR("Skytally is already open in another tab.")},
    {"notStarted", TR("Skytally could not start.")},
    // TRANSLATORS: the browser page's note when the game stopped on an error; {1} is the
    // browser's description of the error, in English.
    {"stopped", TR("Skytally stopped: {1}")},
    {"unreadable", TR("Your saved game could not be read, so this visit starts from level 1 and "
                      "saves nothing: your progress stays as it was stored. Reload the page to try again.")},
    {"storeFailed", TR("Your progress could not be stored in this browser just now. The game keeps "
                       "it and stores it again at its next save.")},
    // TRANSLATORS: shown on the browser page when JavaScript is off.
    {"noScript", TR("Skytally is a game that runs in the browser: please turn on JavaScript to play.")},
    // TRANSLATORS: the description of the installed web app (its store-like page and app lists).
    {"description", TR("A logic puzzle of towers and parks on a night skyline.")},
};
// clang-format on

}  // namespace web
