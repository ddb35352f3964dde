// announce.cpp — the screen reader's texts, built from gameState and the focus.
//
// What was said is kept as a small snapshot of the visible state; each call compares the game
// with it field by field, so the texts follow every way a change can come (tap, key, pad,
// timer, frame) without the handlers knowing about speech. The words are the tables at the top
// (the tutorial's own are beside its pages, game/tutorial.cpp); the functions below only put
// them together.
#include "game/announce.h"

#include <algorithm>
#include <cstring>

#include "game/boardView.h"
#include "game/gameState.h"
#include "game/screens.h"
#include "game/tutorial.h"
#include "platform/platform.h"

namespace {

// ---------------------------------------------------------------- the words

constexpr const char* kTileWords[] = {"empty", "tower 1", "tower 2", "tower 3", "tower 4", "park", "tower 5"};
constexpr const char* kItemWords[kPaletteItems] = {"tower 1", "tower 2", "tower 3",
                                                   "tower 4", "park",    "tower 5"};
constexpr const char* kPanelWords[kPanelButtonCount] = {
    "Home button",  "Previous level button", "Solve button",
    "Reset button", "Sound button",          "Next level button",
};
constexpr const char* kMenuWords[kMenuButtonCount] = {"Play", "Help", "Quit"};
// The board's sides in viewpoint order (gameState.h): top, right, bottom, left.
constexpr const char* kSideWords[4] = {"top", "right", "bottom", "left"};

constexpr char kHomeMenuWords[] = "Home menu: Play, Help, Quit";
constexpr char kCreditsWords[] =
    "Credits. Programming and design: the Skytally team; code, art and levels. Sound engine: built "
    "in-house. Original music: the Skytally team. Thanks to every player and every tester. Tap or press "
    "Enter to end the game.";
constexpr char kGameCompleteWords[] =
    "Congratulations! You have completed the entire game. You can repeat from level 1 and beat the time "
    "record for each level. Press Enter for the home menu.";
constexpr char kNewRecordWords[] = "a new record. Type your name, then Enter";
constexpr char kNoRecordWords[] = "no new record. Press Enter to go on";
constexpr char kNameWords[] = "Name: ";
constexpr char kEmptyNameWords[] = "Name: empty";
constexpr char kBackspaceWords[] = "Backspace deletes a letter";
constexpr char kAllLitWords[] = "every viewpoint lit";
constexpr char kNothingSelectedWords[] = "nothing selected";
constexpr char kSelectedWords[] = "selected: ";
constexpr char kSoundWords[2][10] = {"sound off", "sound on"};
constexpr char kNoTileWords[] = "no tile focused";
constexpr char kPageWords[] = "continue";

// More viewpoints than this changing at once (SOLVE) are said as a count.
constexpr int kViewpointsSaidOneByOne = 4;

// ---------------------------------------------------------------- what was said

struct Said {
    bool any = false;  // false until something was said (program start)
    ScreenState screen = ScreenState::HomeMenu;
    int level = 0;
    int32_t solution[kMaxBoardSize][kMaxBoardSize] = {};
    int32_t placed[kMaxBoardSize][kMaxBoardSize] = {};
    int32_t viewpointLit[kViewpointCount] = {};
    int selectedItem = kNoItem;
    int soundOn = 1;
    std::string focus;  // focusName of the target said last, empty while the focus is hidden
    char typedName[kNameLength + 1] = {};
    int helpFrame = 0;
    int32_t helpBlock[kHelpBlockCount] = {};
};
Said said;

std::string tileWord(int code) {
    return code >= 0 && code <= kTileTower5 ? kTileWords[code] : "empty";
}

// "01:05" from the clock's seconds.
std::string clockText(double seconds) {
    const std::string t = formatTime(seconds);
    const std::size_t first = t.find_first_not_of(' ');
    return first == std::string::npos ? t : t.substr(first);
}

std::string levelText() {
    const GameState& g = gameState;
    return "Level " + std::to_string(g.currentLevel) + ", " + std::to_string(g.boardWidth) + " by " +
           std::to_string(g.boardHeight);
}

// Adds `part` to `text` as a sentence of its own (nothing for an empty part).
void add(std::string& text, const std::string& part) {
    if (part.empty()) return;
    if (!text.empty()) {
        const char last = text.back();
        text += last == '.' || last == '!' || last == '?' ? " " : ". ";
    }
    text += part;
}

// What the palette offers: "palette: towers 1 to 4 and the park". Items come in the order
// tower 1..4, park, tower 5, and a level offers the first towerKinds of them.
std::string paletteText() {
    const int kinds = gameState.towerKinds;
    const bool park = kinds > kTilePark - 1;
    const int towers = std::min(kinds, kTilePark - 1) + (kinds > kTileTower5 - 1 ? 1 : 0);
    std::string text = "palette: ";
    if (towers == 1) {
        text += "tower 1";
    } else if (towers == 2) {
        text += "towers 1 and 2";
    } else if (towers > 2) {
        text += "towers 1 to " + std::to_string(towers);
    }
    if (park) text += " and the park";
    return text;
}

// Viewpoint v (gameState.h's numbering) in words: "row 1, right clue 2", "column 3, top clue 2".
std::string viewpointText(int v) {
    const GameState& g = gameState;
    const int w = g.boardWidth;
    const int h = g.boardHeight;
    const int sideStart[4] = {0, w, w + h, 2 * w + h};
    int side = 3;
    while (side > 0 && v < sideStart[side]) --side;
    const bool isRow = side == 1 || side == 3;
    return std::string(isRow ? "row " : "column ") + std::to_string(v - sideStart[side] + 1) + ", " +
           kSideWords[side] + " clue " + std::to_string(g.viewpoints[v]);
}

// The viewpoints in reading order: each row's left and right, then each column's top and bottom.
int viewpointsInReadingOrder(int* out) {
    const GameState& g = gameState;
    const int w = g.boardWidth;
    const int h = g.boardHeight;
    int n = 0;
    for (int r = 0; r < h; ++r) {
        out[n++] = 2 * w + h + r;
        out[n++] = w + r;
    }
    for (int c = 0; c < w; ++c) {
        out[n++] = c;
        out[n++] = w + h + c;
    }
    return n;
}

// The viewpoints that lit up or went dark since the last text; empty when none.
std::string viewpointChanges() {
    const GameState& g = gameState;
    int order[kViewpointCount];
    const int count = viewpointsInReadingOrder(order);
    int lit = 0;
    int dark = 0;
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int v = order[i];
        if (g.viewpointLit[v] == said.viewpointLit[v]) continue;
        (g.viewpointLit[v] == 1 ? lit : dark) += 1;
        if (!text.empty()) text += "; ";
        text += viewpointText(v) + (g.viewpointLit[v] == 1 ? ", lit" : ", dark");
    }
    if (lit + dark <= kViewpointsSaidOneByOne) return text;
    int allLit = 1;
    for (int i = 0; i < count; ++i) allLit &= g.viewpointLit[order[i]] == 1 ? 1 : 0;
    if (allLit == 1) return kAllLitWords;
    if (dark == 0) return std::to_string(lit) + " viewpoints lit";
    if (lit == 0) return std::to_string(dark) + " viewpoints dark";
    return std::to_string(lit) + " viewpoints lit, " + std::to_string(dark) + " dark";
}

