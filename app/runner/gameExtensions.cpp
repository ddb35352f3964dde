// gameExtensions.cpp — the game state in the dump, and the runner's game test controls.
//
// Every GameState field appears in the dump under its own name (board arrays as [column][row],
// `screen` as the ScreenState name), then the focus (`focus`, `focusShown`). One table of fields serves both
// the dump and `set`, so a field added to the record needs one line here.
//
// TEST CONTROLS. `level`, `board-screen` and `set` reach states that the game's own flow may
// not reach (or not yet): they write gameState directly and are for scripts only.
//   level N             currentLevel = N, loadLevel(N), generateBoard for its size (N 1..56)
//   board-screen        shows the board screen: screen = Board, draws it now and presents it
//                       (loads the game's images first when start-up has not loaded them)
//   set FIELD VALUE     writes one field: `set soundOn 0`, `set placed[1][2] 3`,
//                       `set screen Board`, `set typedName ABC`, `set recordTimes[6] "      75"`
//
// `still-frames on|off` has the game skip the frames that would draw the picture on screen
// again, as the desktop and browser programs do (off by default, so every frame presents);
// the dump's `stillFramesSkipped` counts the frames skipped.
//
// `lang CODE` switches the game's language (its texts and pictures; "en" back to English), as
// --lang and the page's ?lang= do at start; the dump shows `lang` and `textFaults`, the painted
// texts that did not fit or had a letter the font lacks (empty when all is well).
#include <cstdint>
#include <cstring>

#include "app/runner/dump.h"
#include "game/boardView.h"
#include "game/gameLanguage.h"
#include "game/gameState.h"
#include "game/generation.h"
#include "game/keyFocus.h"
#include "game/saveFile.h"
#include "game/screenFlow.h"
#include "game/stillFrames.h"
#include "game/textLayout.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"
#include "lang/languages.h"

