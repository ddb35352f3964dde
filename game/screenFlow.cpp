// screenFlow.cpp — start-up, frames and the routing of stylus, keys, pad buttons and focus to
// the screens, through one table with a row per screen.
//
// Typing on the new-record keyboard happens on stylus-down, so a letter shows as soon as a key
// is touched; everything else acts on stylus-up. There a typed letter, Backspace or Enter is a
// tap on the letter, delete or OK key. Keys and pad buttons reach the screen's key handler in
// the table; Enter, Space and A press the stylus on the focused target when they go down and
// lift it when they come up, through the same handlers a finger reaches, so they sound, look and
// act as a tap does. The save file is written at exactly four
// moments: SOUND (board play), the first PLAY or HELP that marks the tutorial as seen, OK on the
// new-record screen, and the end of the game on the new-record or level-complete screen (onQuit),
// so a level just solved is not lost with the window.
#include "game/screenFlow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/announce.h"
#include "game/boardPlay.h"
#include "game/boardView.h"
#include "game/gameAudio.h"
#include "game/gameState.h"
#include "game/generation.h"
#include "game/keyFocus.h"
#include "game/records.h"
#include "game/saveFile.h"
#include "game/screens.h"
#include "game/stillFrames.h"
#include "game/tutorial.h"
#include "gfx/frameBuffer.h"
#include "gfx/image.h"
#include "platform/platform.h"

