// gameState.h — the one record of all game state, tile codes, screens and the level catalogue.
//
// The game keeps everything it knows in `gameState`, a single global owned by gameState.cpp.
// Every game file reads and writes its fields directly on the window's thread; no locks.
// `resetGameState()` puts the record back to program start (tests, the headless runner).
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- sizes

inline constexpr int kMaxBoardSize = 6;     // columns and rows of the board arrays
inline constexpr int kViewpointCount = 24;  // 2 * (6 + 6): entries of the viewpoint arrays
inline constexpr int kLevelCount = 56;      // levels 1..56
inline constexpr int kPaletteItems = 6;     // palette items 0..5 (codes 1..6)
inline constexpr int kNoItem = 6;           // `selectedItem` when no palette item is selected
inline constexpr int kPanelButtonCount = 6;
inline constexpr int kRecordFieldLength = 8;  // characters of a record name or time
inline constexpr int kNameLength = 8;         // letters of a typed name
inline constexpr int kMenuButtonCount = 3;
inline constexpr int kHelpBlockCount = 7;
inline constexpr int kHelpPageCount = 4;

// ---------------------------------------------------------------- tile codes

// Codes stored in `solution` and `placed`. A palette item's code is its index + 1; codes are
// compared as plain integers when counting, so the park (5) is skipped and code 6 (the tower
// of height 5) hides everything behind it.
inline constexpr int kTileEmpty = 0;
inline constexpr int kTileTower1 = 1;
inline constexpr int kTileTower2 = 2;
inline constexpr int kTileTower3 = 3;
inline constexpr int kTileTower4 = 4;
inline constexpr int kTilePark = 5;
inline constexpr int kTileTower5 = 6;

// ---------------------------------------------------------------- game panel

// Indexes of `panelPressed`, in panel order (left to right).
enum PanelButton : int {
    kPanelHome = 0,
    kPanelPrev = 1,
    kPanelSolve = 2,
    kPanelReset = 3,
    kPanelSound = 4,
    kPanelNext = 5,
};

// Indexes of `menuPressed`.
enum MenuButton : int {
    kMenuPlay = 0,
    kMenuHelp = 1,
    kMenuQuit = 2,
};

// ---------------------------------------------------------------- screens

// The full screen being shown. HomeMenu is 0, the value at program start.
enum class ScreenState : int32_t {
    HomeMenu,
    Credits,
    Board,
    NewRecord,
    LevelComplete,
    GameComplete,
    HelpIntroduction,
    HelpGameControls,
    HelpPlayingTheGame,
    HelpBasicStrategy,
};
inline constexpr int kScreenStateCount = 10;

// ---------------------------------------------------------------- the record

// All integers are signed 32-bit. At program start every field is zero except `soundOn` and
// `startUpPending`, which are 1.
//
// Board arrays are indexed [column][row]: column 0 is the left-most column, row 0 the top row.
// Only the first boardWidth columns and boardHeight rows belong to the current board; cells
// outside keep whatever an earlier, larger board left there and are never read.
//
// Viewpoint arrays (w = boardWidth, h = boardHeight), side after side:
//   0 .. w-1         top, columns left to right, looking down its column
//   w .. w+h-1       right, rows top to bottom, looking left along its row
//   w+h .. 2w+h-1    bottom, columns left to right, looking up its column
//   2w+h .. 2w+2h-1  left, rows top to bottom, looking right along its row
// Entries from 2(w+h) on keep old values and are never read.
struct GameState {
    // ---- level and board
    int32_t currentLevel = 0;  // level being played, 1..56
    int32_t reachedLevel = 0;  // level reached (play resumes here; NEXT goes up to it), 1..56; saved
    int32_t boardWidth = 0;    // columns of the current board, 1..6
    int32_t boardHeight = 0;   // rows of the current board, 1..6
    int32_t towerKinds = 0;    // palette items offered and highest generated code, 2..6
    int32_t originCol = 0;     // background grid column (from 1) of the board's top-left tile
    int32_t originRow = 0;     // background grid row (from 1) of the board's top-left tile
    int32_t selectedItem = 0;  // selected palette item 0..5, or kNoItem (6) for none

