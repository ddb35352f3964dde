// What a screen reader hears: one table of actions and every text they hand to the live region,
// in order. Each row plays a fresh game from its own save file: the setup lines bring it to the
// moment (their texts are not checked), then the action lines run and exactly the texts listed
// must have been said, no more. Most rows play level 3 on a fixed 2 x 2 board:
//
//     top      2 1
//     row 1  2 . .  1      its answer:  1 2
//     row 2  1 . .  2                   2 1
//     bottom   1 2
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/flow/gameSession.h"

namespace flow {
namespace {

using Speech = GameSession;

// Level 3's board replaced by the one above while the home menu shows, then PLAY by keys: the
// focus is shown on the board's first tile.
const std::vector<std::string> kFixedBoard = {
    "set solution[0][0] 1",
    "set solution[1][0] 2",
    "set solution[0][1] 2",
    "set solution[1][1] 1",
    "set viewpoints[0] 2",
    "set viewpoints[1] 1",
    "set viewpoints[2] 1",
    "set viewpoints[3] 2",
    "set viewpoints[4] 1",
    "set viewpoints[5] 2",
    "set viewpoints[6] 2",
    "set viewpoints[7] 1",
    "key up",  // shows the focus on PLAY
};
// Built once at start-up by a lambda called on the spot: the 13 lines of kFixedBoard, then Enter
// on PLAY (which the closing "key up" focused) opens level 3 with the replaced board.
const std::vector<std::string> kOnFixedBoard = [] {
    std::vector<std::string> lines = kFixedBoard;
    lines.emplace_back("key enter");
    // Without this frame the board is not drawn yet, so a "tap" in an action would find no tile
    // under it.
    lines.emplace_back("frames 1");  // the board drawn: taps find its tiles
    return lines;
}();

// Setup for rows that need a few moves first: kOnFixedBoard's 15 lines with `more` appended, so
// onFixedBoard({"key 1", "key right"}) gives 17. Speech from those moves is dropped with the rest
// of the setup.
std::vector<std::string> onFixedBoard(const std::vector<std::string>& more) {
    std::vector<std::string> lines = kOnFixedBoard;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The board's opening speech at time 00:00, because no time passes between Enter and the check.
constexpr char kBoardOpens[] = "Level 3, 2 by 2, time 00:00. palette: towers 1 and 2. row 1, column 1: empty";
// Said alone once a page's last block shows; on page 2 it is also appended, after a space, to the
// last caption.
constexpr char kContinue[] = "Tap the screen or press Enter to continue.";
// Said when Enter on PLAY opens the tutorial from the firstPlay save.
constexpr char kIntroduction[] =
    "Tutorial. Introduction. Welcome to Korvel's Skytally! A puzzle game that requires simple math logic "
    "and creative imagination. This tutorial will guide you about the game and give you some tips on "
    "finishing all the levels the shortest time possible.";
// Said both after the introduction's Enter and when page 1 is started again with key 1.
constexpr char kControls[] =
    "Tutorial page 1. Game controls. The game panel is shown below. Home button: go to home menu. Previous "
    "level button: previous level. Solve button: solve level. Reset button: reset level. Sound button: "
    "toggle sound. Next level button: next level.";

// A runner line; "$answer" in it stands for the answer's code on the first tile.
void runLine(std::string line) {
    // Only the first "$answer" is replaced, and 7 is its length. The value is read from the live
    // game when the line runs, so on the fixed board "key $answer" becomes "key 1". On level 56,
    // whose board is not replaced, it becomes that board's own first answer, which exists only
    // after the earlier setup lines have opened the board.
    const std::size_t at = line.find("$answer");
    if (at != std::string::npos) line.replace(at, 7, std::to_string(gameState.solution[0][0]));
    // Called through the class because runLine is a free function outside the fixture.
    GameSession::run(line);
}

// One row of the table. `what` labels a failure, `save` is written before the game starts, `setup`
// brings the game to the moment, `action` is what is checked, and `said` is the exact speech in
// order. An empty `said` means the action must stay silent.
struct Case {
    const char* what;
    std::string save;
    std::vector<std::string> setup;
    std::vector<std::string> action;
    std::vector<std::string> said;
};

TEST_F(Speech, EachActionSaysWhatASightedPlayerSeesChange) {
    // level3 and soundOff differ only in the first argument. The "sound on" row shows that
    // soundOff starts with the sound off, because its "key m" says "sound on". With firstPlay,
    // Enter on PLAY opens the tutorial instead of a board.
    const std::string level3 = saveBytes(1, 1, 3);
    const std::string soundOff = saveBytes(0, 1, 3);
    const std::string firstPlay = saveBytes(1, 0, 1);
    // Level 3's record is held by JAJA with 1, so the "level complete without a record" row, which
    // waits 2000 ms and finishes in 00:02, gets no new record. Every other level-3 row finishes in
    // 00:00 and gets one.
    std::string recordHeld = level3;
    putRecord(recordHeld, 3, "JAJA", 1);

    // The rows run in this order but do not depend on one another, since each one writes its save
    // and starts a new game.
    const std::vector<Case> cases = {
        // ---- menus
        {"the home menu as the game opens", level3, {}, {}, {"Home menu: Play, Help, Quit"}},
        {"a focus move on the menu", level3, {"frames 1"}, {"key down"}, {"Help"}},
        {"the credits end in a sentence",
         level3,
         {"key up", "key down", "key down"},
         {"key enter"},
         {"Credits. Programming and design: the Skytally team; code, art and levels. Sound engine: built "
          "in-house. Original music: the Skytally team. Thanks to every player and every tester. Tap or "
          "press Enter to end the game."}},

        // ---- the board
        {"a board opens with its palette", level3, kFixedBoard, {"key enter"}, {kBoardOpens}},
        {"a palette with the park",
         saveBytes(1, 1, 44),
         {"key up"},
         {"key enter"},
         {"Level 44, 5 by 5, time 00:00. palette: towers 1 to 4 and the park. row 1, column 1: empty"}},
        {"a palette with the park and the fifth tower",
         saveBytes(1, 1, 49),
         {"key up"},
         {"key enter"},
         {"Level 49, 5 by 6, time 00:00. palette: towers 1 to 5 and the park. row 1, column 1: empty"}},
        {"nothing changes, nothing is said", level3, kOnFixedBoard, {"frames 5"}, {}},
        {"a placement: the tile, then a new selection",
         level3,
         kOnFixedBoard,
         {"key 1"},
         {"row 1, column 1: tower 1. selected: tower 1"}},
        {"a placement that lights its row",
         level3,
         onFixedBoard({"key 1", "key right"}),
         {"key 2"},
         {"row 1, column 2: tower 2. row 1, left clue 2, lit; row 1, right clue 1, lit. selected: tower 2"}},
        {"a placement by taps says the tile too",
         level3,
         kOnFixedBoard,
         {"tap 20 245", "tap 133 104"},  // palette: tower 1; row 1, column 2
         {"selected: tower 1", "row 1, column 2: tower 1"}},
        {"the same selection again is not said; a column's clue lights",
         level3,
         onFixedBoard({"key 1", "key down"}),
         {"key 1"},
         {"row 2, column 1: tower 1. column 1, bottom clue 1, lit"}},
        {"a viewpoint going dark",
         level3,
         onFixedBoard({"key 1", "key down", "key 2"}),
         {"key 1"},
         {"row 2, column 1: tower 1. column 1, top clue 2, dark. selected: tower 1"}},
        {"many viewpoints at once: a summary",
         level3,
         kOnFixedBoard,
         {"key s"},
         {"row 1, column 1: tower 1. every viewpoint lit"}},
        {"many viewpoints going dark: a count",
         level3,
         onFixedBoard({"key s"}),
         {"set viewpointLit[0] 0", "set viewpointLit[2] 0", "set viewpointLit[4] 0", "set viewpointLit[6] 0",
          "set viewpointLit[7] 0", "frames 1"},
         {"5 viewpoints dark"}},
        {"sound off", level3, kOnFixedBoard, {"key m"}, {"sound off"}},
        {"sound on", soundOff, kOnFixedBoard, {"key m"}, {"sound on"}},
        {"nothing selected", level3, onFixedBoard({"key 1"}), {"tap 5 5"}, {"nothing selected"}},
        {"the palette and the panel under the focus",
         level3,
         onFixedBoard({"key 2"}),
         {"key down", "key down", "key left", "key down", "key right", "key right", "key right", "key right"},
         {"row 2, column 1: empty", "palette: tower 2, selected", "palette: tower 1", "Home button",
          "Previous level button", "Solve button", "Reset button", "Sound button, on"}},
        {"C reads the clues of the focused tile's row and column",
         level3,
         onFixedBoard({"key right"}),
         {"key c"},
         {"row 1: left clue 2, right clue 1. column 2: top clue 1, bottom clue 2"}},
        {"C says which clues are lit",
         level3,
         onFixedBoard({"key 1", "key down", "key 2"}),
         {"key c"},
         {"row 2: left clue 1, right clue 2. column 1: top clue 2 lit, bottom clue 1 lit"}},
        {"C off the board's tiles",
         level3,
         onFixedBoard({"key down", "key down"}),
         {"key c"},
         {"no tile focused"}},
        {"V reads the whole board",
         level3,
         onFixedBoard({"key 1"}),
         {"key v"},
         {"Level 3, 2 by 2. Top: 2, 1. Row 1: left 2, tower 1, empty, right 1. Row 2: left 1, empty, empty, "
          "right 2. Bottom: 1, 2"}},

        // ---- completion and the name entry
        {"level complete without a record",
         recordHeld,
         onFixedBoard({"wait 2000", "key s"}),
         {"key 1"},
         {"Level 3 complete in 00:02, no new record. Press Enter to go on"}},
        {"a new record with the last name in the field",
         level3,
         onFixedBoard({"set typedName JAJA", "key s"}),
         {"key 1"},
         {"Level 3 complete in 00:00, a new record. Type your name, then Enter. Name: JAJA. Backspace "
          "deletes "
          "a letter. letter A"}},
        {"a new record with an empty field",
         level3,
         onFixedBoard({"key s"}),
         {"key 1"},
         {"Level 3 complete in 00:00, a new record. Type your name, then Enter. Name: empty. letter A"}},
        {"the name as it is typed and deleted",
         level3,
         onFixedBoard({"set typedName JAJA", "key s", "key 1"}),
         {"key s", "key backspace", "key backspace"},
         {"Name: JAJAS", "Name: JAJA", "Name: JAJ"}},
        {"game complete",
         saveBytes(1, 1, 56),
         {"key up", "key enter", "frames 1", "key s", "key $answer"},
         {"key enter"},
         {"Congratulations! You have completed the entire game. You can repeat from level 1 and beat the "
          "time "
          "record for each level. Press Enter for the home menu."}},

        // ---- the tutorial
        {"the introduction is read as it opens", firstPlay, {"key up"}, {"key enter"}, {kIntroduction}},
        {"a tap on a page already read says nothing",
         firstPlay,
         {"key up", "key enter"},
         {"key enter", "frames 1", "key enter", "frames 1"},
         {}},
        {"how to go on, once the last block shows",
         firstPlay,
         {"key up", "key enter"},
         {"frames 240"},
         {kContinue}},
        {"page 1 after the introduction",
         firstPlay,
         {"key up", "key enter", "frames 240"},
         {"key enter"},
         {kControls}},
        {"a page started again by its link is read again",
         firstPlay,
         {"key up", "key enter", "key 1", "frames 20"},
         {"key 1"},
         {kControls}},
        {"page 2: its title, then each caption as it appears",
         firstPlay,
         {"key up", "key enter"},
         {"key 2", "frames 870"},
         {"Tutorial page 2. Playing the game.",
          "The goal of the game is to place the towers on the board and match all the viewpoints.",
          "To do this, tap on a tower... then tap on a tile where you want it placed.",
          "The viewpoints indicate the number of towers which should be visible on that side.",
          "Imagine the towers in 3D...",
          "The viewpoints light up when a column or row is filled with the correct towers.",
          std::string("When all the viewpoints are correct, the level is automatically completed. ") +
              kContinue}},
        {"page 3",
         firstPlay,
         {"key up", "key enter"},
         {"key 3", "frames 240"},
         {"Tutorial page 3. Basic strategy. Your goal is to finish the level with the shortest time "
          "possible. "
          "To save time, fill the entire board with the tallest building available. Then you can focus on "
          "the "
          "viewpoints which are not yet lit and start filling them with smaller buildings.",
          kContinue}},
    };
    // The save is rewritten before every row, so a record or setting left by one row never reaches
    // the next.
    for (const Case& c : cases) {
        writeSaveFile(c.save);
        play([&] {
            for (const std::string& line : c.setup) runLine(line);
            // Speech is dropped only when there was setup. With no setup, what the game says as it
            // opens counts, and the first row relies on that for "Home menu: Play, Help, Quit".
            if (!c.setup.empty()) (void)headless::takeSpoken();
            for (const std::string& line : c.action) runLine(line);
            // The whole list is compared, so an extra text, a missing one or a different order
            // fails the row.
            EXPECT_EQ(headless::takeSpoken(), c.said) << c.what;
        });
    }
}

// The same level in German: what a screen reader hears comes from the German catalogue, its
// phrases filled and counted in German.
TEST_F(Speech, TheLevelInGerman) {
    // "lang de" runs before the board lines and PLAY, so even the board's opening is said in
    // German. Everything said before Enter is then dropped.
    std::vector<std::string> setup = {"lang de"};
    setup.insert(setup.end(), kFixedBoard.begin(), kFixedBoard.end());
    writeSaveFile(saveBytes(1, 1, 3));
    play([&] {
        for (const std::string& line : setup) runLine(line);
        (void)headless::takeSpoken();
        // Traced on the answer 1 2 / 2 1. Key 1 puts tower 1 at row 1, column 1, and key right
        // moves on. Key 2 fills row 1 and lights both of its clues. C reads row 1 and column 2,
        // and M turns the sound off. V reads the board. Key down goes to row 2, column 2, where
        // key 1 lights column 2. Key left then moves to row 2, column 1, and key 2 there completes
        // the board with a new record.
        for (const char* line : {"key enter", "frames 1", "key 1", "key right", "key 2", "key c", "key m",
                                 "key v", "key down", "key 1", "key left", "key 2"}) {
            runLine(line);
        }
        // Eleven texts for twelve lines, because "frames 1" says nothing. The last key 2 says no
        // selection, only the completion with the name field empty.
        const std::vector<std::string> said = {
            "Level 3, 2 mal 2, Zeit 00:00. Palette: Türme 1 und 2. Reihe 1, Spalte 1: leer",
            "Reihe 1, Spalte 1: Turm 1. ausgewählt: Turm 1",
            "Reihe 1, Spalte 2: leer",
            "Reihe 1, Spalte 2: Turm 2. Reihe 1, Aussichtspunkt links: 2, leuchtet; Reihe 1, Aussichtspunkt "
            "rechts: 1, leuchtet. ausgewählt: Turm 2",
            "Reihe 1: links 2 leuchtet, rechts 1 leuchtet. Spalte 2: oben 1, unten 2",
            "Ton aus",
            "Level 3, 2 mal 2. Oben: 2, 1. Reihe 1: links 2 leuchtet, Turm 1, Turm 2, rechts 1 leuchtet. "
            "Reihe 2: "
            "links 1, leer, leer, rechts 2. Unten: 1, 2",
            "Reihe 2, Spalte 2: leer",
            "Reihe 2, Spalte 2: Turm 1. Spalte 2, Aussichtspunkt oben: 1, leuchtet; Spalte 2, Aussichtspunkt "
            "unten: 2, leuchtet. ausgewählt: Turm 1",
            "Reihe 2, Spalte 1: leer",
            "Level 3 in 00:00 geschafft, ein neuer Rekord! Gib deinen Namen ein, dann Enter. Name: leer. "
            "Buchstabe A",
        };
        // Like the table rows, this is the exact sequence with nothing extra, so a phrase still in
        // English would fail here.
        EXPECT_EQ(headless::takeSpoken(), said);
    });
}

}  // namespace
}  // namespace flow