namespace {

// Set by a tap on the credits, taken by the shell (takeQuitRequest).
int quitRequested = 0;

// ---------------------------------------------------------------- home menu

// The first PLAY or HELP of an installation marks the tutorial as seen, once.
void markTutorialSeen() {
    if (gameState.tutorialSeen != 0) return;
    gameState.tutorialSeen = 1;
    (void)writeSave();  // a failed write is silent
}

void homeStylusDown(int x, int y) {
    // QUIT before HELP: their shared row 191 shows QUIT pressed.
    constexpr int kDownOrder[3] = {kMenuPlay, kMenuQuit, kMenuHelp};
    for (int b : kDownOrder) {
        if (pointInTapRect(x, y, kMenuRects[b]) == 1) {
            gameState.menuPressed[b] = 1;
            return;
        }
    }
}

void homeStylusUp(int x, int y) {
    GameState& g = gameState;
    // HELP before QUIT: their shared row 191 acts as HELP.
    if (pointInTapRect(x, y, kMenuRects[kMenuPlay]) == 1) {
        if (g.tutorialSeen == 1) {
            // The board resumes as it was left, its clock going on.
            startLevelTimers();
            g.screen = ScreenState::Board;
        } else {
            markTutorialSeen();
            startHelp();
        }
        playEffectIfOn(g.buttonsSlot);
    } else if (pointInTapRect(x, y, kMenuRects[kMenuHelp]) == 1) {
        markTutorialSeen();
        startHelp();
        playEffectIfOn(g.buttonsSlot);
    } else if (pointInTapRect(x, y, kMenuRects[kMenuQuit]) == 1) {
        g.screen = ScreenState::Credits;
        playEffectIfOn(g.buttonsSlot);
    }
    std::fill(std::begin(g.menuPressed), std::end(g.menuPressed), 0);
}

// ---------------------------------------------------------------- new record

void pressKey(int key) {
    const TapRect r = keyRect(key);
    gameState.keyPressed = 1;
    gameState.pressedKey = key;
    gameState.pressedKeyX = r.x1;
    gameState.pressedKeyY = r.y1;
}

void removeLastLetter() {
    const std::size_t n = std::strlen(gameState.typedName);
    if (n > 0) gameState.typedName[n - 1] = '\0';
}

// The on-screen key under a touch (1..26 letters, 27 delete, 28 OK), 0 for none.
int recordKeyAt(int x, int y) {
    for (int key = 1; key <= kKeyOk; ++key) {
        if (pointInTapRect(x, y, keyRect(key)) == 1) return key;
    }
    return 0;
}

// The on-screen key a typed key stands for (platform key codes), 0 for none.
int recordKeyForCode(int code) {
    if (code >= platform::kKeyCodeA && code <= platform::kKeyCodeZ) return code - platform::kKeyCodeA + 1;
    if (code == platform::kKeyCodeBackspace) return kKeyDelete;
    if (code == platform::kKeyCodeEnter) return kKeyOk;
    return 0;
}

// A touch on `key` (0: beside the keys). Letter keys take a touch only while the name has room.
void touchRecordKey(int key) {
    GameState& g = gameState;
    const std::size_t n = std::strlen(g.typedName);
    g.keyPressed = 0;
    if (key >= 1 && key <= kLetterKeys) {
        if (n >= static_cast<std::size_t>(kNameLength)) return;
        g.typedName[n] = static_cast<char>('A' + key - 1);
        g.typedName[n + 1] = '\0';
        pressKey(key);
    } else if (key == kKeyDelete) {
        removeLastLetter();
        pressKey(kKeyDelete);
    } else if (key == kKeyOk) {
        pressKey(kKeyOk);
    }
}

// The lift; over OK it stores the name as the record and moves on.
void releaseRecordKey(bool overOk) {
    GameState& g = gameState;
    g.keyPressed = 0;
    if (!overOk) return;
    storeRecord();
    // The file holds the new record and, below the last level, the level now reached.
    if (g.currentLevel < kLevelCount) {
        startNextLevel();
    } else {
        g.screen = ScreenState::GameComplete;
    }
    (void)writeSave();
}

void recordStylusDown(int x, int y) {
    touchRecordKey(recordKeyAt(x, y));
}

void recordStylusUp(int x, int y) {
    releaseRecordKey(pointInTapRect(x, y, kOkKeyRect) == 1);
}

// A typed key is a tap on its on-screen key: the touch and the lift at once, so no key is left
// showing pressed. Returns false for a key that stands for no on-screen key.
bool recordKeyDown(int code) {
    const int key = recordKeyForCode(code);
    if (key == 0) return false;
    touchRecordKey(key);
    releaseRecordKey(key == kKeyOk);
    return true;
}

// ---------------------------------------------------------------- completion

void levelCompleteStylusUp() {
    if (gameState.currentLevel < kLevelCount) {
        startNextLevel();
    } else {
        gameState.screen = ScreenState::GameComplete;
    }
}

void gameCompleteStylusUp() {
    gameState.screen = ScreenState::HomeMenu;
    // The music paused when the last level was completed goes on again; nothing else would
    // lift that pause until the window lost and regained the focus.
    if (gameState.soundOn == 1) pauseMusic(0);
}

// ---------------------------------------------------------------- start-up

// The save file exists afterwards whenever it can be created; its content is then read.
void loadSaveFile() {
    createDefaultSave();  // nothing happens when game.dat exists
    readSave();
}

// ---------------------------------------------------------------- keys and pad buttons

struct KeyPress {
    int code;    // platform key code
    int repeat;  // 1 for an auto-repeat
    int pad;     // the pad button it came from, -1 for the keyboard
};

// A tap made by Enter, Space or a pad button: its stylus went down on the press and goes up at
// the same point on the release, so the pressed look shows as long as the key is held.
struct HeldTap {
    bool active = false;
    int code = 0;
    int pad = -1;
    int x = 0;
    int y = 0;
};
HeldTap heldTap;

void stylusDownOnScreen(int x, int y);
void stylusUpOnScreen(int x, int y);

void releaseHeldTap() {
    if (!heldTap.active) return;
    heldTap.active = false;
    stylusUpOnScreen(heldTap.x, heldTap.y);
}

// Stylus down on the middle of the focused target now, up when the key is released.
void holdFocusedTap(const KeyPress& k) {
    releaseHeldTap();
    const TapPoint p = tapRectCentre(currentFocus().rect);
    heldTap = {true, k.code, k.pad, p.x, p.y};
    stylusDownOnScreen(p.x, p.y);
}

// A whole tap on a point, down and up at once (shortcuts).
void tapAt(int x, int y) {
    releaseHeldTap();
    stylusDownOnScreen(x, y);
    stylusUpOnScreen(x, y);
}

// A whole tap on the middle of a tap area, as a key taps a focused target.
void tapRect(const TapRect& r) {
    const TapPoint p = tapRectCentre(r);
    tapAt(p.x, p.y);
}

// The arrows, Enter and Space: the same on every screen. True when the key was one of them.
bool focusKey(const KeyPress& k) {
    using namespace platform;
    int dx = 0;
    int dy = 0;
    switch (k.code) {
        case kKeyCodeLeft:
            dx = -1;
            break;
        case kKeyCodeRight:
            dx = 1;
            break;
        case kKeyCodeUp:
            dy = -1;
            break;
        case kKeyCodeDown:
            dy = 1;
            break;
        case kKeyCodeEnter:
        case kKeyCodeSpace:
            showFocus(1);
            if (k.repeat == 0) holdFocusedTap(k);
            return true;
        default:
            return false;
    }
    showFocus(1);
    (void)moveFocus(dx, dy);
    return true;
}

// A screen whose keys are only the focus's: the home menu and the pages a tap anywhere ends.
void focusOnlyKey(const KeyPress& k) {
    (void)focusKey(k);
}

void helpKey(const KeyPress& k) {
    if (focusKey(k) || k.repeat != 0) return;
    if (k.code >= platform::kKeyCode0 + 1 && k.code <= platform::kKeyCode0 + 3) {
        tapRect(kHelpLinkRects[k.code - platform::kKeyCode0 - 1]);
    } else if (k.code == platform::kKeyCodeEscape) {
        tapRect(kHelpHomeRect);
    }
}

void recordKey(const KeyPress& k) {
    // Enter is OK, as typed; Space taps the focused key.
    if (k.code != platform::kKeyCodeEnter && focusKey(k)) return;
    if (k.repeat != 0) return;
    if (k.pad >= 0) showFocus(1);
    releaseHeldTap();
    (void)recordKeyDown(k.code);
}

// ---- the board's keys

// The palette item a key selects: 1-4 the towers of those heights, 5 the tower of height 5, P
// the park; -1 for any other key.
int itemForKey(int code) {
    if (code >= platform::kKeyCode0 + 1 && code <= platform::kKeyCode0 + 4)
        return code - platform::kKeyCode0 - 1;
    if (code == platform::kKeyCode0 + 5) return kTileTower5 - 1;
    if (code == 'P') return kTilePark - 1;
    return -1;
}

void tapFocusedTile() {
    const FocusTarget t = currentFocus();
    if (t.kind == FocusKind::Tile) tapRect(t.rect);
}

void selectAndPlace(int item) {
    if (item >= gameState.towerKinds) return;  // the palette does not offer it
    tapRect(kPaletteRects[item]);
    tapFocusedTile();
}

// Empties the focused tile through a tap with nothing selected; the selection stays.
void emptyFocusedTile() {
    if (currentFocus().kind != FocusKind::Tile) return;
    const int selected = gameState.selectedItem;
    gameState.selectedItem = kNoItem;
    tapFocusedTile();
    gameState.selectedItem = selected;
}

// The next (step 1) or previous (step -1) offered palette item after the selected one, round.
void stepPalette(int step) {
    const int kinds = gameState.towerKinds;
    if (kinds <= 0) return;
    const int selected = gameState.selectedItem;
    int item = 0;
    if (selected == kNoItem || selected >= kinds) {
        item = step > 0 ? 0 : kinds - 1;
    } else {
        item = (selected + step + kinds) % kinds;
    }
    tapRect(kPaletteRects[item]);
}

struct PanelKey {
    int code;
    PanelButton button;
};
constexpr PanelKey kPanelKeys[] = {
    {platform::kKeyCodePageUp, kPanelPrev},
    {platform::kKeyCodePageDown, kPanelNext},
    {'S', kPanelSolve},
    {'R', kPanelReset},
    {'M', kPanelSound},
};

void boardKey(const KeyPress& k) {
    if (focusKey(k) || k.repeat != 0) return;
    using namespace platform;
    const int item = itemForKey(k.code);
    if (item >= 0) {
        showFocus(1);
        selectAndPlace(item);
        return;
    }
    switch (k.code) {
        case kKeyCode0:
        case kKeyCodeBackspace:
        case kKeyCodeDelete:
            showFocus(1);
            emptyFocusedTile();
            return;
        case kKeyCodeCloseBracket:
            stepPalette(1);
            return;
        case kKeyCodeOpenBracket:
            stepPalette(-1);
            return;
        case 'V':
            platform::announce(boardReading().c_str());
            return;
        case 'C':
            platform::announce(cluesReading().c_str());
            return;
        default:
            break;
    }
    for (const PanelKey& p : kPanelKeys) {
        if (p.code == k.code) {
            tapRect(kPanelRects[p.button]);
            return;
        }
    }
    // Escape (the pad's Back) is the hardware key: back to the home menu, board and clock kept,
    // silently. Of a keyboard's hundred keys, one brushed by mistake must not end the board's
    // play, so every other key does nothing here.
    if (k.code != kKeyCodeEscape) return;
    releaseHeldTap();
    stopLevelTimers();
    gameState.screen = ScreenState::HomeMenu;
}

// ---------------------------------------------------------------- the screen table

void creditsStylusUp(int, int) {
    quitRequested = 1;
}
void levelCompleteTap(int, int) {
    levelCompleteStylusUp();
}
void gameCompleteTap(int, int) {
    gameCompleteStylusUp();
}

struct Screen {
    ScreenState screen;
    const char* name;                  // as the dump and the benchmarks spell it
    void (*draw)();                    // the whole screen into the back buffer, not presented
    void (*stylusDown)(int x, int y);  // null: the screen acts on the lift only
    void (*stylusUp)(int x, int y);
    void (*key)(const KeyPress& press);
    int (*focusTargets)(FocusTarget* out);  // keyFocus.h
    const ScreenSpeech* speech;             // announce.h
};

// One row per ScreenState, in its order.
// clang-format off
constexpr Screen kScreens[kScreenStateCount] = {
    {ScreenState::HomeMenu, "HomeMenu", drawHomeMenu, homeStylusDown, homeStylusUp, focusOnlyKey,
     menuFocusTargets, &kHomeMenuSpeech},
    {ScreenState::Credits, "Credits", drawCredits, nullptr, creditsStylusUp, focusOnlyKey,
     pageFocusTargets, &kCreditsSpeech},
    {ScreenState::Board, "Board", drawBoardScreen, boardStylusDown, boardStylusUp, boardKey,
     boardFocusTargets, &kBoardSpeech},
    {ScreenState::NewRecord, "NewRecord", drawNewRecord, recordStylusDown, recordStylusUp, recordKey,
     nameKeyFocusTargets, &kNewRecordSpeech},
    {ScreenState::LevelComplete, "LevelComplete", drawLevelComplete, nullptr, levelCompleteTap, focusOnlyKey,
     pageFocusTargets, &kLevelCompleteSpeech},
    {ScreenState::GameComplete, "GameComplete", drawGameComplete, nullptr, gameCompleteTap, focusOnlyKey,
     pageFocusTargets, &kGameCompleteSpeech},
    {ScreenState::HelpIntroduction, "HelpIntroduction", drawHelpFrame, nullptr, helpStylusUp, helpKey,
     helpFocusTargets, &kHelpPageSpeech},
    {ScreenState::HelpGameControls, "HelpGameControls", drawHelpFrame, nullptr, helpStylusUp, helpKey,
     helpFocusTargets, &kHelpPageSpeech},
    {ScreenState::HelpPlayingTheGame, "HelpPlayingTheGame", drawHelpFrame, nullptr, helpStylusUp, helpKey,
     helpFocusTargets, &kHelpPageSpeech},
    {ScreenState::HelpBasicStrategy, "HelpBasicStrategy", drawHelpFrame, nullptr, helpStylusUp, helpKey,
     helpFocusTargets, &kHelpPageSpeech},
};
// clang-format on

constexpr bool tableInScreenOrder() {
    for (int s = 0; s < kScreenStateCount; ++s) {
        if (static_cast<int>(kScreens[s].screen) != s) return false;
    }
    return true;
}
static_assert(tableInScreenOrder(), "kScreens lists the screens in ScreenState order");

const Screen& rowOf(ScreenState screen) {
    const int s = static_cast<int>(screen);
    return kScreens[s >= 0 && s < kScreenStateCount ? s : 0];
}

const Screen& current() {
    return rowOf(gameState.screen);
}

void stylusDownOnScreen(int x, int y) {
    const Screen& s = current();
    if (s.stylusDown != nullptr) s.stylusDown(x, y);
}

void stylusUpOnScreen(int x, int y) {
    current().stylusUp(x, y);
}

}  // namespace

