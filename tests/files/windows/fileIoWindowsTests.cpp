// fileIoWindowsTests.cpp — fileIo on Windows: exclusive creates that never overwrite, atomic
// replaces, exact bytes (no CRLF translation), folder names outside the ANSI code page, devices
// refused, and the clean-up of temps that only a dead writer left.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/fileIo.h"

namespace {

namespace fs = std::filesystem;

// UTF-8 text as a path (a plain char string would be read in the ANSI code page).
fs::path pathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

class FileIoWindows : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A folder name no single-byte code page holds: Latin, Greek, CJK and an emoji.
        dir_ = fs::temp_directory_path() / pathOf(std::string("skytally-files-") + info->name() + "-" +
                                                  std::to_string(GetCurrentProcessId()) +
                                                  "-S\xC3\xA4v\xCE\xB5 \xE5\xAD\x98 \xF0\x9F\x8C\x83");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string at(const std::string& name) const { return utf8Of(dir_ / name); }

    std::string contents(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            found.push_back(utf8Of(entry.path().filename()));
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
};

// Line ends and every other byte go through unchanged: a text-mode write would make a 900-byte
// save file longer.
const std::string kBytes = std::string("11 1\r\nline\nend\x1A\0\xFF", 17);

TEST_F(FileIoWindows, CreateMakesANewFileButNeverTouchesAnExistingOne) {
    ASSERT_TRUE(fileio::createFileExclusive(at("game.dat"), kBytes));
    EXPECT_EQ(contents("game.dat"), kBytes);
    EXPECT_EQ(names(), std::vector<std::string>{"game.dat"}) << "no temp file is left";

    // A second create, as a fresh start's default save would be, keeps the player's file.
    EXPECT_FALSE(fileio::createFileExclusive(at("game.dat"), "default"));
    EXPECT_EQ(contents("game.dat"), kBytes);

    fs::create_directory(dir_ / "folder");
    EXPECT_FALSE(fileio::createFileExclusive(at("folder"), "x"));
    EXPECT_FALSE(fileio::createFileExclusive(at("missing\\game.dat"), "x")) << "no such folder";
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "game.dat"}));
}

TEST_F(FileIoWindows, ReplaceSwapsTheWholeContentOrNothing) {
    put("game.dat", "old content");
    ASSERT_TRUE(fileio::replaceFileAtomically(at("game.dat"), kBytes));
    EXPECT_EQ(contents("game.dat"), kBytes);
    ASSERT_TRUE(fileio::replaceFileAtomically(utf8Of(dir_) + "/game.dat", "again")) << "'/' separates too";
    EXPECT_EQ(contents("game.dat"), "again");
    EXPECT_EQ(names(), std::vector<std::string>{"game.dat"}) << "no temp file is left";

    EXPECT_FALSE(fileio::replaceFileAtomically(at("missing.dat"), "x")) << "only an existing file";
    fs::create_directory(dir_ / "folder");
    EXPECT_FALSE(fileio::replaceFileAtomically(at("folder"), "x"));

    // A reader holding the file open without delete sharing blocks the rename: the old content
    // stays whole and the temp goes.
    HANDLE reader = CreateFileW((dir_ / "game.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(fileio::replaceFileAtomically(at("game.dat"), "blocked"));
    CloseHandle(reader);
    EXPECT_EQ(contents("game.dat"), "again");
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "game.dat"}));
}

// updateFile: an existing file is replaced, a deleted one made again when asked, a folder left
// alone; a folder or a drive that is not there is told apart from other failures and never made;
// back, it is written again. Both separators, and a folder name outside the ANSI code page.
TEST_F(FileIoWindows, UpdateReplacesRemakesOrTellsTheFolderIsGone) {
    using fileio::WriteResult;
    put("game.dat", "old");
    fs::create_directory(dir_ / "folder");
    struct Case {
        std::string path;
        bool createWhenMissing;
        WriteResult result;
    };
    const Case cases[] = {
        {at("game.dat"), false, WriteResult::Written},
        {at("deleted.dat"), false, WriteResult::Missing},
        {at("deleted.dat"), true, WriteResult::Written},
        {at("folder"), true, WriteResult::NotAFile},
        {at("gone\\game.dat"), true, WriteResult::FolderMissing},
        {utf8Of(dir_) + "/gone/game.dat", true, WriteResult::FolderMissing},
        {at("gone\\game.dat"), false, WriteResult::Missing},
        {"Q:\\Skytally saves\\game.dat", true, WriteResult::FolderMissing},  // a drive not there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fileio::updateFile(c.path, kBytes, c.createWhenMissing), c.result);
    }
    EXPECT_EQ(contents("game.dat"), kBytes);
    EXPECT_EQ(contents("deleted.dat"), kBytes);
    EXPECT_EQ(names(), (std::vector<std::string>{"deleted.dat", "folder", "game.dat"}));

    fs::create_directory(dir_ / "gone");
    EXPECT_EQ(fileio::updateFile(at("gone\\game.dat"), kBytes, true), WriteResult::Written);
    EXPECT_EQ(contents("gone\\game.dat"), kBytes);
    EXPECT_EQ(fileio::folderOf("C:\\Saves\\game.dat"), "C:\\Saves\\");
    EXPECT_EQ(fileio::folderOf("C:/Saves/game.dat"), "C:/Saves/");
    EXPECT_EQ(fileio::folderOf("C:game.dat"), "C:");
}