namespace runner {

namespace {

enum class Kind { Int, Double, Text, Screen };

// A field of gameState: `count1` x `count2` elements of `kind` (1 x 1 for a single value);
// texts are `textSize` bytes each, including the terminating zero.
struct Field {
    const char* name;
    Kind kind;
    void* data;
    int count1;
    int count2;
    int textSize;
};

std::vector<Field> fieldTable() {
    GameState& g = gameState;
    auto one = [](const char* n, int32_t& v) { return Field{n, Kind::Int, &v, 1, 1, 0}; };
    auto row = [](const char* n, int32_t* v, int count) { return Field{n, Kind::Int, v, count, 1, 0}; };
    return {
        one("currentLevel", g.currentLevel),
        one("reachedLevel", g.reachedLevel),
        one("boardWidth", g.boardWidth),
        one("boardHeight", g.boardHeight),
        one("towerKinds", g.towerKinds),
        one("originCol", g.originCol),
        one("originRow", g.originRow),
        one("selectedItem", g.selectedItem),
        Field{"solution", Kind::Int, &g.solution[0][0], kMaxBoardSize, kMaxBoardSize, 0},
        Field{"placed", Kind::Int, &g.placed[0][0], kMaxBoardSize, kMaxBoardSize, 0},
        row("viewpoints", g.viewpoints, kViewpointCount),
        row("viewpointLit", g.viewpointLit, kViewpointCount),
        one("boardLeft", g.boardLeft),
        one("boardTop", g.boardTop),
        one("boardRight", g.boardRight),
        one("boardBottom", g.boardBottom),
        one("tilePressed", g.tilePressed),
        one("pressedCol", g.pressedCol),
        one("pressedRow", g.pressedRow),
        one("pressedX", g.pressedX),
        one("pressedY", g.pressedY),
        row("panelPressed", g.panelPressed, kPanelButtonCount),
        one("soundOn", g.soundOn),
        one("tutorialSeen", g.tutorialSeen),
        Field{"elapsedSeconds", Kind::Double, &g.elapsedSeconds, 1, 1, 0},
        one("showRecordName", g.showRecordName),
        Field{"recordNames", Kind::Text, &g.recordNames[0][0], kLevelCount, 1, kRecordFieldLength + 1},
        Field{"recordTimes", Kind::Text, &g.recordTimes[0][0], kLevelCount, 1, kRecordFieldLength + 1},
        Field{"typedName", Kind::Text, &g.typedName[0], 1, 1, kNameLength + 1},
        Field{"screen", Kind::Screen, &g.screen, 1, 1, 0},
        one("buttonsSlot", g.buttonsSlot),
        one("clapsSlot", g.clapsSlot),
        one("startUpPending", g.startUpPending),
        row("menuPressed", g.menuPressed, kMenuButtonCount),
        one("keyPressed", g.keyPressed),
        one("pressedKey", g.pressedKey),
        one("pressedKeyX", g.pressedKeyX),
        one("pressedKeyY", g.pressedKeyY),
        one("helpFrame", g.helpFrame),
        row("helpBlock", g.helpBlock, kHelpBlockCount),
        row("helpPageDone", g.helpPageDone, kHelpPageCount),
        one("demoStylusX", g.demoStylusX),
        one("demoStylusY", g.demoStylusY),
    };
}

// Element `index` (row-major over count1 x count2) of a field.
Value element(const Field& f, int index) {
    switch (f.kind) {
        case Kind::Int:
            return Value::num(static_cast<int32_t*>(f.data)[index]);
        case Kind::Double:
            // The clock only ever holds whole seconds.
            return Value::num(static_cast<long long>(static_cast<double*>(f.data)[index]));
        case Kind::Text: {
            const char* text = static_cast<char*>(f.data) + index * f.textSize;
            return Value::str(std::string(text, strnlen(text, static_cast<std::size_t>(f.textSize))));
        }
        case Kind::Screen: {
            const int s = static_cast<int>(*static_cast<ScreenState*>(f.data));
            return s >= 0 && s < kScreenStateCount ? Value::str(screenName(static_cast<ScreenState>(s)))
                                                   : Value::num(s);
        }
    }
    return Value::num(0);
}

Value dumpField(const Field& f) {
    if (f.count1 == 1 && f.count2 == 1) return element(f, 0);
    std::vector<Value> outer;
    for (int i = 0; i < f.count1; ++i) {
        if (f.count2 == 1) {
            outer.push_back(element(f, i));
        } else {
            std::vector<Value> inner;
            for (int j = 0; j < f.count2; ++j) inner.push_back(element(f, i * f.count2 + j));
            outer.push_back(Value::array(std::move(inner)));
        }
    }
    return Value::array(std::move(outer));
}

// Splits "placed[1][2]" into "placed" and {1, 2}. False on a malformed index.
bool splitPath(const std::string& path, std::string& name, std::vector<long long>& indexes) {
    const std::size_t open = path.find('[');
    name = path.substr(0, open);
    std::size_t i = open;
    while (i != std::string::npos && i < path.size()) {
        const std::size_t close = path.find(']', i);
        if (path[i] != '[' || close == std::string::npos) return false;
        long long n = 0;
        if (!parseNumber(path.substr(i + 1, close - i - 1), n)) return false;
        indexes.push_back(n);
        i = close + 1;
    }
    return true;
}

std::string setField(const std::string& path, const std::string& text) {
    std::string name;
    std::vector<long long> idx;
    if (!splitPath(path, name, idx)) return "set: bad field " + path;
    for (const Field& f : fieldTable()) {
        if (name != f.name) continue;
        const int dims = f.count2 > 1 ? 2 : (f.count1 > 1 ? 1 : 0);
        if (static_cast<int>(idx.size()) != dims) {
            return "set: " + name + " takes " + std::to_string(dims) + " index(es)";
        }
        long long index = 0;
        if (dims >= 1) {
            if (idx[0] < 0 || idx[0] >= f.count1) return "set: index out of range in " + path;
            index = idx[0];
        }
        if (dims == 2) {
            if (idx[1] < 0 || idx[1] >= f.count2) return "set: index out of range in " + path;
            index = idx[0] * f.count2 + idx[1];
        }
        const int at = static_cast<int>(index);
        long long n = 0;
        switch (f.kind) {
            case Kind::Int:
                // Any value the field can hold, damaged ones included; never a wrapped one.
                if (!parseNumber(text, n) || n < INT32_MIN || n > INT32_MAX) {
                    return "set: " + name + " takes a whole number from -2147483648 to 2147483647, not " +
                           text;
                }
                static_cast<int32_t*>(f.data)[at] = static_cast<int32_t>(n);
                return {};
            case Kind::Double:
                if (!parseNumber(text, n)) return "set: not a number: " + text;
                static_cast<double*>(f.data)[at] = static_cast<double>(n);
                return {};
            case Kind::Text: {
                char* dest = static_cast<char*>(f.data) + at * f.textSize;
                if (static_cast<int>(text.size()) >= f.textSize) {
                    return "set: " + name + " holds at most " + std::to_string(f.textSize - 1) +
                           " characters";
                }
                std::memset(dest, 0, static_cast<std::size_t>(f.textSize));
                std::memcpy(dest, text.data(), text.size());
                return {};
            }
            case Kind::Screen:
                for (int s = 0; s < kScreenStateCount; ++s) {
                    if (text == screenName(static_cast<ScreenState>(s))) {
                        gameState.screen = static_cast<ScreenState>(s);
                        return {};
                    }
                }
                return "set: not a screen: " + text;
        }
    }
    return "set: no field " + name;
}

std::string levelCommand(const std::vector<std::string>& a) {
    long long n = 0;
    if (a.size() != 1 || !parseNumber(a[0], n)) return "usage: level N";
    if (n < 1 || n > kLevelCount) return "level: N must be 1 to 56";
    gameState.currentLevel = static_cast<int32_t>(n);
    loadLevel(gameState.currentLevel);
    generateBoard(gameState.boardWidth, gameState.boardHeight);
    return {};
}

std::string boardScreenCommand(const std::vector<std::string>& a) {
    if (!a.empty()) return "usage: board-screen";
    if (backBuffer == nullptr) return "board-screen: the game has not started";
    if (gameImage(BoardBackground) == nullptr) {
        loadGameImages();
    }
    gameState.screen = ScreenState::Board;
    drawBoardScreen();
    present();
    forgetDrawnFrame();  // the next frame draws over this picture, whatever it would skip
    return {};
}

}  // namespace

void registerGameExtensions(Extensions& ext) {
    ext.dumpers.push_back([](Value& root) {
        for (const Field& f : fieldTable()) root.set(f.name, dumpField(f));
        // The key and pad focus.
        root.set("focus", Value::str(gameState.startUpPending == 1 ? "page" : focusName(currentFocus())));
        root.set("focusShown", Value::num(focusShown()));
        root.set("stillFramesSkipped", Value::num(stillFramesSkipped()));
        root.set("lang", Value::str(lang::kLanguages[static_cast<std::size_t>(gameLanguage())].code));
        std::vector<Value> faults;
        for (const std::string& f : textFaults()) faults.push_back(Value::str(f));
        root.set("textFaults", Value::array(std::move(faults)));
    });
    ext.commands["level"] = levelCommand;
    ext.commands["board-screen"] = boardScreenCommand;
    ext.commands["set"] = [](const std::vector<std::string>& a) {
        if (a.size() != 2) return std::string("usage: set FIELD VALUE");
        return setField(a[0], a[1]);
    };
    ext.commands["still-frames"] = [](const std::vector<std::string>& a) {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off"))
            return std::string("usage: still-frames on|off");
        setStillFrameSkipping(a[0] == "on" ? 1 : 0);
        return std::string();
    };
    ext.commands["lang"] = [](const std::vector<std::string>& a) {
        if (a.size() != 1) return std::string("usage: lang CODE");
        if (lang::languageIndex(a[0]) < 0) return "lang: no language '" + a[0] + "'";
        if (!setGameLanguage(a[0])) return "lang: '" + a[0] + "' is not in this build";
        return std::string();
    };
    ext.resets.push_back([] {
        setGameLanguage(lang::kEnglish);
        clearTextFaults();
        resetGameState();
        resetGameImages();
        resetSaveFile();
        resetScreenFlow();
    });
}

}  // namespace runner