int focusTargets(ScreenState screen, FocusTarget* out) {
    return rowOf(screen).focusTargets(out);
}

const ScreenSpeech& screenSpeech(ScreenState screen) {
    return *rowOf(screen).speech;
}

const char* screenName(ScreenState screen) {
    const int s = static_cast<int>(screen);
    return s >= 0 && s < kScreenStateCount ? kScreens[s].name : "?";
}

namespace {

// The start-up's steps, in order. None reads the back buffer, so the start-up fill may follow
// them.
void loadReachedLevel() {
    GameState& g = gameState;
    g.currentLevel = g.reachedLevel;
    loadLevel(g.currentLevel);
    generateBoard(g.boardWidth, g.boardHeight);
    g.screen = ScreenState::HomeMenu;
}
void loadAndStartMusic() {
    loadGameMusic();
    if (gameState.soundOn == 1) startMusic();
}
constexpr void (*kStartUpSteps[])() = {loadGameImages, loadSaveFile, loadReachedLevel, loadGameEffects,
                                       loadAndStartMusic};
constexpr int kStartUpStepCount = static_cast<int>(sizeof kStartUpSteps / sizeof kStartUpSteps[0]);
int startUpStepsRun = 0;  // back to 0 once the start-up is complete

}  // namespace

bool runStartUpStep() {
    if (gameState.startUpPending != 1 || startUpStepsRun == kStartUpStepCount) return false;
    kStartUpSteps[startUpStepsRun++]();
    return startUpStepsRun < kStartUpStepCount;
}