TEST_F(FileIoWindows, ReadTakesRegularFilesOnly) {
    put("game.dat", kBytes);
    std::string bytes = "stale";
    ASSERT_TRUE(fileio::readRegularFile(at("game.dat"), 900, bytes));
    EXPECT_EQ(bytes, kBytes);
    ASSERT_TRUE(fileio::readRegularFile(at("game.dat"), 4, bytes));
    EXPECT_EQ(bytes, "11 1");
    EXPECT_EQ(fileio::fileKind(at("game.dat")), fileio::FileKind::Regular);

    fs::create_directory(dir_ / "folder");
    struct Case {
        std::string path;
        fileio::FileKind kind;
    };
    const Case refused[] = {
        {at("missing.dat"), fileio::FileKind::Missing},
        {at("folder"), fileio::FileKind::Other},
        {"NUL", fileio::FileKind::Other},  // devices are never read from
        {"CONIN$", fileio::FileKind::Other},
    };
    for (const Case& c : refused) {
        bytes = "stale";
        EXPECT_FALSE(fileio::readRegularFile(c.path, 900, bytes)) << c.path;
        EXPECT_TRUE(bytes.empty()) << c.path;
        if (c.kind == fileio::FileKind::Missing)
            EXPECT_EQ(fileio::fileKind(c.path), c.kind) << c.path;
        else
            EXPECT_NE(fileio::fileKind(c.path), fileio::FileKind::Regular) << c.path;
    }
}

// A file another program holds open without sharing (a backup, antivirus or sync tool) is
// waited for: read once it is let go within the patience, Unreadable with the reason when it is
// held longer; never Missing, which would invite a caller to start afresh over it.
TEST_F(FileIoWindows, AFileHeldWithoutSharingIsWaitedForThenUnreadable) {
    put("game.dat", kBytes);
    struct Case {
        const char* what;
        DWORD heldMs;
        int patienceMs;
        fileio::ReadResult result;
    };
    const Case cases[] = {
        {"let go within the patience", 400, 5000, fileio::ReadResult::Read},
        {"held beyond it", 1000, 300, fileio::ReadResult::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE holder = CreateFileW((dir_ / "game.dat").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        HANDLE release = CreateThread(
            nullptr, 0,
            [](void* param) -> DWORD {
                auto* owned = static_cast<std::pair<HANDLE, DWORD>*>(param);
                const std::pair<HANDLE, DWORD> held = *owned;
                delete owned;
                Sleep(held.second);
                CloseHandle(held.first);
                return 0;
            },
            new std::pair<HANDLE, DWORD>(holder, c.heldMs), 0, nullptr);
        ASSERT_NE(release, nullptr);
        std::string bytes = "stale";
        EXPECT_EQ(fileio::readFile(at("game.dat"), 900, bytes, c.patienceMs), c.result);
        if (c.result == fileio::ReadResult::Read) {
            EXPECT_EQ(bytes, kBytes);
        } else {
            EXPECT_TRUE(bytes.empty());
            EXPECT_FALSE(fileio::lastError().empty());
        }
        WaitForSingleObject(release, INFINITE);
        CloseHandle(release);
    }
    EXPECT_EQ(contents("game.dat"), kBytes);
}

// A read-only game.dat (a player protecting their records) is never replaced: the replace fails
// with the reason, and leaves the file and the folder as they were.
TEST_F(FileIoWindows, AReadOnlyFileIsNotReplaced) {
    put("game.dat", kBytes);
    ASSERT_TRUE(SetFileAttributesW((dir_ / "game.dat").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(fileio::replaceFileAtomically(at("game.dat"), "replaced"));
    EXPECT_FALSE(fileio::lastError().empty());
    SetFileAttributesW((dir_ / "game.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(contents("game.dat"), kBytes);
    EXPECT_EQ(names(), std::vector<std::string>{"game.dat"});
}

TEST_F(FileIoWindows, CleanUpRemovesOnlyTempsNoLiveWriterHolds) {
    const std::string dead = fileio::tempFileName("game.dat", 4242, 0xabc);
    const std::string live = fileio::tempFileName("game.dat", GetCurrentProcessId(), 0xdef);
    put(dead, "left by a killed run");
    put(live, "being written");
    put("game.dat", "the save");
    put("game.dat.bak", "not a temp name");
    put(fileio::tempFileName("other.dat", 4242, 0xabc), "another file's temp");
    // A live writer keeps its temp open with delete sharing only, as replaceFileAtomically does.
    HANDLE writer = CreateFileW((dir_ / live).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);

    fileio::removeStaleTempFiles(utf8Of(dir_), "game.dat");
    std::vector<std::string> expected = {"game.dat", "game.dat.bak", live,
                                         fileio::tempFileName("other.dat", 4242, 0xabc)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected) << "the dead writer's temp goes, everything else stays";

    CloseHandle(writer);
    fileio::removeStaleTempFiles(utf8Of(dir_) + "\\", "game.dat");
    expected.erase(std::find(expected.begin(), expected.end(), live));
    EXPECT_EQ(names(), expected) << "once its writer is gone, its temp goes too";
}

}  // namespace
