// Keys and pad buttons as a second way to make the same taps: the focus's walk over each screen's
// targets, Enter as a tap (pressed look while held, one tap per press), shortcuts that give the
// same game as their taps, the focus frame (drawn only after key input, gone after a stylus
// press) and the texts for the screen reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/runner/dump.h"
#include "game/boardPlay.h"
#include "game/keyFocus.h"
#include "game/screenFlow.h"
#include "game/screens.h"
#include "platform/headless/headless.h"
#include "tests/flow/gameSession.h"

namespace flow {
namespace {

using KeyFocus = GameSession;

std::string dumped(const char* field) {
    const runner::Value root = runner::dumpAll();
    const runner::Value* v = root.find(field);
    return v == nullptr ? std::string("(none)") : v->plain();
}

void sendKey(platform::EventType type, int code, int repeat = 0) {
    platform::Event e;
    e.type = type;
    e.id = code;
    e.repeat = repeat;
    headless::queueEvent(e);
    headless::runFor(0);
}

// The dump without what only keys change (the focus, what was said), to compare a game played by
// keys with the same game played by taps.
std::string gameOnly() {
    runner::Value root = runner::dumpAll();
    for (const char* f : {"focus", "focusShown", "spoken", "spokenCount"}) root.set(f, runner::Value::num(0));
    return root.json();
}

TEST_F(KeyFocus, ArrowsWalkTheTargetsRowByRow) {
    // Level 44: a 5 x 5 board with parks (five palette items), the panel below.
    struct Case {
        const char* keys;  // arrows as l r u d
        const char* focus;
    };
    const std::vector<Case> cases = {
        {"", "tile 0 0"},
        {"l", "tile 0 0"},       // the row's left end
        {"u", "tile 0 0"},       // the top row
        {"rrrrrr", "tile 4 0"},  // the row's right end
        {"ddddd", "palette 1"},  // below the last row: the palette item nearest by x
        {"rrrrddddd", "palette 4"},
        {"dddddd", "panel HOME"},     // the panel, nearest by x
        {"ddddddddd", "panel HOME"},  // the bottom row
        {"rrrrdddddd", "panel SOUND"},
        {"rrrrddddddrrrrrr", "panel NEXT"},
        {"ddddddru", "palette 2"},
        {"ddddd"
         "rrrrrrrr",
         "palette 4"},  // five items offered: the park is the last
        {"dddddu", "tile 0 4"},
    };
    for (const Case& c : cases) {
        writeSaveFile(saveBytes(1, 1, 44));
        play([&] {
            toBoard();
            for (const char* k = c.keys; *k != '\0'; ++k) {
                run(std::string("key ") + (*k == 'l'   ? "left"
                                           : *k == 'r' ? "right"
                                           : *k == 'u' ? "up"
                                                       : "down"));
            }
            EXPECT_EQ(dumped("focus"), c.focus) << c.keys;
        });
    }
}

TEST_F(KeyFocus, EachScreenStartsOnItsFirstTarget) {
    play([&] {
        EXPECT_EQ(dumped("focus"), "menu PLAY");
        run("key enter");  // a new installation: the tutorial
        EXPECT_EQ(dumped("focus"), "page");
        run("key 3");
        EXPECT_EQ(gameState.screen, ScreenState::HelpBasicStrategy);
        run("key 1");
        EXPECT_EQ(gameState.screen, ScreenState::HelpGameControls);
        run("key escape");  // HOME>>>
        EXPECT_EQ(gameState.screen, ScreenState::HomeMenu);
        EXPECT_EQ(dumped("focus"), "menu PLAY");
        run("key enter");
        frames(1);
        EXPECT_EQ(dumped("focus"), "tile 0 0");
        completeLevel();
        EXPECT_EQ(dumped("focus"), "key A");
    });
}

TEST_F(KeyFocus, EnterIsATapHeldWhileTheKeyIs) {
    writeSaveFile(saveBytes(1, 1, 1));
    play([&] {
        sendKey(platform::EventType::KeyDown, platform::kKeyCodeEnter);
        EXPECT_EQ(gameState.menuPressed[kMenuPlay], 1) << "PLAY shows pressed while Enter is held";
        EXPECT_EQ(gameState.screen, ScreenState::HomeMenu);
        sendKey(platform::EventType::KeyDown, platform::kKeyCodeEnter, 1);  // auto-repeat
        sendKey(platform::EventType::KeyUp, platform::kKeyCodeEnter);
        EXPECT_EQ(gameState.screen, ScreenState::Board);
        EXPECT_EQ(gameState.menuPressed[kMenuPlay], 0);
        frames(1);
        // A held Enter on a tile shows it pressed and places on the release; its repeats tap nothing.
        run("key ]");  // tower 1 selected, nothing placed
        sendKey(platform::EventType::KeyDown, platform::kKeyCodeSpace);
        EXPECT_EQ(gameState.tilePressed, 1);
        EXPECT_EQ(gameState.placed[0][0], 0);
        sendKey(platform::EventType::KeyDown, platform::kKeyCodeSpace, 1);
        sendKey(platform::EventType::KeyUp, platform::kKeyCodeSpace);
        EXPECT_EQ(gameState.tilePressed, 0);
        EXPECT_EQ(gameState.placed[0][0], 1);
        // A repeated Escape is no second press: one press, one trip home.
        sendKey(platform::EventType::KeyDown, platform::kKeyCodeEscape, 1);
        EXPECT_EQ(gameState.screen, ScreenState::Board);
    });
}

TEST_F(KeyFocus, ShortcutsMakeTheSameGameAsTheirTaps) {
    // Each row: the runner lines of the key and of the taps it stands for, from the same start
    // (level 49: six palette items, the focus on tile 1 0 for the key run).
    struct Case {
        const char* key;
        std::vector<std::string> taps;
    };
    const std::vector<Case> cases = {
        {"key 3", {"tap 100 245", "tile"}},
        {"key 5", {"tap 220 245", "tile"}},
        {"key p", {"tap 180 245", "tile"}},
        {"key ]", {"tap 20 245"}},
        {"key [", {"tap 220 245"}},
        {"key pageup", {"tap 108 310"}},
        {"key s", {"tap 144 310"}},
        {"key r", {"tap 162 310"}},
        {"key m", {"tap 177 310"}},
        {"pad leftshoulder", {"tap 108 310"}},
        {"pad rightshoulder", {"tap 210 310"}},
        {"pad y", {"tap 20 245"}},
        {"pad x", {"tap 220 245"}},
        {"pad back", {"key escape"}},  // the hardware key: home, silently, the board kept
        {"pad a", {"tile"}},
    };
    for (const Case& c : cases) {
        std::string byKey;
        std::string byTap;
        for (const bool keys : {true, false}) {
            writeSaveFile(saveBytes(0, 1, 49));
            play([&] {
                toBoard();
                if (keys) {
                    run("key right");
                    run(c.key);
                } else {
                    // Down and up with no frame between, as a key taps: the boards PREV and
                    // RESET make depend on the clock.
                    for (const std::string& t : c.taps) {
                        if (t == "tile") {
                            down(tileX(1), tileY(0));
                            up(tileX(1), tileY(0));
                        } else if (t.rfind("tap ", 0) == 0) {
                            run("down " + t.substr(4));
                            run("up " + t.substr(4));
                        } else {
                            run(t);
                        }
                    }
                }
                frames(1);
                (keys ? byKey : byTap) = gameOnly();
            });
        }
        EXPECT_EQ(byKey, byTap) << c.key;
    }
}

TEST_F(KeyFocus, TheFrameShowsOnlyAfterKeysAndGoesWithTheStylus) {
    writeSaveFile(saveBytes(1, 1, 10));
    play([&] {
        toBoard();
        const std::vector<uint16_t> before = region(0, 0, 239, 319);
        run("key right");
        run("key left");
        frames(1);
        EXPECT_EQ(dumped("focusShown"), "1");
        const FocusTarget t = currentFocus();
        EXPECT_EQ(pixel(t.rect.x1, t.rect.y1), kFocusColor);
        EXPECT_EQ(pixel(t.rect.x2, t.rect.y2), kFocusColor);
        EXPECT_NE(region(0, 0, 239, 319), before);
        // A press beside the board and a lift there: the selection was none, nothing changes
        // but the frame, which goes.
        tap(5, 5);
        frames(1);
        EXPECT_EQ(dumped("focusShown"), "0");
        EXPECT_EQ(region(0, 0, 239, 319), before);
    });
}

// The runner key that places tile code 1..6 on the focused tile.
std::string placeKey(int code) {
    if (code == kTilePark) return "key p";
    if (code == kTileTower5) return "key 5";
    return "key " + std::to_string(code);
}

// Whether the last presented picture shows the focus frame of `t`: each of its four corners in
// the focus colour (two pixels square), and at least the shortest corners' strokes in all
// (four Ls of 3-pixel arms, two pixels wide) within two pixels of the frame's edge.
bool frameShown(const FocusTarget& t) {
    const TapRect r = focusFrameRect(t);
    const std::vector<uint16_t>& shown = headless::presentedFrame();
    const auto at = [&](int x, int y) {
        return shown[static_cast<std::size_t>(y) * platform::kScreenWidth + x];
    };
    for (const int x : {r.x1, r.x2 - 1}) {
        for (const int y : {r.y1, r.y2 - 1}) {
            if (at(x, y) != kFocusColor || at(x + 1, y) != kFocusColor || at(x, y + 1) != kFocusColor ||
                at(x + 1, y + 1) != kFocusColor)
                return false;
        }
    }
    int n = 0;
    for (int y = std::max(r.y1 - 2, 0); y <= std::min(r.y2 + 2, platform::kScreenHeight - 1); ++y) {
        for (int x = std::max(r.x1 - 2, 0); x <= std::min(r.x2 + 2, platform::kScreenWidth - 1); ++x) {
            const bool inner = x > r.x1 + 2 && x < r.x2 - 2 && y > r.y1 + 2 && y < r.y2 - 2;
            if (!inner && at(x, y) == kFocusColor) ++n;
        }
    }
    return n >= 4 * (4 * 3 - 4);
}

// Runs `ticks` frame ticks one at a time: each presents at most one picture, and each picture
// presented shows the focus frame.
void expectFramedTicks(int ticks) {
    int pictures = 0;
    for (int i = 0; i < ticks; ++i) {
        const int before = headless::presentCount();
        GameSession::frames(1);
        const int presented = headless::presentCount() - before;
        ASSERT_LE(presented, 1) << "tick " << i << " on " << screenName(gameState.screen);
        if (presented == 0) continue;
        ++pictures;
        const FocusTarget t = currentFocus();
        ASSERT_TRUE(frameShown(t)) << "tick " << i << " on " << screenName(gameState.screen)
                                   << ": no focus frame around " << focusName(t);
    }
    EXPECT_GT(pictures, 0) << screenName(gameState.screen);
}

TEST_F(KeyFocus, AfterAKeyEveryTickPresentsOnePictureWithTheFrame) {
    // Level 55 with a record of 1 s that a slower solve does not beat, then level 56, the last.
    std::string bytes = saveBytes(1, 0, 55);
    putRecord(bytes, 55, "BOB", 1);
    writeSaveFile(bytes);
    play([&] {
        const auto visit = [&](const std::vector<std::string>& keys, ScreenState screen, int ticks) {
            for (const std::string& k : keys) run(k);
            ASSERT_EQ(gameState.screen, screen) << "expected " << screenName(screen);
            expectFramedTicks(ticks);
        };
        const auto solveByKeys = [&] {
            run("key s");  // the answer shows; the first tile given its own code again completes
            run(placeKey(gameState.solution[0][0]));
        };
        visit({"key down"}, ScreenState::HomeMenu, 10);
        // Every block of every tutorial page, the demonstration's whole animation among them.
        visit({"key up", "key enter"}, ScreenState::HelpIntroduction, 250);
        visit({"key 1"}, ScreenState::HelpGameControls, 490);
        visit({"key 2"}, ScreenState::HelpPlayingTheGame, 880);
        visit({"key 3"}, ScreenState::HelpBasicStrategy, 250);
        visit({"key enter"}, ScreenState::Board, 70);  // over a second: no record
        solveByKeys();
        visit({}, ScreenState::LevelComplete, 10);
        visit({"key enter"}, ScreenState::Board, 10);
        solveByKeys();
        visit({}, ScreenState::NewRecord, 10);
        visit({"key enter"}, ScreenState::GameComplete, 10);
        visit({"key enter", "key down", "key down", "key enter"}, ScreenState::Credits, 10);
    });
}

TEST_F(KeyFocus, TheScreenReaderHearsWhatChanges) {
    writeSaveFile(saveBytes(1, 1, 1));
    play([&] {
        EXPECT_EQ(dumped("spoken"), "Home menu: Play, Help, Quit");
        run("key down");
        EXPECT_EQ(dumped("spoken"), "Help");
        run("key up");
        run("key enter");
        frames(1);
        EXPECT_EQ(dumped("spoken"),
                  "Level 1, 1 by 2, time 00:00. palette: towers 1 and 2. row 1, column 1: empty");
        const int count = std::stoi(dumped("spokenCount"));
        frames(5);
        EXPECT_EQ(std::stoi(dumped("spokenCount")), count) << "nothing changes, nothing is said";
        const int top = gameState.solution[0][0];
        const int bottom = gameState.solution[0][1];
        run("key down");
        run("key " + std::to_string(bottom));  // the bottom tile right, the top one not yet
        EXPECT_EQ(dumped("spoken"),
                  "row 2, column 1: tower " + std::to_string(bottom) +
                      ". row 2, left clue 1, lit; row 2, right clue 1, lit. selected: tower " +
                      std::to_string(bottom));
        run("key v");
        EXPECT_EQ(dumped("spoken"), "Level 1, 1 by 2. Top: " + std::to_string(gameState.viewpoints[0]) +
                                        ". Row 1: left 1, empty, right 1. Row 2: left 1 lit, tower " +
                                        std::to_string(bottom) +
                                        ", right 1 lit. Bottom: " + std::to_string(gameState.viewpoints[3]));
        run("key up");
        run("key " + std::to_string(top));
        EXPECT_EQ(gameState.screen, ScreenState::NewRecord);
        EXPECT_EQ(
            dumped("spoken"),
            "Level 1 complete in 00:00, a new record. Type your name, then Enter. Name: empty. letter A");
        run("key s");
        EXPECT_EQ(dumped("spoken"), "Name: S");
    });
}

}  // namespace
}  // namespace flow
