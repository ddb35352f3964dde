// layout.h — where the parts of the generated pictures lie, in their images and on the screen.
//
// One table for the three sides that must agree: assetgen draws every button, key and sprite at
// these places, the game copies them from here and taps on them, and the tests check the
// pictures against them. All values are pixels; screen coordinates are x 0..239, y 0..319.
#pragma once

// A run of columns: [x, x + width).
struct ImageSpan {
    int x;
    int width;
};
// A rectangle: [x, x + width) x [y, y + height).
struct ImageBox {
    int x;
    int y;
    int width;
    int height;
};

// A tap area: two inclusive corners, (x1, y1) top-left and (x2, y2) bottom-right.
struct TapRect {
    int x1;
    int y1;
    int x2;
    int y2;
};

// The middle of a tap area: where a key's tap on it lands.
struct TapPoint {
    int x;
    int y;
};
[[nodiscard]] constexpr TapPoint tapRectCentre(const TapRect& r) {
    return {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2};
}

// ---- the home menu

// The buttons' tap areas, indexed by MenuButton (PLAY, HELP, QUIT). Neighbours share a row
// (156, 191): the order of the tests decides, and it differs between stylus-down and stylus-up.
inline constexpr TapRect kMenuRects[3] = {
    {132, 121, 240, 156},  // PLAY
    {132, 156, 240, 191},  // HELP
    {132, 191, 240, 226},  // QUIT
};

// The menu column's pieces in its image (109: the normal column, then the highlighted one):
// where each piece's rows start in the image, how many, and the screen row it is drawn on.
struct MenuPart {
    int sourceY;
    int rows;
    int y;
};
inline constexpr MenuPart kMenuTopEdge = {0, 7, 114};
inline constexpr MenuPart kMenuButtons[3] = {{7, 35, 121}, {42, 35, 156}, {77, 35, 191}};  // by MenuButton
inline constexpr MenuPart kMenuBottomEdge = {112, 12, 226};

// ---- the title art (image 108, 240 x 188): bands of rows, drawn like the menu's pieces

// The title and its subtitle, drawn on the home menu; then a spare banner, rows 100..143, that
// no screen draws; then the credits banner, drawn on the credits.
inline constexpr MenuPart kTitleBand = {0, 100, 11};
inline constexpr MenuPart kCreditsBand = {144, 44, 6};

// ---- the tutorial

// A help page above its bar, where a tap reveals or turns the page; the bar below it.
inline constexpr int kHelpBarTop = 300;
inline constexpr TapRect kHelpPageRect = {0, 0, 239, kHelpBarTop - 1};
// The demonstration page's text area: rows 0..240; the board background's HUD captions below.
inline constexpr int kDemoTextBottom = 240;
// Where the help pages' texts may go in a language that wraps them: a text page below its
// header down to the bar; the demonstration's captions between its title and the board.
inline constexpr int kPageTextTop = 40;
inline constexpr int kDemoCaptionTop = 56;
inline constexpr int kDemoCaptionBottom = 126;
// The same for the credits (down to the version) and the messages over the shaded board.
inline constexpr int kCreditsTextTop = 56;
inline constexpr int kCreditsTextBottom = 245;  // above the maker's emblem
inline constexpr int kMessageTextTop = 40;
// The help bar's home link ends here: a translation of its 7 characters may not be longer.
inline constexpr int kHomeLinkRight = 4 + 7 * 8 + 3;

// The bar at the bottom of every help page: HOME>>> and the page links.
inline constexpr TapRect kHelpHomeRect = {0, 301, 65, 320};
inline constexpr TapRect kHelpLinkRects[3] = {
    {193, 300, 207, 320},  // "1"
    {208, 300, 223, 320},  // "2"
    {224, 300, 240, 320},  // "3"
};
// The focus frames of the page links, tighter than their tap areas. The bar writes "1*2*3" from
// x 194 on row 303: digit k (0..2) with its outline covers x 195 + 16k .. 203 + 16k (the 1 ends a
// column earlier) and rows 304..314, the separators between the digits rows 306..312 only. A
// frame lies one pixel outside its digit, and its corners, above and below the separators' rows,
// never touch them.
inline constexpr TapRect kHelpLinkFocusRects[3] = {
    {194, 301, 203, 317},  // "1"
    {210, 301, 220, 317},  // "2"
    {226, 301, 236, 317},  // "3"
};

// ---- the board screen

// The background's grid: cells of kGridCell pixels, grid line k (in x and in y alike) at
// gridLine(k). A board whose top-left tile lies in cell (originCol, originRow) has its outer
// lines at gridLine(originCol) and gridLine(originRow); a tile's inside starts one pixel after
// its cell's line and is kGridCell - 1 pixels wide.
inline constexpr int kGridCell = 29;
inline constexpr int kGridOrigin = -26;  // where line 0 would lie, off the screen
[[nodiscard]] constexpr int gridLine(int k) {
    return kGridCell * k + kGridOrigin;
}

// Tower palette (image 105, 240 x 94): six items of 40 x 47 side by side, the normal look on
// rows 0..46 and the selected look on rows 47..93; drawn with its top on screen row 222.
inline constexpr int kPaletteTop = 222;
inline constexpr int kPaletteItemWidth = 40;
inline constexpr int kPaletteItemHeight = 47;
// The top rows of every item, in both looks, are transparent: the lowest viewpoint digits (a
// six-row board at grid row 2, drawn at y 213) reach row 224 with their outline, and the palette
// is drawn after the board. The item's card starts below them; its tap area does not change.
inline constexpr int kPaletteClearRows = 3;

