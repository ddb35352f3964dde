// game.dat: the exact bytes, reading short and damaged files, a write that never tears (not
// with two programs writing and a third reading, nor when a step fails), symlinks, and things
// at game.dat that are not files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/gameState.h"
#include "game/saveFile.h"
#include "platform/files/fileIo.h"
#include "platform/headless/headless.h"

#include <unistd.h>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif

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
        resetSaveFile();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               (std::string("skytally-save-") + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        headless::setDataFolder(dir_.string());
        file_ = dir_ / "game.dat";
    }
    void TearDown() override {
#ifndef _WIN32
        alarm(0);
#endif
        fs::remove_all(dir_);
    }

    void writeFile(const std::string& bytes) const {
        std::ofstream(file_, std::ios::binary) << bytes;
    }
    std::string readFile() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Every name in the save folder, sorted.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir_))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

#ifndef _WIN32
    // Runs `body` in a child process and returns its exit status (-1 when it did not exit).
    template <typename Body>
    static int inChild(Body body) {
        const pid_t child = fork();
        if (child == 0) _exit(body());
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
#endif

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
        {"one level",
         "11 9"
         "     ZED"
         "      42",
         1, 1, 9, "     ZED", "      42", ""},
        {"garbled header", "x?ab" + noRecords(56), 1, 0, 1, "--------", "       0", "--------"},
        {"level 99",
         "10"
         "99" +
             noRecords(56),
         1, 0, 1, "--------", "       0", "--------"},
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

// A save folder that is not there (a drive unplugged): said once, with the path and the reason,
// and when the folder and a game.dat come back during the run (the drive plugged in again), that
// file was never read by this run and is never written over, however often the game saves.
TEST_F(SaveFileTest, AMissingSaveFolderIsSaidOnceAndItsLaterFileNeverWrittenOver) {
    const fs::path gone = dir_ / "unplugged";
    headless::setDataFolder(gone.string());
    testing::internal::CaptureStderr();
    createDefaultSave();
    readSave();
    EXPECT_EQ(gameState.reachedLevel, 1);
    fs::create_directories(gone);
    const std::string progress = "1120" + noRecords(56);
    std::ofstream(gone / "game.dat", std::ios::binary) << progress;
    gameState.soundOn = 0;
    EXPECT_EQ(writeSave(), 0);
    EXPECT_EQ(writeSave(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find((gone / "game.dat").string() + " cannot be created ("), std::string::npos) << said;
    std::ifstream in(gone / "game.dat", std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), progress);
}

// A game.dat the run read at start-up that goes away during play: deleted (the player starting
// afresh, a sync tool), the next save makes it again, without a word. Its whole folder gone (a
// pulled stick): said once, nothing is made in its place, and the next save once the folder is
// back (with the old file in it, or empty) writes it. A second outage is not said again.
TEST_F(SaveFileTest, ASaveThatGoesAwayDuringPlayIsWrittenAgain) {
    const fs::path stick = dir_ / "stick";
    const fs::path file = stick / "game.dat";
    fs::create_directories(stick);
    headless::setDataFolder(stick.string());
    const auto held = [&file] {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    testing::internal::CaptureStderr();
    createDefaultSave();
    readSave();
    const std::string atStart = held();

    fs::remove(file);
    gameState.reachedLevel = 7;
    EXPECT_EQ(writeSave(), 1) << "a deleted game.dat is made again";
    EXPECT_EQ(held(), saveFileBytes());

    fs::remove_all(stick);
    gameState.reachedLevel = 8;
    EXPECT_EQ(writeSave(), 0);
    EXPECT_EQ(writeSave(), 0);
    EXPECT_FALSE(fs::exists(stick)) << "nothing is made where the folder was";

    struct Return {
        const char* what;
        bool withOldFile;
    };
    for (const Return r : {Return{"back with the old file", true}, Return{"back empty", false}}) {
        SCOPED_TRACE(r.what);
        fs::create_directories(stick);
        if (r.withOldFile) std::ofstream(file, std::ios::binary) << atStart;
        gameState.reachedLevel += 1;
        EXPECT_EQ(writeSave(), 1);
        EXPECT_EQ(held(), saveFileBytes());
        fs::remove_all(stick);
        EXPECT_EQ(writeSave(), 0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("the folder of " + file.string() + " is not there any more"), std::string::npos)
        << said;
}

// A run that never had a game.dat to read (a folder stood at its name at start-up, or start-up
// never ran) makes none later, when that name comes free.
TEST_F(SaveFileTest, ARunThatNeverReadTheSaveNeverMakesOne) {
    fs::create_directory(file_);
    createDefaultSave();
    readSave();
    fs::remove(file_);
    gameState.reachedLevel = 9;
    EXPECT_EQ(writeSave(), 0);
    EXPECT_TRUE(fs::is_empty(dir_));
}

// The cases up to OversizedValuesNeverShiftTheFields need POSIX (fork, resource limits, symlinks,
// FIFOs); on Windows tests/files/windows/ checks the same write discipline on the system's own
// means (sharing modes, devices).
#ifndef _WIN32

// The write goes through a temp file of its own renamed over game.dat: when any step fails (here
// the file size limit, as on a full disk) the old file stays whole, and a finished write leaves
// only the new file. The fixed temp name of older builds, even taken by a folder or by a
// symlink to someone else's file, is neither needed nor touched.
TEST_F(SaveFileTest, WriteLeavesTheOldOrTheNewFileNeverAMix) {
    const std::string old = "00 3" + noRecords(56);
    writeFile(old);
    gameState.reachedLevel = 12;
    gameState.soundOn = 1;

    const int failed = inChild([] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        return writeSave();
    });
    EXPECT_EQ(failed, 0) << "a write cut short reported success";
    EXPECT_EQ(readFile(), old);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"game.dat"}) << "the temp file was removed";

    const fs::path victim = dir_.parent_path() / (dir_.filename().string() + "-victim");
    std::ofstream(victim, std::ios::binary) << "someone else's";
    fs::create_symlink(victim, dir_ / "game.dat.tmp");
    EXPECT_EQ(writeSave(), 1);
    const std::string now = readFile();
    EXPECT_EQ(now, saveFileBytes());
    EXPECT_EQ(now.substr(0, 4), "1012");
    EXPECT_EQ(fs::file_size(victim), 14u) << "the planted link was followed";
    fs::remove(victim);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"game.dat", "game.dat.tmp"}));
}

