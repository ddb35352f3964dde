// fileIo on this system: temp names, reads that never block, exclusive creates, atomic
// replaces through symlinks and failures, and the clean-up of temps left by killed writers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/fileIo.h"

namespace {

namespace fs = std::filesystem;
using fileio::FileKind;

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        // A read or create that blocks on a FIFO ends the test run here instead of hanging it.
        alarm(30);
        char pattern[] = "/tmp/skytally-fileio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        alarm(0);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string at(const std::string& name) const { return (dir_ / name).string(); }

    static void put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every name in `folder`, sorted.
    static std::vector<std::string> names(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
};

// A process id that belonged to a process which has ended.
pid_t deadProcessId() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

TEST(TempNames, OnlyTheWritersOwnPatternIsRecognised) {
    EXPECT_EQ(fileio::tempFileName("game.dat", 1234, 0xabcull), "game.dat.1234.abc.tmp");
    EXPECT_EQ(fileio::tempFileName("game.dat", 7, 0xffffffffffffffffull), "game.dat.7.ffffffffffffffff.tmp");

    struct Case {
        const char* name;
        bool owned;
        unsigned long pid;
    };
    const Case cases[] = {
        {"game.dat.1234.abc.tmp", true, 1234},
        {"game.dat.4294967295.0.tmp", true, 4294967295ul},
        {"game.dat.1.ffffffffffffffff.tmp", true, 1},
        {"game.dat.tmp", false, 0},                      // the fixed name of older builds
        {"game.dat.1234.tmp", false, 0},                 // no tag
        {"game.dat..abc.tmp", false, 0},                 // no process id
        {"game.dat.1234..tmp", false, 0},                // empty tag
        {"game.dat.12a.abc.tmp", false, 0},              // process id not decimal
        {"game.dat.1234.ABC.tmp", false, 0},             // tag not lowercase hex
        {"game.dat.1234.abc.tmp.x", false, 0},           // something after .tmp
        {"game.dat.12345678901.abc.tmp", false, 0},      // process id too long
        {"game.dat.1.10000000000000000.tmp", false, 0},  // tag too long
        {"game.datx1234.abc.tmp", false, 0},             // not "<name>."
        {"other.dat.1234.abc.tmp", false, 0},            // another file's temp
        {"game.dat", false, 0},
    };
    for (const Case& c : cases) {
        unsigned long pid = 0;
        EXPECT_EQ(fileio::tempFileOwner("game.dat", c.name, pid), c.owned) << c.name;
        if (c.owned) {
            EXPECT_EQ(pid, c.pid) << c.name;
        }
    }
    unsigned long pid = 0;
    const std::string made = fileio::tempFileName("a.b", 99, 0x1f);
    ASSERT_TRUE(fileio::tempFileOwner("a.b", made, pid));
    EXPECT_EQ(pid, 99ul);
}

// Whatever sits at the path, the kind is reported and a read never opens anything but a regular
// file: a FIFO without a writer would block an ordinary open for ever.
TEST_F(FileIo, ReadsOnlyRegularFilesAndNeverBlocks) {
    put(at("plain"), std::string(2000, 'x'));
    put(at("short"), "abc");
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_directory(at("folder"));
    fs::create_symlink(at("plain"), at("toPlain"));
    fs::create_symlink("/dev/zero", at("toDevice"));
    fs::create_symlink(at("nothing"), at("dangling"));

    using fileio::ReadResult;
    struct Case {
        const char* name;
        FileKind kind;
        bool read;
        std::size_t size;
        ReadResult result;
    };
    const Case cases[] = {
        {"plain", FileKind::Regular, true, 900, ReadResult::Read},  // bounded by maxBytes
        {"short", FileKind::Regular, true, 3, ReadResult::Read},
        {"toPlain", FileKind::Regular, true, 900, ReadResult::Read},
        {"fifo", FileKind::Other, false, 0, ReadResult::NotRegular},
        {"folder", FileKind::Other, false, 0, ReadResult::NotRegular},
        {"toDevice", FileKind::Other, false, 0, ReadResult::NotRegular},
        {"dangling", FileKind::Missing, false, 0, ReadResult::Missing},
        {"nothing", FileKind::Missing, false, 0, ReadResult::Missing},
        {"plain/under", FileKind::Missing, false, 0, ReadResult::Missing},  // through a file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileio::fileKind(at(c.name)), c.kind);
        std::string bytes = "stale";
        EXPECT_EQ(fileio::readRegularFile(at(c.name), 900, bytes), c.read);
        EXPECT_EQ(bytes.size(), c.size);
        bytes = "stale";
        EXPECT_EQ(fileio::readFile(at(c.name), 900, bytes, 0), c.result);
        EXPECT_EQ(bytes.size(), c.size);
    }
    EXPECT_EQ(fs::status(at("fifo")).type(), fs::file_type::fifo) << "the FIFO is left as it was";
}

// A regular file that is there but cannot be read is told apart from a missing one, with the
// reason, so a caller never takes it for a fresh start. The kernel refuses to read
// /proc/self/mem at address 0 even to root; a file without read permission refuses any other
// user at once, without waiting (no wait changes permissions). Root reads such a file anyway, so
// as root (as CI runs) that part runs in a child that has become the user nobody.
TEST_F(FileIo, AFileThatCannotBeReadIsUnreadableNotMissing) {
    std::string bytes = "stale";
    EXPECT_EQ(fileio::readFile("/proc/self/mem", 900, bytes, 0), fileio::ReadResult::Unreadable);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(fileio::lastError().empty());
    EXPECT_FALSE(fileio::readRegularFile("/proc/self/mem", 900, bytes));

    put(at("private"), "secret");
    ASSERT_EQ(chmod(at("private").c_str(), 0), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);  // the file's own permission refuses, not the folder's
    enum Outcome { kRefusedAtOnce, kNotUnreadable, kWaited, kOtherReason, kStillRoot };
    const auto check = [&]() -> Outcome {
        const auto start = std::chrono::steady_clock::now();
        if (fileio::readFile(at("private"), 900, bytes, 60000) != fileio::ReadResult::Unreadable)
            return kNotUnreadable;
        if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(30)) return kWaited;
        return fileio::lastError() == std::strerror(EACCES) ? kRefusedAtOnce : kOtherReason;
    };
    Outcome outcome = kStillRoot;
    if (geteuid() != 0) {
        outcome = check();
    } else {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr uid_t kNobody = 65534;
            constexpr gid_t kNoGroup = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0)
                _exit(kStillRoot);
            _exit(check());
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        outcome = static_cast<Outcome>(WEXITSTATUS(status));
    }
    EXPECT_NE(outcome, kStillRoot) << "could not become the user nobody to lose root's rights";
    EXPECT_NE(outcome, kNotUnreadable) << "a file without read permission was not told unreadable";
    EXPECT_NE(outcome, kWaited) << "a lasting refusal was waited on";
    EXPECT_NE(outcome, kOtherReason) << "the reason is not the permission";
    EXPECT_EQ(outcome, kRefusedAtOnce);
}

