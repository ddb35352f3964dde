// vocabulary.h — the names of the things a player can point at: each panel button, menu item,
// name-entry key and palette item once, with the name the runner's dump and the focus use and
// the words the screen reader says. The words for tiles are the palette's (a tile holds what a
// palette item placed), with kEmptyTileWords for a tile that holds nothing.
#pragma once

#include "game/gameState.h"
#include "game/screens.h"
#include "lang/text.h"

struct PanelButtonName {
    PanelButton button;
    const char* name;   // "panel NAME" in the focus's name
    const char* words;  // what the screen reader says (English, marked; lang::tr gives the language in use)
};
inline constexpr PanelButtonName kPanelButtonNames[kPanelButtonCount] = {
    {kPanelHome, "HOME", TR("Home button")},    {kPanelPrev, "PREV", TR("Previous level button")},
    {kPanelSolve, "SOLVE", TR("Solve button")}, {kPanelReset, "RESET", TR("Reset button")},
    {kPanelSound, "SOUND", TR("Sound button")}, {kPanelNext, "NEXT", TR("Next level button")},
};

struct MenuItemName {
    MenuButton button;
    const char* name;  // "menu NAME"
    const char* words;
};
inline constexpr MenuItemName kMenuItemNames[kMenuButtonCount] = {
    {kMenuPlay, "PLAY", TR("Play")},
    {kMenuHelp, "HELP", TR("Help")},
    {kMenuQuit, "QUIT", TR("Quit")},
};

// Palette item i places tile code i + 1 (tower 1..4, park, tower 5).
struct PaletteItemName {
    int tile;           // the tile code it places
    const char* words;  // also the words for a tile holding it
};
inline constexpr PaletteItemName kPaletteItemNames[kPaletteItems] = {
    {kTileTower1, TR("tower 1")}, {kTileTower2, TR("tower 2")}, {kTileTower3, TR("tower 3")},
    {kTileTower4, TR("tower 4")}, {kTilePark, TR("park")},      {kTileTower5, TR("tower 5")},
};
inline constexpr char kEmptyTileWords[] = TR("empty");

// The name entry's keys that are no letters; a letter key 1..kLetterKeys is "key A".."key Z"
// and says "letter A".."letter Z".
struct NameKeyName {
    int key;           // kKeyDelete or kKeyOk
    const char* name;  // "key NAME"
    const char* words;
};
inline constexpr NameKeyName kNameKeyNames[] = {
    {kKeyDelete, "DELETE", TR("Delete")},
    {kKeyOk, "OK", TR("OK")},
};

[[nodiscard]] constexpr bool vocabularyInOrder() {
    for (int b = 0; b < kPanelButtonCount; ++b) {
        if (kPanelButtonNames[b].button != b) return false;
    }
    for (int b = 0; b < kMenuButtonCount; ++b) {
        if (kMenuItemNames[b].button != b) return false;
    }
    for (int i = 0; i < kPaletteItems; ++i) {
        if (kPaletteItemNames[i].tile != i + 1) return false;
    }
    return true;
}
static_assert(vocabularyInOrder(), "the name tables list their things in index order");

// The words for the tile code `code`: empty, or what the palette item that places it is called.
[[nodiscard]] constexpr const char* tileWords(int code) {
    return code >= 1 && code <= kPaletteItems ? kPaletteItemNames[code - 1].words : kEmptyTileWords;
}

// The row of kNameKeyNames for a name-entry key that is no letter; null for a letter.
[[nodiscard]] constexpr const NameKeyName* nameKeyName(int key) {
    for (const NameKeyName& k : kNameKeyNames) {
        if (k.key == key) return &k;
    }
    return nullptr;
}