    int32_t solution[kMaxBoardSize][kMaxBoardSize] = {};  // generated board, codes 1..towerKinds
    int32_t placed[kMaxBoardSize][kMaxBoardSize] = {};    // player's board, codes 0..towerKinds
    int32_t viewpoints[kViewpointCount] = {};             // visible towers per viewpoint, 0..6
    int32_t viewpointLit[kViewpointCount] = {};           // 1 while the player's board satisfies it, else 0

    // Pixel positions of the board's outer grid lines; written by every board drawing.
    int32_t boardLeft = 0;
    int32_t boardTop = 0;
    int32_t boardRight = 0;
    int32_t boardBottom = 0;

    // ---- board press state
    int32_t tilePressed = 0;  // 1 while a stylus press that began inside the board is held
    int32_t pressedCol = 0;   // grid column (from 1) under the last stylus-down on the board screen
    int32_t pressedRow = 0;   // grid row (from 1) under it
    int32_t pressedX = 0;     // pixel of that grid cell's inner top-left corner
    int32_t pressedY = 0;
    int32_t panelPressed[kPanelButtonCount] = {};  // 0/1 per PanelButton

    // ---- settings
    int32_t soundOn = 1;       // 1 = music and effects on; saved
    int32_t tutorialSeen = 0;  // 1 once the tutorial has been offered; saved

    // ---- clock and records
    double elapsedSeconds = 0.0;  // seconds on the current board; always a whole number
    int32_t showRecordName = 0;   // HUD record field: 1 holder's name, 0 record time
    // Per level (entry L-1 for level L): 8 characters and a terminating zero.
    char recordNames[kLevelCount][kRecordFieldLength + 1] = {};  // right-aligned; "--------" = none
    char recordTimes[kLevelCount][kRecordFieldLength + 1] = {};  // "%8i" seconds; "       0" = none
    char typedName[kNameLength + 1] = {};  // name typed on the new-record screen, 0..8 letters A-Z

    // ---- screen
    ScreenState screen = ScreenState::HomeMenu;
    int32_t buttonsSlot = 0;  // sound-engine slot of the "buttons" effect; negative = not loaded
    int32_t clapsSlot = 0;    // sound-engine slot of the "claps" effect; negative = not loaded

    // ---- screen flow
    int32_t startUpPending = 1;                  // 1 until the first frame has run the start-up
    int32_t menuPressed[kMenuButtonCount] = {};  // 0/1 per MenuButton (PLAY, HELP, QUIT)
    int32_t keyPressed = 0;                      // 1 while a key of the new-record keyboard is held down
    int32_t pressedKey = 0;                      // last key pressed: 1..26 letters A..Z, 27 delete, 28 OK
    int32_t pressedKeyX = 0;                     // top-left corner (x1, y1) of that key's tap rectangle
    int32_t pressedKeyY = 0;

    // ---- tutorial
    int32_t helpFrame = 0;                      // frames shown of the current help page, 0..
    int32_t helpBlock[kHelpBlockCount] = {};    // 0/1: blocks 1..7 of the current page revealed
    int32_t helpPageDone[kHelpPageCount] = {};  // 0/1: introduction, pages 1, 2, 3 fully shown
    int32_t demoStylusX = 0;                    // position of the stylus sprite on the demonstration page
    int32_t demoStylusY = 0;
};

// The game's one instance; lives for the whole run.
extern GameState gameState;

// Puts every field back to its program-start value.
void resetGameState();

// ---------------------------------------------------------------- level catalogue

// One level: board size, tower kinds and where on the background grid the board lies.
struct LevelSpec {
    int32_t width;       // columns, 1..6
    int32_t height;      // rows, 1..6
    int32_t towerKinds;  // palette items offered, 2..6
    int32_t originCol;   // background grid column (from 1) of the top-left tile
    int32_t originRow;   // background grid row (from 1) of the top-left tile
};

// The 56 levels; entry L-1 is level L.
extern const LevelSpec levelCatalogue[kLevelCount];

// For a level 1..56: sets boardWidth, boardHeight, towerKinds, originCol and originRow from its
// catalogue row and clears the selection (selectedItem = kNoItem). Any other number changes
// nothing. Boards, viewpoints, clock and records are untouched; callers follow it with
// generateBoard(boardWidth, boardHeight).
void loadLevel(int level);