// Two programs on one save folder switch the sound again and again and are killed at random
// moments, while a third reads the file: every read sees a whole file, old or new, never an
// empty or part-written one, and the next start clears the temp files the killed ones left.
TEST_F(SaveFileTest, TwoWritersKilledAtRandomNeverTearTheFileForAReader) {
    createDefaultSave();
    readSave();
    const std::string soundOn = defaultSaveFileBytes();
    std::string soundOff = soundOn;
    soundOff[0] = '0';
    gameState.soundOn = 0;
    ASSERT_EQ(saveFileBytes(), soundOff);
    auto writer = [](int firstSound) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        for (int sound = firstSound;; sound ^= 1) {
            gameState.soundOn = sound;
            (void)writeSave();
        }
    };
    // Opened before the writers start, so the file it holds is the one written above.
    const int reader = open(file_.c_str(), O_RDONLY);  // a reader that keeps the old file open
    std::mt19937 random(12345);
    pid_t writers[2] = {writer(0), writer(1)};
    int reads = 0;
    int kills = 0;
    int changes = 0;
    std::string previous = soundOn;
    std::set<std::string> bad;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    auto nextKill = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    char buffer[2 * kSaveFileSize];
    while (std::chrono::steady_clock::now() < end) {
        // Plain system calls: the more reads, the finer the look at each moment of a write.
        const int fd = open(file_.c_str(), O_RDONLY);
        const ssize_t got = fd < 0 ? -1 : read(fd, buffer, sizeof buffer);
        if (fd >= 0) close(fd);
        const std::string bytes(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
        ++reads;
        if (bytes != soundOn && bytes != soundOff) bad.insert(std::to_string(bytes.size()) + " bytes");
        if (bytes != previous) ++changes;
        previous = bytes;
        if (std::chrono::steady_clock::now() >= nextKill) {
            pid_t& victim = writers[random() % 2];
            kill(victim, SIGKILL);
            waitpid(victim, nullptr, 0);
            victim = writer(static_cast<int>(random() % 2));
            ++kills;
            nextKill = std::chrono::steady_clock::now() + std::chrono::milliseconds(50 + random() % 200);
        }
    }
    for (pid_t pid : writers) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_TRUE(bad.empty()) << "torn reads, e.g. " << *bad.begin() << ", in " << reads << " reads";
    EXPECT_GE(kills, 5);
    EXPECT_GT(changes, 10) << "the writers hardly wrote";
    // The file a reader opened before the writes began still reads whole: nothing wrote into it.
    const ssize_t first = pread(reader, buffer, sizeof buffer, 0);
    close(reader);
    EXPECT_EQ(std::string(buffer, first > 0 ? static_cast<std::size_t>(first) : 0), soundOn);
    const std::string last = readFile();
    EXPECT_TRUE(last == soundOn || last == soundOff);

    createDefaultSave();  // the next start: game.dat stays, the killed writers' temps go
    EXPECT_EQ(folderNames(), std::vector<std::string>{"game.dat"});
}

