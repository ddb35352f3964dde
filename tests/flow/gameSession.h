// gameSession.h — the whole game on the headless platform, driven step by step from a test, so
// the next tap can depend on what the game shows (the random board, the screen).
//
// A session plays in a fresh folder of its own, which holds game.dat. `play` starts the game
// and runs the test's body inside the game's message loop, where every tap, key and frame is
// delivered at once through the runner's own commands; the body reads gameState between steps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/gameState.h"
#include "platform/headless/headless.h"

namespace flow {

class GameSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Writes game.dat before the game starts (900 bytes of the save format).
    void writeSaveFile(const std::string& bytes) const;
    // The save file's bytes now; empty when there is none.
    [[nodiscard]] std::string saveFile() const;
    // A save file: sound, tutorial seen and level reached over the default records.
    [[nodiscard]] static std::string saveBytes(int soundOn, int tutorialSeen, int reachedLevel);
    // Puts a record (name and time, each right-aligned in 8) for level 1..56 into save bytes.
    static void putRecord(std::string& bytes, int level, const std::string& name, int seconds);

    // Starts the game and runs `body` in its message loop; the first frame (start-up) has run
    // when `body` begins. Returns when `body` returns or the game has ended.
    void play(const std::function<void()>& body);

    // Runner commands: "tap 10 20", "frames 3", "key", "focus lost", ... A failing command fails
    // the test.
    static void run(const std::string& line);
    static void tap(int x, int y);
    static void down(int x, int y);
    static void up(int x, int y);
    static void frames(int n);
    static void waitMs(int ms);
    static void key();

    // The last presented frame's pixel.
    [[nodiscard]] static uint16_t pixel(int x, int y);
    // A rectangle of the last presented frame, row by row.
    [[nodiscard]] static std::vector<uint16_t> region(int x1, int y1, int x2, int y2);

    // ---- board helpers (current level's geometry)
    // From the home menu to the board of the current level, passing the tutorial when it has
    // not been seen; one board frame is drawn so taps find the tiles.
    static void toBoard();
    // The centre of board tile (col, row).
    static int tileX(int col);
    static int tileY(int row);
    // Selects the palette item of tile code 1..6.
    static void selectCode(int code);
    // Places `code` on tile (col, row) through the palette and the board (clears for code 0).
    static void place(int col, int row, int code);
    // SOLVE, then the tile (0, 0) given its own code again: the level completes at once.
    static void completeLevel();
    // Presses a panel button (PanelButton).
    static void panel(int button);
    // The centre of a new-record key (1..26 letters A..Z, 27 delete, 28 OK).
    static int keyX(int key);
    static int keyY(int key);
    // Taps a new-record key; tapLetters taps the keys of an upper-case text.
    static void tapKey(int key);
    static void tapLetters(const std::string& text);

    std::filesystem::path dir_;
};

}  // namespace flow
