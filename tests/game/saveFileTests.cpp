// game.dat: the exact bytes, reading short and damaged files, and a write that never tears.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/gameState.h"
#include "game/saveFile.h"
#include "platform/headless/headless.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string noRecords(int levels) {
    std::string out;
    for (int i = 0; i < levels; ++i) out += "--------       0";
    return out;
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        resetGameState();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               (std::string("skytally-save-") + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        headless::setDataFolder(dir_.string());
        file_ = dir_ / "game.dat";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void writeFile(const std::string& bytes) const {
        std::ofstream(file_, std::ios::binary) << bytes;
    }
    std::string readFile() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(SaveFileTest, PathIsTheDataFolderAndTheProgramDiskRewrite) {
    EXPECT_EQ(savePath(), (dir_ / "game.dat").string());
    struct Case {
        const char* path;
        const char* rewritten;
    };
    const Case cases[] = {
        {"\\Program Disk\\game.dat", "\\Nand Disk\\Program Files\\game.dat"},
        {"\\Program Disk\\Games\\Sky\\game.dat", "\\Nand Disk\\Program Files\\Games\\Sky\\game.dat"},
        {"\\Storage Card\\Program Disk\\game.dat", "\\Storage Card\\Program Disk\\game.dat"},
        {"\\Program Diskette\\game.dat", "\\Program Diskette\\game.dat"},
        {"\\Program Disk", "\\Program Disk"},
        {"/home/player/.local/share/skytally/game.dat", "/home/player/.local/share/skytally/game.dat"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(rewriteProgramDiskPath(c.path), c.rewritten) << c.path;
}

TEST_F(SaveFileTest, FirstStartWritesTheDefaultFileAndReadsItBack) {
    const std::string expected = "10 1" + noRecords(56);
    ASSERT_EQ(expected.size(), 900u);
    EXPECT_EQ(defaultSaveFileBytes(), expected);

    createDefaultSave();
    EXPECT_EQ(readFile(), expected);
    readSave();
    EXPECT_EQ(gameState.soundOn, 1);
    EXPECT_EQ(gameState.tutorialSeen, 0);
    EXPECT_EQ(gameState.reachedLevel, 1);
    for (int i = 0; i < kLevelCount; ++i) {
        EXPECT_STREQ(gameState.recordNames[i], "--------");
        EXPECT_STREQ(gameState.recordTimes[i], "       0");
    }
    // The state just read writes the same bytes back.
    EXPECT_EQ(saveFileBytes(), expected);
}

TEST_F(SaveFileTest, DefaultFileNeverReplacesAnExistingOne) {
    writeFile("01 9");
    createDefaultSave();
    EXPECT_EQ(readFile(), "01 9");
}

TEST_F(SaveFileTest, RoundTripKeepsEveryFieldAtItsOffset) {
    createDefaultSave();
    gameState.soundOn = 0;
    gameState.tutorialSeen = 1;
    gameState.reachedLevel = 7;
    std::strcpy(gameState.recordNames[0], "--------");
    std::strcpy(gameState.recordTimes[0], "       0");
    for (int i = 1; i < kLevelCount; ++i) {
        std::snprintf(gameState.recordNames[i], 9, "%8s", "ABC");
        std::snprintf(gameState.recordTimes[i], 9, "%8i", 10 * i);
    }
    ASSERT_EQ(writeSave(), 1);

    const std::string bytes = readFile();
    ASSERT_EQ(bytes.size(), 900u);
    EXPECT_EQ(bytes.substr(0, 4), "01 7");
    EXPECT_EQ(bytes.substr(4, 16), "--------       0");
    EXPECT_EQ(bytes.substr(4 + 16 * 2, 16), "     ABC      20");
    EXPECT_EQ(bytes.substr(4 + 16 * 55, 16), "     ABC     550");

    const GameState written = gameState;
    resetGameState();
    readSave();
    EXPECT_EQ(gameState.soundOn, 0);
    EXPECT_EQ(gameState.tutorialSeen, 1);
    EXPECT_EQ(gameState.reachedLevel, 7);
    EXPECT_EQ(0, std::memcmp(gameState.recordNames, written.recordNames, sizeof written.recordNames));
    EXPECT_EQ(0, std::memcmp(gameState.recordTimes, written.recordTimes, sizeof written.recordTimes));
}

TEST_F(SaveFileTest, SoundByteCanOnlySwitchTheSoundOff) {
    struct Case {
        char byte;
        int before;
        int after;
    };
    const Case cases[] = {{'0', 1, 0}, {'1', 1, 1}, {'1', 0, 0}, {'7', 1, 1}, {'x', 1, 1}, {' ', 1, 1}};
    for (const Case& c : cases) {
        resetGameState();
        gameState.soundOn = c.before;
        readSaveBytes(std::string(1, c.byte) + "0 1" + noRecords(56));
        EXPECT_EQ(gameState.soundOn, c.after) << "byte '" << c.byte << "'";
    }
}

// Fields the file cannot supply keep their start-up values; the level reached always ends up
// playable.
TEST_F(SaveFileTest, ShortAndDamagedFilesKeepWhatTheyCannotSupply) {
    struct Case {
        const char* label;
        std::string bytes;
        int soundOn, tutorialSeen, reachedLevel;
        const char* name1;  // level 1's holder afterwards
        const char* time1;
        const char* name2;  // level 2's holder afterwards
    };
    const Case cases[] = {
        {"empty", "", 1, 0, 1, "", "", ""},
        {"sound only", "0", 0, 0, 1, "", "", ""},
        {"header only", "11 9", 1, 1, 9, "", "", ""},
        {"half a level", "11 9--------", 1, 1, 9, "--------", "", ""},
        {"one level", "11 9" "     ZED" "      42", 1, 1, 9, "     ZED", "      42", ""},
        {"garbled header", "x?ab" + noRecords(56), 1, 0, 1, "--------", "       0", "--------"},
        {"level 99", "10" "99" + noRecords(56), 1, 0, 1, "--------", "       0", "--------"},
        {"level 0", "10 0" + noRecords(56), 1, 0, 1, "--------", "       0", "--------"},
        {"level 56", "1156" + noRecords(56), 1, 1, 56, "--------", "       0", "--------"},
        {"left-aligned level", "107 " + noRecords(56), 1, 0, 7, "--------", "       0", "--------"},
        {"zero bytes in a name", "10 1" + std::string("AB\0\0\0\0\0\0", 8) + "       0" + noRecords(55), 1, 0,
         1, "      AB", "       0", "--------"},
        {"longer than 900", "0012" + noRecords(56) + "garbage", 0, 0, 12, "--------", "       0", "--------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        resetGameState();
        writeFile(c.bytes);
        readSave();
        EXPECT_EQ(gameState.soundOn, c.soundOn);
        EXPECT_EQ(gameState.tutorialSeen, c.tutorialSeen);
        EXPECT_EQ(gameState.reachedLevel, c.reachedLevel);
        EXPECT_STREQ(gameState.recordNames[0], c.name1);
        EXPECT_STREQ(gameState.recordTimes[0], c.time1);
        EXPECT_STREQ(gameState.recordNames[1], c.name2);
    }
}

TEST_F(SaveFileTest, RecordBytesAreKeptAsRead) {
    std::string bytes = "10 1" + noRecords(56);
    const std::string odd = "\x01\xff{|}~\x7f?";
    bytes.replace(4 + 16 * 3, 8, odd);
    writeFile(bytes);
    readSave();
    EXPECT_EQ(std::string(gameState.recordNames[3]), odd);
    gameState.soundOn = 1;
    EXPECT_EQ(saveFileBytes(), bytes);
}

TEST_F(SaveFileTest, WithoutAFileNothingIsReadOrCreated) {
    gameState.reachedLevel = 0;
    readSave();
    EXPECT_EQ(gameState.reachedLevel, 1);  // there is always a board to play
    EXPECT_EQ(gameState.soundOn, 1);
    EXPECT_EQ(writeSave(), 0);
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_TRUE(fs::is_empty(dir_));
}

// The write goes through a temporary file renamed over game.dat: when any step fails the old
// file stays whole, and a finished write leaves only the new file.
TEST_F(SaveFileTest, WriteLeavesTheOldOrTheNewFileNeverAMix) {
    const std::string old = "00 3" + noRecords(56);
    writeFile(old);
    gameState.reachedLevel = 12;
    gameState.soundOn = 1;

    fs::create_directory(dir_ / "game.dat.tmp");  // the temporary file cannot be made
    EXPECT_EQ(writeSave(), 0);
    EXPECT_EQ(readFile(), old);
    fs::remove(dir_ / "game.dat.tmp");

    EXPECT_EQ(writeSave(), 1);
    const std::string now = readFile();
    EXPECT_EQ(now, saveFileBytes());
    EXPECT_EQ(now.substr(0, 4), "1012");
    EXPECT_FALSE(fs::exists(dir_ / "game.dat.tmp"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(SaveFileTest, OversizedValuesNeverShiftTheFields) {
    gameState.tutorialSeen = 10;
    gameState.reachedLevel = 123;
    const std::string bytes = saveFileBytes();
    EXPECT_EQ(bytes.size(), 900u);
    EXPECT_EQ(bytes.substr(4, 8), "        ");  // empty tables write blanks
}

}  // namespace