void startUp() {
    while (runStartUpStep()) {
    }
    startUpStepsRun = 0;
    fillScreen(32, 0, 0);
    present();
}

void runFrame() {
    GameState& g = gameState;
    if (g.startUpPending == 1) {
        startUp();
        g.startUpPending = 0;
    }
    // A frame that would draw the picture on screen again is neither drawn nor presented. The
    // others are one picture each, the focus frame in it: a page presented before its frame was
    // drawn would flicker between the two.
    if (!frameIsStill()) {
        frameDrawStarts();
        current().draw();
        drawFocusFrame();  // nothing while the focus is hidden
        present();
        frameDrawEnds();
    }
    announceChanges();
}

void onStylusDown(int x, int y) {
    // Stylus input hides the focus; a key's tap still held is dropped (the stylus now leads).
    showFocus(0);
    heldTap.active = false;
    stylusDownOnScreen(x, y);
    announceChanges();
}

void onStylusUp(int x, int y) {
    stylusUpOnScreen(x, y);
    announceChanges();
}

void onKeyDown(int keyCode, int repeat) {
    // A key with no code of its own is no key of the game's, on any screen.
    if (gameState.startUpPending == 1 || keyCode == platform::kKeyCodeOther) return;
    current().key(KeyPress{keyCode, repeat, -1});
    announceChanges();
}

