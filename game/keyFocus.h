// keyFocus.h — the keyboard and gamepad focus: each screen's tap targets, the walk over them and
// the frame that shows where the focus is.
//
// A target is a place a tap can act on, with its tap rectangle from resources/layout.h (or the
// rectangles derived from it), so a key that taps a target taps exactly where a finger would.
// Targets lie in rows: on the board the rows of tiles, then the palette, then the panel; the
// home menu's buttons one per row; the name entry's key rows, then OK; a tutorial page, then
// its bar. The focus lives on one target of the current screen and starts again on the
// screen's first target whenever the screen changes or its target is gone (a smaller board).
// All of it runs on the window's thread.
#pragma once

#include <array>
#include <string>

#include "game/gameState.h"
#include "resources/layout.h"

enum class FocusKind : int {
    Page,     // a screen (or a tutorial page above its bar) where a tap anywhere acts
    Tile,     // index: tileIndex(column, row)
    Palette,  // index: palette item 0..5
    Panel,    // index: PanelButton
    Menu,     // index: MenuButton
    Key,      // index: new-record key 1..kLetterKeys letters A..Z, kKeyDelete, kKeyOk
    Link,     // index: 0 HOME>>>, 1..3 the tutorial's page links
};

// A board tile's index as a target: row * kMaxBoardSize + column; and back.
[[nodiscard]] constexpr int tileIndex(int col, int row) {
    return row * kMaxBoardSize + col;
}
[[nodiscard]] constexpr int tileColumn(int index) {
    return index % kMaxBoardSize;
}
[[nodiscard]] constexpr int tileRow(int index) {
    return index / kMaxBoardSize;
}

struct FocusTarget {
    FocusKind kind = FocusKind::Page;
    int index = 0;
    int row = 0;     // the focus row, 0 at the top
    TapRect rect{};  // the tap area, inclusive corners
};

inline constexpr int kMaxFocusTargets = kMaxBoardSize * kMaxBoardSize + kPaletteItems + kPanelButtonCount;

// The targets of `screen` in row order, left to right within a row; returns their number
// (1..kMaxFocusTargets). The screen's row of the screen table (game/screenFlow.cpp) names which
// of the lists below it has.
[[nodiscard]] int focusTargets(ScreenState screen, FocusTarget* out);

// The screens' target lists, each into `out`, returning their number.
// The whole screen as one page: a tap anywhere acts.
int pageFocusTargets(FocusTarget* out);
// The home menu's buttons, one per row.
int menuFocusTargets(FocusTarget* out);
// The board's tiles row by row, then the palette's offered items, then the panel; they follow
// the current level's geometry and offered items.
int boardFocusTargets(FocusTarget* out);
// The name entry's letter keys in their rows, delete at the end of the last, then OK.
int nameKeyFocusTargets(FocusTarget* out);
// A tutorial page above its bar, then HOME>>> and the page links.
int helpFocusTargets(FocusTarget* out);

// The focused target of the current screen (the screen's first target after a screen change).
[[nodiscard]] FocusTarget currentFocus();
// Puts the focus on the target (kind, index) of the current screen when it has one; else
// leaves it. Returns whether the focus is there now.
bool setFocus(FocusKind kind, int index);
// Moves the focus one step: dx -1/+1 to the neighbour in its row (stopping at the row's ends),
// dy -1/+1 to the target of the row above/below nearest to it by x (stopping at the first and
// last rows). Returns whether the focus moved.
bool moveFocus(int dx, int dy);

// Whether the focus frame is drawn: 1 after key or pad input, 0 from program start and after
// stylus input.
[[nodiscard]] int focusShown();
void showFocus(int shown);
// Where the frame of a target is drawn, inclusive corners, within the screen: its tap area,
// except the tutorial's page links, whose frames hug the digits (kHelpLinkFocusRects).
[[nodiscard]] TapRect focusFrameRect(const FocusTarget& target);
// Draws the frame around the focused target into the back buffer when it is shown: its four
// corners, two pixels wide, on the frame's edge and just inside it, the middle of every side
// open. The pen colour is left as it was. Nothing happens while the focus is hidden.
void drawFocusFrame();
// Everything the focus frame is drawn from, field by field: equal arrays draw the same frame.
[[nodiscard]] std::array<int, 5> focusDrawState();
inline constexpr uint16_t kFocusColor = 0xFFE0;  // yellow: apart from a pressed tile's green

// The focus as a short name: "tile COL ROW" (from 0), "palette N", "panel NAME", "menu NAME",
// "key LETTER" (or "key DELETE", "key OK"), "link N" (or "link HOME"), "page".
[[nodiscard]] std::string focusName(const FocusTarget& target);

// Back to program start: focus hidden, on the first target of whatever screen comes next.
void resetKeyFocus();