// A create or a replace that fails says why, in the system's words.
TEST_F(FileIo, FailedWritesSayWhy) {
    put(at("plain"), "old");
    struct Case {
        const char* what;
        bool (*write)(const std::string&, const std::string&);
        const char* path;
        int error;
    };
    const Case cases[] = {
        {"create through a file", fileio::createFileExclusive, "plain/game.dat", ENOTDIR},
        {"create in a missing folder", fileio::createFileExclusive, "missing/game.dat", ENOENT},
        {"create over a file", fileio::createFileExclusive, "plain", EEXIST},
        {"replace in a missing folder", fileio::replaceFileAtomically, "missing/game.dat", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.write(at(c.path), "new"));
        EXPECT_EQ(fileio::lastError(), std::strerror(c.error));
    }
    EXPECT_EQ(get(at("plain")), "old");
}

// updateFile keeps a file up to date whatever happened to it meanwhile: a regular file (or a
// symlink's target) is replaced; a deleted one is made again only when the caller asks; what is
// not a file stays; a folder that went away is told apart from other failures and is never made.
TEST_F(FileIo, UpdateReplacesRemakesOrTellsTheFolderIsGone) {
    using fileio::WriteResult;
    fs::create_directory(at("save"));
    put(at("save/real"), "old");
    fs::create_symlink(at("save/real"), at("save/link"));
    ASSERT_EQ(mkfifo(at("save/fifo").c_str(), 0600), 0);
    fs::create_directory(at("save/folder"));
    put(at("plain"), "a file, not a folder");
    struct Case {
        const char* path;
        bool createWhenMissing;
        WriteResult result;
        bool holdsNew;  // afterwards the file at `path` holds "new"
    };
    const Case cases[] = {
        {"save/real", false, WriteResult::Written, true},
        {"save/link", false, WriteResult::Written, true},
        {"save/deleted", false, WriteResult::Missing, false},
        {"save/deleted", true, WriteResult::Written, true},
        {"save/fifo", true, WriteResult::NotAFile, false},
        {"save/folder", true, WriteResult::NotAFile, false},
        {"gone/game.dat", true, WriteResult::FolderMissing, false},
        {"gone/game.dat", false, WriteResult::Missing, false},
        {"plain/game.dat", true, WriteResult::FolderMissing, false},  // a file where the folder was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.createWhenMissing ? ", made when missing" : ""));
        EXPECT_EQ(fileio::updateFile(at(c.path), "new", c.createWhenMissing), c.result);
        EXPECT_EQ(fs::is_regular_file(at(c.path)) && get(at(c.path)) == "new", c.holdsNew);
    }
    EXPECT_EQ(fs::read_symlink(at("save/link")), at("save/real"));
    EXPECT_FALSE(fs::exists(at("gone"))) << "a missing folder is never made";
    EXPECT_EQ(get(at("plain")), "a file, not a folder");
    EXPECT_EQ(names(dir_ / "save"), (std::vector<std::string>{"deleted", "fifo", "folder", "link", "real"}));

    // The folder back: the next update writes there.
    fs::create_directory(at("gone"));
    EXPECT_EQ(fileio::updateFile(at("gone/game.dat"), "new", true), WriteResult::Written);
    EXPECT_EQ(get(at("gone/game.dat")), "new");
}