std::string nameText() {
    return gameState.typedName[0] == '\0' ? kEmptyNameWords : kNameWords + std::string(gameState.typedName);
}

// Tile `index` (row * kMaxBoardSize + column) in words: "row 2, column 3: tower 3".
std::string tileText(int index) {
    const int col = index % kMaxBoardSize;
    const int row = index / kMaxBoardSize;
    return "row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1) + ": " +
           tileWord(gameState.placed[col][row]);
}

// The one tile of the board changed since the last text (row * kMaxBoardSize + column); -1 when
// none or several changed (SOLVE, said by its viewpoints).
int placedTile() {
    const GameState& g = gameState;
    int found = -1;
    for (int c = 0; c < g.boardWidth; ++c) {
        for (int r = 0; r < g.boardHeight; ++r) {
            if (g.placed[c][r] == said.placed[c][r]) continue;
            if (found >= 0) return -1;
            found = r * kMaxBoardSize + c;
        }
    }
    return found;
}

bool sameBoard() {
    const GameState& g = gameState;
    return std::memcmp(said.solution, g.solution, sizeof said.solution) == 0 && said.level == g.currentLevel;
}

// Whether the current screen is new to the listener: another screen, another board, or a help
// page started again (its frame count went back).
bool screenEntered() {
    const GameState& g = gameState;
    if (!said.any || said.screen != g.screen) return true;
    if (g.screen == ScreenState::Board) return !sameBoard();
    return isHelpScreen(g.screen) == 1 && g.helpFrame < said.helpFrame;
}

