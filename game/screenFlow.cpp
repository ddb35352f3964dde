// screenFlow.cpp — start-up, frames and the routing of stylus, keys and focus to the screens.
//
// Typing on the new-record keyboard happens on stylus-down, so a letter shows as soon as a key
// is touched; everything else acts on stylus-up. There a typed letter, Backspace or Enter is a
// tap on the letter, delete or OK key. The save file is written at exactly three
// moments: SOUND (board play), the first PLAY or HELP that marks the tutorial as seen, and OK
// on the new-record screen.
#include "game/screenFlow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/boardPlay.h"
#include "game/boardView.h"
#include "game/gameAudio.h"
#include "game/gameState.h"
#include "game/generation.h"
#include "game/records.h"
#include "game/saveFile.h"
#include "game/screens.h"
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
        (void)writeSave();
    } else {
        (void)writeSave();
        g.screen = ScreenState::GameComplete;
    }
}

void recordStylusDown(int x, int y) {
    touchRecordKey(recordKeyAt(x, y));
}

void recordStylusUp(int x, int y) {
    releaseRecordKey(pointInTapRect(x, y, kOkKeyRect) == 1);
}

// A typed key is a tap on its on-screen key: the touch and the lift at once, so no key is left
// showing pressed.
void recordKeyDown(int code) {
    const int key = recordKeyForCode(code);
    if (key == 0) return;
    touchRecordKey(key);
    releaseRecordKey(key == kKeyOk);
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

}  // namespace

void startUp() {
    GameState& g = gameState;
    fillScreen(32, 0, 0);
    for (const ImageSize& image : kImageCatalogue) gameImage(image.id) = loadImage(image.id);
    loadSaveFile();
    g.currentLevel = g.reachedLevel;
    loadLevel(g.currentLevel);
    generateBoard(g.boardWidth, g.boardHeight);
    g.screen = ScreenState::HomeMenu;
    loadGameSounds();
    if (g.soundOn == 1) startMusic();
    present();
}

void runFrame() {
    GameState& g = gameState;
    if (g.startUpPending == 1) {
        startUp();
        g.startUpPending = 0;
    }
    switch (g.screen) {
        case ScreenState::HomeMenu: drawHomeMenu(); break;
        case ScreenState::Credits: drawCredits(); break;
        case ScreenState::Board: drawBoardScreen(); break;
        case ScreenState::NewRecord: drawNewRecord(); break;
        case ScreenState::LevelComplete: drawLevelComplete(); break;
        case ScreenState::GameComplete: drawGameComplete(); break;
        case ScreenState::HelpIntroduction:
        case ScreenState::HelpGameControls:
        case ScreenState::HelpPlayingTheGame:
        case ScreenState::HelpBasicStrategy:
            drawHelpFrame();  // presents itself
            return;
    }
    present();
}

void onStylusDown(int x, int y) {
    switch (gameState.screen) {
        case ScreenState::HomeMenu: homeStylusDown(x, y); break;
        case ScreenState::Board: boardStylusDown(x, y); break;
        case ScreenState::NewRecord: recordStylusDown(x, y); break;
        default: break;
    }
}

void onStylusUp(int x, int y) {
    const ScreenState screen = gameState.screen;
    switch (screen) {
        case ScreenState::HomeMenu: homeStylusUp(x, y); break;
        case ScreenState::Credits: quitRequested = 1; break;
        case ScreenState::Board: boardStylusUp(x, y); break;
        case ScreenState::NewRecord: recordStylusUp(x, y); break;
        case ScreenState::LevelComplete: levelCompleteStylusUp(); break;
        case ScreenState::GameComplete: gameCompleteStylusUp(); break;
        default:
            if (isHelpScreen(screen) == 1) helpStylusUp(x, y);
            break;
    }
}

void onKeyDown(int keyCode) {
    switch (gameState.screen) {
        case ScreenState::Board:
            stopLevelTimers();
            gameState.screen = ScreenState::HomeMenu;
            break;
        case ScreenState::NewRecord: recordKeyDown(keyCode); break;
        default: break;
    }
}

void onFocusChanged(int gained) {
    pauseMusic(gained != 0 ? 0 : 1);
}

int takeQuitRequest() {
    const int requested = quitRequested;
    quitRequested = 0;
    return requested;
}