TEST(FolderOf, KeepsTheSeparatorAndNothingAfterIt) {
    EXPECT_EQ(fileio::folderOf("/home/ann/.local/share/skytally/game.dat"),
              "/home/ann/.local/share/skytally/");
    EXPECT_EQ(fileio::folderOf("/game.dat"), "/");
    EXPECT_EQ(fileio::folderOf("game.dat"), "");
    EXPECT_EQ(fileio::folderOf("saves\\game.dat"), "") << "a backslash is a letter of a name here";
    EXPECT_TRUE(fileio::folderExists("/"));
    EXPECT_FALSE(fileio::folderExists("/proc/self/status")) << "a file is no folder";
}

// A new file appears whole or not at all, and only where nothing was: not over a file, a FIFO,
// a folder, nor through a symlink (not even a dangling one, whose target must stay uncreated).
TEST_F(FileIo, CreateExclusiveMakesANewFileOnlyWhereNothingIs) {
    ASSERT_TRUE(fileio::createFileExclusive(at("new"), "fresh"));
    EXPECT_EQ(get(at("new")), "fresh");
    EXPECT_EQ(names(dir_), std::vector<std::string>{"new"}) << "no temp file stays";

    put(at("existing"), "old");
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_directory(at("folder"));
    fs::create_symlink(at("target"), at("dangling"));
    for (const char* name : {"existing", "fifo", "folder", "dangling", "new"}) {
        EXPECT_FALSE(fileio::createFileExclusive(at(name), "replaced")) << name;
    }
    EXPECT_EQ(get(at("existing")), "old");
    EXPECT_EQ(get(at("new")), "fresh");
    EXPECT_FALSE(fs::exists(at("target"))) << "the dangling link was not followed";
    EXPECT_EQ(names(dir_), (std::vector<std::string>{"dangling", "existing", "fifo", "folder", "new"}));

    EXPECT_FALSE(fileio::createFileExclusive(at("no/such/folder"), "x"));
}