// The help page's words that appeared since the last text: page 2's captions, and how to go on
// once the last block is shown.
std::string helpChanges() {
    const GameState& g = gameState;
    const HelpSpeech* speech = helpSpeech(g.screen);
    const int last = helpBlockCount(g.screen) - 1;
    std::string text;
    for (int b = 0; b <= last; ++b) {
        if (g.helpBlock[b] != 1 || said.helpBlock[b] == 1) continue;
        if (speech->captions && speech->blocks[b] != nullptr) add(text, speech->blocks[b]);
        if (b == last) add(text, kHelpContinueWords);
    }
    return text;
}

// A help page as it opens: where it is, then its words (all of them unless they come as captions).
std::string helpOpening(ScreenState page) {
    const HelpSpeech* speech = helpSpeech(page);
    std::string text = speech->opening;
    if (speech->captions) return text;
    for (const char* block : speech->blocks) {
        if (block != nullptr) add(text, block);
    }
    return text;
}

void remember() {
    const GameState& g = gameState;
    said.any = true;
    said.screen = g.screen;
    said.level = g.currentLevel;
    std::memcpy(said.solution, g.solution, sizeof said.solution);
    std::memcpy(said.placed, g.placed, sizeof said.placed);
    std::memcpy(said.viewpointLit, g.viewpointLit, sizeof said.viewpointLit);
    said.selectedItem = g.selectedItem;
    said.soundOn = g.soundOn;
    said.focus = focusShown() == 1 ? focusName(currentFocus()) : std::string();
    std::memcpy(said.typedName, g.typedName, sizeof said.typedName);
    said.helpFrame = g.helpFrame;
    std::memcpy(said.helpBlock, g.helpBlock, sizeof said.helpBlock);
}

}  // namespace

std::string screenText(ScreenState screen) {
    const GameState& g = gameState;
    switch (screen) {
        case ScreenState::HomeMenu:
            return kHomeMenuWords;
        case ScreenState::Credits:
            return kCreditsWords;
        case ScreenState::Board:
            return levelText() + ", time " + clockText(g.elapsedSeconds) + ". " + paletteText();
        case ScreenState::NewRecord: {
            std::string text = "Level " + std::to_string(g.currentLevel) + " complete in " +
                               clockText(g.elapsedSeconds) + ", " + kNewRecordWords;
            add(text, nameText());
            // A name left from the last record is in the field: typing adds to it.
            if (g.typedName[0] != '\0') add(text, kBackspaceWords);
            return text;
        }
        case ScreenState::LevelComplete:
            return "Level " + std::to_string(g.currentLevel) + " complete in " + clockText(g.elapsedSeconds) +
                   ", " + kNoRecordWords;
        case ScreenState::GameComplete:
            return kGameCompleteWords;
        case ScreenState::HelpIntroduction:
        case ScreenState::HelpGameControls:
        case ScreenState::HelpPlayingTheGame:
        case ScreenState::HelpBasicStrategy:
            return helpOpening(screen);
    }
    return {};
}

std::string targetText(const FocusTarget& t) {
    const GameState& g = gameState;
    switch (t.kind) {
        case FocusKind::Tile:
            return tileText(t.index);
        case FocusKind::Palette:
            return std::string("palette: ") + kItemWords[t.index] +
                   (g.selectedItem == t.index ? ", selected" : "");
        case FocusKind::Panel:
            if (t.index == kPanelSound)
                return std::string(kPanelWords[t.index]) + (g.soundOn == 1 ? ", on" : ", off");
            return kPanelWords[t.index];
        case FocusKind::Menu:
            return kMenuWords[t.index];
        case FocusKind::Key:
            if (t.index == kKeyDelete) return "Delete";
            if (t.index == kKeyOk) return "OK";
            return std::string("letter ") + static_cast<char>('A' + t.index - 1);
        case FocusKind::Link:
            return t.index == 0 ? std::string("Home") : "page " + std::to_string(t.index);
        case FocusKind::Page:
            break;
    }
    return kPageWords;
}