// Tile icons (image 106, 156 x 26): six 26 x 26 icons side by side.
inline constexpr int kTileIcon = 26;

// The game panel: rows 301..319 of the board background (103) and rows 0..18 of its pressed
// look (110). Each button owns a strip of columns, the same in both images, indexed by
// PanelButton (HOME, PREV, SOLVE, RESET, SOUND, NEXT). A button's tap area is its strip plus
// the column to its right.
inline constexpr int kPanelTop = 301;
inline constexpr int kPanelHeight = 19;
inline constexpr ImageSpan kPanelStrips[6] = {
    {0, 65}, {81, 54}, {136, 17}, {154, 16}, {171, 12}, {184, 52},
};

// Palette items 0..5 (heights 1..4, park, height 5), in palette order: {0, 222, 40, 269},
// {41, 222, 80, 269}, ... {201, 222, 240, 269}. An item's area reaches one row below its picture,
// and each after the first starts one column into it: neighbours never share a column.
[[nodiscard]] constexpr TapRect paletteTapRect(int item) {
    const int x = kPaletteItemWidth * item;
    return {item == 0 ? 0 : x + 1, kPaletteTop, x + kPaletteItemWidth, kPaletteTop + kPaletteItemHeight};
}
inline constexpr TapRect kPaletteRects[6] = {
    paletteTapRect(0), paletteTapRect(1), paletteTapRect(2),
    paletteTapRect(3), paletteTapRect(4), paletteTapRect(5),
};
// The game panel, indexed by PanelButton (HOME, PREV, SOLVE, RESET, SOUND, NEXT): each
// button's strip of the panel picture plus the column to its right, down to row 320.
[[nodiscard]] constexpr TapRect panelTapRect(int button) {
    const ImageSpan& s = kPanelStrips[button];
    return {s.x, kPanelTop, s.x + s.width, kPanelTop + kPanelHeight};
}
inline constexpr TapRect kPanelRects[6] = {
    panelTapRect(0), panelTapRect(1), panelTapRect(2), panelTapRect(3), panelTapRect(4), panelTapRect(5),
};

// ---- the new-record screen

// The record panel (image 111, 170 x 187), drawn at (35, 66).
inline constexpr int kRecordPanelX = 35;
inline constexpr int kRecordPanelY = 66;
inline constexpr int kRecordPanelWidth = 170;
inline constexpr int kRecordPanelHeight = 187;

// The keyboard: 27 keys (A..Z, then delete) in rows of nine, every second column 3 pixels
// lower. Screen top-left of key `index` 0..26; each key's cap, and the pressed key (image 112)
// over it, is 16 wide and 18 high.
inline constexpr int kKeysPerRow = 9;
[[nodiscard]] constexpr int recordKeyX(int index) {
    return 44 + 17 * (index % kKeysPerRow);
}
[[nodiscard]] constexpr int recordKeyY(int index) {
    return 161 + 20 * (index / kKeysPerRow) + ((index % kKeysPerRow) % 2 == 1 ? 3 : 0);
}
inline constexpr int kKeyWidth = 16;
inline constexpr int kKeyHeight = 18;
// A key's tap area: kKeyTapSize + 1 pixels square from its top-left.
inline constexpr int kKeyTapSize = 16;
[[nodiscard]] constexpr TapRect recordKeyTapRect(int index) {
    return {recordKeyX(index), recordKeyY(index), recordKeyX(index) + kKeyTapSize,
            recordKeyY(index) + kKeyTapSize};
}

// The OK button: the pressed OK (image 113, 33 x 25) is drawn at (104, 222), over the panel's
// OK; its tap area starts one row lower.
inline constexpr ImageBox kOkButton = {104, 222, 33, 25};
// OK's tap area: the pressed OK's picture moved one row down, {104, 223, 137, 248}.
inline constexpr TapRect kOkKeyRect = {kOkButton.x, kOkButton.y + 1, kOkButton.x + kOkButton.width,
                                       kOkButton.y + kOkButton.height + 1};

// Where the typed name (8 characters at most) is written.
inline constexpr int kNameX = 88;
inline constexpr int kNameY = 131;

// ---- the tutorial sheet (image 122, 240 x 90)

inline constexpr ImageBox kSheetHeader = {0, 0, 240, 33};
// The six panel buttons drawn apart, indexed by PanelButton.
inline constexpr ImageBox kSheetButtons[6] = {
    {0, 33, 60, 22},   {60, 33, 55, 22},  {115, 33, 25, 22},
    {140, 33, 24, 22}, {164, 33, 20, 22}, {184, 33, 55, 22},
};
// The stylus has its tip on pixel (1, 1) of its box.
inline constexpr ImageBox kSheetStylus = {0, 55, 20, 32};
inline constexpr ImageBox kSheetTapBurst = {20, 55, 30, 30};
inline constexpr ImageBox kSheetTallTower = {50, 55, 39, 35};
inline constexpr ImageBox kSheetMiddleTower = {90, 58, 38, 32};
inline constexpr ImageBox kSheetLowTower = {128, 64, 38, 26};
// The new-record delete key's label: a backspace sign in an 11 x 13 cell laid out like a font
// glyph (letter colours, outlined, transparent around), drawn where the keys' letters go.
inline constexpr ImageBox kSheetDeleteLabel = {166, 55, 11, 13};