// A replace goes to the file a symlink points to (beside it, renamed there), keeps its
// permissions, and leaves the link a link; no temp file stays in either folder.
TEST_F(FileIo, ReplaceWritesThroughASymlinkToItsTarget) {
    fs::create_directory(dir_ / "synced");
    fs::create_directory(dir_ / "save");
    put(at("synced/real.dat"), "old content");
    ASSERT_EQ(chmod(at("synced/real.dat").c_str(), 0640), 0);
    fs::create_symlink("../synced/real.dat", dir_ / "save" / "game.dat");

    ASSERT_TRUE(fileio::replaceFileAtomically(at("save/game.dat"), "new content"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "save" / "game.dat"));
    EXPECT_EQ(fs::read_symlink(dir_ / "save" / "game.dat"), "../synced/real.dat");
    EXPECT_EQ(get(at("synced/real.dat")), "new content");
    struct stat st {};
    ASSERT_EQ(stat(at("synced/real.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(names(dir_ / "synced"), std::vector<std::string>{"real.dat"});
    EXPECT_EQ(names(dir_ / "save"), std::vector<std::string>{"game.dat"});
}

// Nothing but an existing regular file is ever replaced, and a write that fails part-way (here
// the file size limit, as a full disk would) leaves the old file as it was and no temp file.
TEST_F(FileIo, ReplaceChangesNothingWhenItCannotFinish) {
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_directory(at("folder"));
    fs::create_symlink(at("nothing"), at("dangling"));
    for (const char* name : {"fifo", "folder", "dangling", "nothing"}) {
        EXPECT_FALSE(fileio::replaceFileAtomically(at(name), "x")) << name;
    }
    EXPECT_FALSE(fs::exists(at("nothing")));
    EXPECT_EQ(fs::status(at("fifo")).type(), fs::file_type::fifo);

    const std::string old(900, 'o');
    put(at("game.dat"), old);
    const pid_t child = fork();
    if (child == 0) {
        // Writes beyond 100 bytes now fail with EFBIG instead of raising SIGXFSZ.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        _exit(fileio::replaceFileAtomically(at("game.dat"), std::string(900, 'n')) ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write reported success";
    EXPECT_EQ(get(at("game.dat")), old);
    EXPECT_EQ(names(dir_), (std::vector<std::string>{"dangling", "fifo", "folder", "game.dat"}));
}

// Temp files whose writer is gone are removed; a temp a live writer holds (its lock) stays, as
// does one a live process made a moment ago; a symlink or any other name is never touched.
TEST_F(FileIo, StaleTempCleanupSparesLiveWritersAndForeignFiles) {
    const pid_t dead = deadProcessId();
    const unsigned long self = static_cast<unsigned long>(getpid());
    const std::string deadTemp = fileio::tempFileName("game.dat", static_cast<unsigned long>(dead), 0x1);
    const std::string heldTemp = fileio::tempFileName("game.dat", static_cast<unsigned long>(dead), 0x2);
    const std::string freshTemp = fileio::tempFileName("game.dat", self, 0x3);
    const std::string abandonedTemp = fileio::tempFileName("game.dat", self, 0x4);
    const std::string linkTemp = fileio::tempFileName("game.dat", static_cast<unsigned long>(dead), 0x5);
    for (const std::string& name : {deadTemp, heldTemp, freshTemp, abandonedTemp}) put(at(name), "part");
    put(at("victim"), "precious");
    fs::create_symlink(at("victim"), at(linkTemp));
    put(at("game.dat"), "save");
    put(at("game.dat.tmp"), "older build");
    put(at("other.dat.1.1.tmp"), "not ours");
    // Untouched for an hour: whoever has this process id now is not its writer.
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(at(abandonedTemp), hourAgo);
    fs::last_write_time(at(heldTemp), hourAgo);

    // A writer at work: another process holds the lock on its temp.
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = open(at(heldTemp).c_str(), O_RDWR);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(2);
        char byte = 'r';
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        if (read(done[0], &byte, 1) != 1) _exit(2);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    fileio::removeStaleTempFiles(dir_.string(), "game.dat");

    ASSERT_EQ(write(done[1], &byte, 1), 1);
    int status = 0;
    waitpid(holder, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);

    std::vector<std::string> expected = {heldTemp,       freshTemp,           linkTemp, "game.dat",
                                         "game.dat.tmp", "other.dat.1.1.tmp", "victim"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(dir_), expected);
    EXPECT_EQ(get(at("victim")), "precious");

    // Once its writer has let go, the held one goes too.
    fileio::removeStaleTempFiles(dir_.string() + "/", "game.dat");
    EXPECT_FALSE(fs::exists(at(heldTemp)));
    EXPECT_TRUE(fs::exists(at(freshTemp)));
}

}  // namespace