std::string boardReading() {
    const GameState& g = gameState;
    const int w = g.boardWidth;
    const int h = g.boardHeight;
    auto view = [&](int v) {
        return std::to_string(g.viewpoints[v]) + (g.viewpointLit[v] == 1 ? " lit" : "");
    };
    std::string text = levelText() + ". Top:";
    for (int c = 0; c < w; ++c) text += (c == 0 ? " " : ", ") + view(c);
    for (int r = 0; r < h; ++r) {
        text += ". Row " + std::to_string(r + 1) + ": left " + view(2 * w + h + r);
        for (int c = 0; c < w; ++c) text += ", " + tileWord(g.placed[c][r]);
        text += ", right " + view(w + r);
    }
    text += ". Bottom:";
    for (int c = 0; c < w; ++c) text += (c == 0 ? " " : ", ") + view(w + h + c);
    return text;
}

std::string cluesReading() {
    const GameState& g = gameState;
    const FocusTarget t = currentFocus();
    if (t.kind != FocusKind::Tile) return kNoTileWords;
    const int w = g.boardWidth;
    const int h = g.boardHeight;
    const int col = t.index % kMaxBoardSize;
    const int row = t.index / kMaxBoardSize;
    auto clue = [&](int side, int v) {
        return std::string(kSideWords[side]) + " clue " + std::to_string(g.viewpoints[v]) +
               (g.viewpointLit[v] == 1 ? " lit" : "");
    };
    return "row " + std::to_string(row + 1) + ": " + clue(3, 2 * w + h + row) + ", " + clue(1, w + row) +
           ". column " + std::to_string(col + 1) + ": " + clue(0, col) + ", " + clue(2, w + h + col);
}

std::string takeChanges() {
    const GameState& g = gameState;
    if (g.startUpPending == 1) return {};
    std::string text;
    const bool entered = screenEntered();
    const FocusTarget t = currentFocus();
    const std::string focus = focusShown() == 1 ? focusName(t) : std::string();
    if (entered) {
        add(text, screenText(g.screen));
        // A page that takes a tap anywhere has said what the tap does.
        if (!focus.empty() && t.kind != FocusKind::Page) add(text, targetText(t));
        remember();
        return text;
    }
    // First the place under the focus when it moved or its tile changed, or else a tile placed
    // by a tap; then what followed.
    bool tileChanged = false;
    if (t.kind == FocusKind::Tile) {
        const int col = t.index % kMaxBoardSize;
        const int row = t.index / kMaxBoardSize;
        tileChanged = g.placed[col][row] != said.placed[col][row];
    }
    const bool focusSaid = !focus.empty() && (focus != said.focus || tileChanged);
    if (focusSaid) add(text, targetText(t));
    if (g.screen == ScreenState::Board) {
        const int placed = placedTile();
        if (placed >= 0 && !(focusSaid && t.kind == FocusKind::Tile)) add(text, tileText(placed));
        add(text, viewpointChanges());
        if (g.selectedItem != said.selectedItem) {
            add(text, g.selectedItem == kNoItem ? std::string(kNothingSelectedWords)
                                                : kSelectedWords + std::string(kItemWords[g.selectedItem]));
        }
        if (g.soundOn != said.soundOn) add(text, kSoundWords[g.soundOn == 1 ? 1 : 0]);
    } else if (g.screen == ScreenState::NewRecord && std::strcmp(g.typedName, said.typedName) != 0) {
        add(text, nameText());
    } else if (isHelpScreen(g.screen) == 1) {
        add(text, helpChanges());
    }
    remember();
    return text;
}

void announceChanges() {
    const std::string text = takeChanges();
    if (!text.empty()) platform::announce(text.c_str());
}

void resetAnnouncer() {
    said = Said{};
}
