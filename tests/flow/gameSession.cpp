// gameSession.cpp — the step-by-step game driver of the flow tests.
#include "tests/flow/gameSession.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "app/runner/dump.h"
#include "app/runner/runner.h"
#include "app/shell.h"
#include "game/boardPlay.h"
#include "game/saveFile.h"
#include "game/screens.h"
#include "platform/headless/headless.h"

namespace flow {

namespace fs = std::filesystem;

// Each session gets its own folder, named from the process id and a counter shared by all sessions
// in the process, so tests in parallel processes never share a game.dat; any leftover folder of
// that name is wiped first, so the game starts with no save file unless one is written.
void GameSession::SetUp() {
    static std::atomic<int> serial{0};
    dir_ = fs::temp_directory_path() /
           ("skytally-flow-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

void GameSession::TearDown() {
    fs::remove_all(dir_);
}

void GameSession::writeSaveFile(const std::string& bytes) const {
    std::ofstream out(dir_ / "game.dat", std::ios::binary);
    out << bytes;
}

std::string GameSession::saveFile() const {
    std::ifstream in(dir_ / "game.dat", std::ios::binary);
    if (!in) return {};
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Header fields are right-aligned: (1,1,1) gives "11 1" and (1,1,20) gives "1120". Only the first
// 4 formatted characters replace the default header.
std::string GameSession::saveBytes(int soundOn, int tutorialSeen, int reachedLevel) {
    std::string bytes = defaultSaveFileBytes();
    char header[8];
    std::snprintf(header, sizeof header, "%1i%1i%2i", soundOn, tutorialSeen, reachedLevel);
    bytes.replace(0, 4, header, 4);
    return bytes;
}

// The name is right-aligned and cut to 8 characters, then the seconds are right-aligned in 8:
// ("BOB", 2) gives "     BOB       2". Level n starts at byte 4 + 16(n-1), so level 56 fills bytes
// 884 to 899.
void GameSession::putRecord(std::string& bytes, int level, const std::string& name, int seconds) {
    char field[24];
    std::snprintf(field, sizeof field, "%8.8s%8i", name.c_str(), seconds);
    bytes.replace(static_cast<std::size_t>(4 + 16 * (level - 1)), 16, field, 16);
}

// The runner's state is reset because one test may call play several times. The game calls the
// driver repeatedly; `ran` makes the body run once, after a start-up frame. The driver is cleared
// after appMain returns, because it refers to this call's locals.
void GameSession::play(const std::function<void()>& body) {
    runner::resetAll();
    headless::setDataFolder(dir_.string());
    bool ran = false;
    headless::setDriver([&]() {
        if (!ran) {
            ran = true;
            frames(1);
            body();
        }
        return false;
    });
    (void)appMain();
    headless::setDriver(nullptr);
}

// The first word picks the runner command and the rest become its arguments; a non-empty returned
// string is the failure text. An ASSERT here fails the test but returns only from run, so the
// caller's body continues.
void GameSession::run(const std::string& line) {
    const std::vector<runner::ScriptLine> parsed = runner::parseScript(line);
    ASSERT_EQ(parsed.size(), 1u) << line;
    const std::vector<std::string>& words = parsed[0].words;
    auto& commands = runner::extensions().commands;
    auto it = commands.find(words[0]);
    ASSERT_NE(it, commands.end()) << line;
    const std::string failure = it->second(std::vector<std::string>(words.begin() + 1, words.end()));
    ASSERT_EQ(failure, "") << line;
}

void GameSession::tap(int x, int y) {
    run("tap " + std::to_string(x) + " " + std::to_string(y));
}
void GameSession::down(int x, int y) {
    run("down " + std::to_string(x) + " " + std::to_string(y));
}
void GameSession::up(int x, int y) {
    run("up " + std::to_string(x) + " " + std::to_string(y));
}
void GameSession::frames(int n) {
    run("frames " + std::to_string(n));
}
void GameSession::waitMs(int ms) {
    run("wait " + std::to_string(ms));
}
void GameSession::key() {
    run("key");
}

// The frame is row-major with 240 pixels per row.
uint16_t GameSession::pixel(int x, int y) {
    return headless::presentedFrame()[static_cast<std::size_t>(y * 240 + x)];
}

std::vector<uint16_t> GameSession::region(int x1, int y1, int x2, int y2) {
    std::vector<uint16_t> out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) out.push_back(pixel(x, y));
    return out;
}

// An unseen tutorial is passed through HELP and HOME first, because HELP marks it seen.
void GameSession::toBoard() {
    if (gameState.tutorialSeen != 1) {
        tap(200, 170);  // HELP marks the tutorial seen
        tap(30, 310);   // HOME on the bar
    }
    tap(180, 140);  // PLAY
    frames(1);
}

// Tiles sit on a 29-pixel pitch, and +14 reaches the centre. With originCol 1 and col 0: 29 - 26 +
// 0 + 14 = 17.
int GameSession::tileX(int col) {
    return 29 * gameState.originCol - 26 + 29 * col + 14;
}
int GameSession::tileY(int row) {
    return 29 * gameState.originRow - 26 + 29 * row + 14;
}

// Palette rectangles are indexed from code 1, so code 1 is entry 0.
void GameSession::selectCode(int code) {
    const TapRect& r = kPaletteRects[code - 1];
    tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
}

void GameSession::place(int col, int row, int code) {
    if (code == 0) {
        tap(10, 10);  // off the board: clears the selection
    } else {
        selectCode(code);
    }
    tap(tileX(col), tileY(row));
}

// This relies on SOLVE filling the board with the answer, so re-placing one tile completes it.
void GameSession::completeLevel() {
    panel(kPanelSolve);
    place(0, 0, gameState.solution[0][0]);
}

void GameSession::panel(int button) {
    const TapRect& r = kPanelRects[button];
    tap((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
}

int GameSession::keyX(int key) {
    const TapRect r = keyRect(key);
    return (r.x1 + r.x2) / 2;
}
int GameSession::keyY(int key) {
    const TapRect r = keyRect(key);
    return (r.y1 + r.y2) / 2;
}
void GameSession::tapKey(int key) {
    tap(keyX(key), keyY(key));
}
// 'A' maps to key 1 and 'Z' to key 26.
void GameSession::tapLetters(const std::string& text) {
    for (char c : text) tapKey(c - 'A' + 1);
}

}  // namespace flow
