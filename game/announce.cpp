// announce.cpp — the screen reader's texts, built from gameState and the focus.
//
// What was said is kept as a small snapshot of the visible state; each call compares the game
// with it field by field, so the texts follow every way a change can come (tap, key, pad,
// timer) without the handlers knowing about speech.
#include "game/announce.h"

#include <cstring>

#include "game/boardView.h"
#include "game/gameState.h"
#include "platform/platform.h"

namespace {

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
};
Said said;

constexpr const char* kTileWords[] = {"empty", "tower 1", "tower 2", "tower 3", "tower 4", "park", "tower 5"};
constexpr const char* kItemWords[kPaletteItems] = {"tower 1", "tower 2", "tower 3",
                                                   "tower 4", "park",    "tower 5"};
constexpr const char* kPanelWords[kPanelButtonCount] = {
    "Home button",  "Previous level button", "Solve button",
    "Reset button", "Sound button",          "Next level button",
};
constexpr const char* kMenuWords[kMenuButtonCount] = {"Play", "Help", "Quit"};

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

// Viewpoint v (gameState.h's numbering) in words: "top of column 2, 3".
std::string viewpointText(int v) {
    const GameState& g = gameState;
    const int w = g.boardWidth;
    const int h = g.boardHeight;
    std::string where;
    if (v < w) {
        where = "top of column " + std::to_string(v + 1);
    } else if (v < w + h) {
        where = "right of row " + std::to_string(v - w + 1);
    } else if (v < 2 * w + h) {
        where = "bottom of column " + std::to_string(v - w - h + 1);
    } else {
        where = "left of row " + std::to_string(v - 2 * w - h + 1);
    }
    return where + ", " + std::to_string(g.viewpoints[v]);
}

// The viewpoints that lit up or went dark since the last text; empty when none.
std::string viewpointChanges() {
    const GameState& g = gameState;
    const int count = 2 * (g.boardWidth + g.boardHeight);
    int lit = 0;
    int dark = 0;
    std::string text;
    for (int v = 0; v < count; ++v) {
        if (g.viewpointLit[v] == said.viewpointLit[v]) continue;
        (g.viewpointLit[v] == 1 ? lit : dark) += 1;
        if (!text.empty()) text += "; ";
        text += "viewpoint " + viewpointText(v) + (g.viewpointLit[v] == 1 ? ", lit" : ", dark");
    }
    // More than a few at once (SOLVE, a new board) is said as a count.
    if (lit + dark > 4) {
        int allLit = 1;
        for (int v = 0; v < count; ++v) allLit &= g.viewpointLit[v] == 1 ? 1 : 0;
        return allLit == 1 ? "every viewpoint lit"
                           : std::to_string(lit) + " viewpoints lit, " + std::to_string(dark) + " dark";
    }
    return text;
}

bool sameBoard() {
    const GameState& g = gameState;
    return std::memcmp(said.solution, g.solution, sizeof said.solution) == 0 && said.level == g.currentLevel;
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
}

void add(std::string& text, const std::string& part) {
    if (part.empty()) return;
    if (!text.empty()) text += ". ";
    text += part;
}

std::string nameText() {
    return gameState.typedName[0] == '\0' ? "Name: empty" : std::string("Name: ") + gameState.typedName;
}

}  // namespace

std::string screenText(ScreenState screen) {
    const GameState& g = gameState;
    switch (screen) {
        case ScreenState::HomeMenu:
            return "Home menu: Play, Help, Quit";
        case ScreenState::Credits:
            return "Credits. Tap or press Enter to end the game";
        case ScreenState::Board:
            return levelText() + ", time " + clockText(g.elapsedSeconds);
        case ScreenState::NewRecord:
            return "Level " + std::to_string(g.currentLevel) + " complete in " + clockText(g.elapsedSeconds) +
                   ", a new record. Type your name, then Enter";
        case ScreenState::LevelComplete:
            return "Level " + std::to_string(g.currentLevel) + " complete in " + clockText(g.elapsedSeconds) +
                   ", no new record. Press Enter to go on";
        case ScreenState::GameComplete:
            return "Every level complete. Press Enter for the home menu";
        case ScreenState::HelpIntroduction:
            return "Tutorial, introduction. Press Enter to read on; the bar has Home and pages 1, 2, 3";
        case ScreenState::HelpGameControls:
            return "Tutorial page 1, game controls. Press Enter to read on";
        case ScreenState::HelpPlayingTheGame:
            return "Tutorial page 2, playing the game. Press Enter to read on";
        case ScreenState::HelpBasicStrategy:
            return "Tutorial page 3, basic strategy. Press Enter to read on";
    }
    return {};
}

std::string targetText(const FocusTarget& t) {
    const GameState& g = gameState;
    switch (t.kind) {
        case FocusKind::Tile: {
            const int col = t.index % kMaxBoardSize;
            const int row = t.index / kMaxBoardSize;
            return "row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1) + ": " +
                   tileWord(g.placed[col][row]);
        }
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
            if (t.index == 27) return "Delete";
            if (t.index == 28) return "OK";
            return std::string("letter ") + static_cast<char>('A' + t.index - 1);
        case FocusKind::Link:
            return t.index == 0 ? std::string("Home") : "page " + std::to_string(t.index);
        case FocusKind::Page:
            break;
    }
    return "continue";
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

std::string takeChanges() {
    const GameState& g = gameState;
    if (g.startUpPending == 1) return {};
    std::string text;
    const bool entered =
        !said.any || said.screen != g.screen || (g.screen == ScreenState::Board && !sameBoard());
    const std::string focus = focusShown() == 1 ? focusName(currentFocus()) : std::string();
    if (entered) {
        add(text, screenText(g.screen));
    } else if (g.screen == ScreenState::Board) {
        add(text, viewpointChanges());
        if (g.selectedItem != said.selectedItem) {
            add(text, g.selectedItem == kNoItem ? std::string("nothing selected")
                                                : std::string("selected: ") + kItemWords[g.selectedItem]);
        }
        if (g.soundOn != said.soundOn) add(text, g.soundOn == 1 ? "sound on" : "sound off");
    } else if (g.screen == ScreenState::NewRecord && std::strcmp(g.typedName, said.typedName) != 0) {
        add(text, nameText());
    }
    if (!focus.empty()) {
        const FocusTarget t = currentFocus();
        bool tileChanged = false;
        if (t.kind == FocusKind::Tile && !entered) {
            const int col = t.index % kMaxBoardSize;
            const int row = t.index / kMaxBoardSize;
            tileChanged = g.placed[col][row] != said.placed[col][row];
        }
        if (entered || focus != said.focus || tileChanged) add(text, targetText(t));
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