void onKeyUp(int keyCode) {
    if (heldTap.active && heldTap.pad < 0 && heldTap.code == keyCode) releaseHeldTap();
    announceChanges();
}

int padKeyCode(int button) {
    using namespace platform;
    switch (button) {
        case kPadA:
            return kKeyCodeSpace;
        case kPadB:
            return kKeyCodeBackspace;
        case kPadX:
            return kKeyCodeOpenBracket;
        case kPadY:
            return kKeyCodeCloseBracket;
        case kPadBack:
            return kKeyCodeEscape;
        case kPadStart:
            return gameState.screen == ScreenState::NewRecord ? kKeyCodeEnter : kKeyCodeSpace;
        case kPadLeftShoulder:
            return kKeyCodePageUp;
        case kPadRightShoulder:
            return kKeyCodePageDown;
        case kPadDpadUp:
            return kKeyCodeUp;
        case kPadDpadDown:
            return kKeyCodeDown;
        case kPadDpadLeft:
            return kKeyCodeLeft;
        case kPadDpadRight:
            return kKeyCodeRight;
        default:
            return kKeyCodeOther;
    }
}

void onPadDown(int button) {
    if (gameState.startUpPending == 1 || button < 0 || button >= platform::kPadButtonCount) return;
    showFocus(1);
    current().key(KeyPress{padKeyCode(button), 0, button});
    announceChanges();
}

void onPadUp(int button) {
    if (heldTap.active && heldTap.pad == button) releaseHeldTap();
    announceChanges();
}

void onQuit() {
    GameState& g = gameState;
    const bool record = g.screen == ScreenState::NewRecord;
    if (!record && g.screen != ScreenState::LevelComplete) return;
    // What leaving the screen keeps (releaseRecordKey, startNextLevel): the record under the
    // name as it stands in the field, and the next level as reached.
    if (record) storeRecord();
    if (g.currentLevel < kLevelCount) g.reachedLevel = std::max(g.reachedLevel, g.currentLevel + 1);
    (void)writeSave();
}

void onFocusChanged(int gained) {
    pauseMusic(gained != 0 ? 0 : 1);
}

int takeQuitRequest() {
    const int requested = quitRequested;
    quitRequested = 0;
    return requested;
}

void resetScreenFlow() {
    startUpStepsRun = 0;
    heldTap = HeldTap{};
    resetKeyFocus();
    resetAnnouncer();
    resetStillFrames();
}