// game.dat as a symlink (a save folder synced elsewhere): the game reads and writes the file it
// points to, and the link stays a link.
TEST_F(SaveFileTest, ASymlinkedSaveIsReadAndWrittenThroughTheLink) {
    const fs::path synced = dir_ / "synced";
    fs::create_directory(synced);
    std::ofstream(synced / "game.dat", std::ios::binary) << "1120" + noRecords(56);
    fs::create_symlink("synced/game.dat", file_);
    createDefaultSave();
    readSave();
    EXPECT_EQ(gameState.reachedLevel, 20);
    gameState.soundOn = 0;
    ASSERT_EQ(writeSave(), 1);
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(readFile().substr(0, 4), "0120");
    // A temp left beside the target by a killed write is cleared at the next start.
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string temp = fileio::tempFileName("game.dat", static_cast<unsigned long>(dead), 0x9);
    std::ofstream(synced / temp) << "part";
    createDefaultSave();
    EXPECT_FALSE(fs::exists(synced / temp));
    EXPECT_EQ(fs::file_size(synced / "game.dat"), 900u);
}

// Something at game.dat that is not a file: start-up neither blocks on it nor replaces it, and
// the game runs on its start-up values; no write ever touches it.
TEST_F(SaveFileTest, WhatIsNotAFileIsLeftAloneAndNeverWaitedOn) {
    struct Case {
        const char* label;
        void (*make)(const fs::path&);
        fs::file_type type;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         fs::file_type::character},
        {"dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); },
         fs::file_type::not_found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file_);
        const int status = inChild([] {
            alarm(10);  // a blocked open ends the child, and the case fails
            resetGameState();
            gameState.reachedLevel = 0;
            createDefaultSave();
            readSave();
            if (gameState.reachedLevel != 1 || gameState.soundOn != 1 || gameState.tutorialSeen != 0)
                return 3;
            gameState.soundOn = 0;
            return writeSave() == 0 ? 0 : 4;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(fs::status(file_).type(), c.type);
        EXPECT_EQ(folderNames(), std::vector<std::string>{"game.dat"});
    }
}

#endif  // _WIN32

TEST_F(SaveFileTest, OversizedValuesNeverShiftTheFields) {
    gameState.tutorialSeen = 10;
    gameState.reachedLevel = 123;
    const std::string bytes = saveFileBytes();
    EXPECT_EQ(bytes.size(), 900u);
    EXPECT_EQ(bytes.substr(4, 8), "        ");  // empty tables write blanks
}

}  // namespace
