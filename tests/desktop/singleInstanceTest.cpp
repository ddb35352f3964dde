// singleInstanceTest.cpp — one game per save folder: hand-over to the running instance whatever
// the runtime folder, side by side on different folders, stale locks, long folder names.
//
// The "other process" of each case is a fork of the test, so the lock and the socket are
// exercised across real processes, as two starts of the game would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdlBackend.h"

namespace {
std::atomic<int> raiseRequests{0};
std::string currentSaveFolder;
}  // namespace

// The game thread's side of a raise is the SDL backend's; here it only counts.
namespace sdlbackend {
void requestRaise() {
    ++raiseRequests;
}
}  // namespace sdlbackend

// The save folder is the backend's choice (command line or per-user folder); here the test's.
namespace platform {
std::string dataFolder() {
    return currentSaveFolder;
}
}  // namespace platform

namespace {

namespace fs = std::filesystem;

constexpr char kTitle[] = "Skytally v1.0";

// Where a start runs: its save folder and its runtime folder (empty: XDG_RUNTIME_DIR unset).
struct Place {
    std::string saveFolder;
    std::string runtimeFolder;
};

void enter(const Place& place) {
    currentSaveFolder = place.saveFolder;
    if (place.runtimeFolder.empty()) {
        unsetenv("XDG_RUNTIME_DIR");
    } else {
        setenv("XDG_RUNTIME_DIR", place.runtimeFolder.c_str(), 1);
    }
}

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/skytally-instance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base_ = pattern;
        for (const char* sub : {"saveA", "saveB", "run1", "run2"}) fs::create_directory(base_ / sub);
        fs::permissions(base_ / "run1", fs::perms::owner_all);
        fs::permissions(base_ / "run2", fs::perms::owner_all);
        home_ = {folder("saveA"), (base_ / "run1").string()};
        enter(home_);
        raiseRequests = 0;
    }
    void TearDown() override {
        sdlbackend::releaseInstance();
        unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }

    std::string folder(const char* name) const { return (base_ / name).string() + "/"; }

    // A child process that waits for a byte on `go`, then runs the instance check at `place`
    // and reports its answer as one byte ('1' found another instance, '0' became the instance)
    // on `answer`; then it stays (stay = true, until killed) or ends at once without any
    // clean-up.
    static pid_t startOther(int go, int answer, bool stay, const Place& place) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        char byte = 0;
        if (read(go, &byte, 1) != 1) _exit(3);
        enter(place);
        const char result = platform::findRunningInstance(kTitle) ? '1' : '0';
        if (write(answer, &result, 1) != 1) _exit(3);
        while (stay) pause();
        _exit(0);
    }

    static char answerOf(int go, int answer) {
        char byte = 'g';
        EXPECT_EQ(write(go, &byte, 1), 1);
        char result = '?';
        EXPECT_EQ(read(answer, &result, 1), 1);
        return result;
    }

    fs::path base_;
    Place home_;
};

struct Pipes {
    int go[2] = {-1, -1};
    int answer[2] = {-1, -1};
    Pipes() {
        EXPECT_EQ(pipe(go), 0);
        EXPECT_EQ(pipe(answer), 0);
    }
    ~Pipes() {
        for (int fd : {go[0], go[1], answer[0], answer[1]}) close(fd);
    }
};

// The same save folder is one game, whatever runtime folder (session, sandbox) each start has;
// another save folder is another game.
TEST_F(SingleInstance, TheSaveFolderAloneDecidesWhoHandsOver) {
    struct Case {
        const char* label;
        Place place;
        char answer;
    };
    const Case cases[] = {
        {"same folders", home_, '1'},
        {"another runtime folder", {home_.saveFolder, (base_ / "run2").string()}, '1'},
        {"no runtime folder", {home_.saveFolder, ""}, '1'},
        {"the save folder without its slash", {(base_ / "saveA").string(), home_.runtimeFolder}, '1'},
        {"another save folder, same runtime folder", {folder("saveB"), home_.runtimeFolder}, '0'},
    };
    // Forked before this process holds anything, so each child starts as a fresh process would.
    Pipes pipes[std::size(cases)];
    pid_t others[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        others[i] = startOther(pipes[i].go[0], pipes[i].answer[1], false, cases[i].place);
        ASSERT_GT(others[i], 0);
    }

    EXPECT_FALSE(platform::findRunningInstance(kTitle)) << "the first start becomes the instance";
    int expectedRaises = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(answerOf(pipes[i].go[1], pipes[i].answer[0]), cases[i].answer);
        int status = 0;
        ASSERT_EQ(waitpid(others[i], &status, 0), others[i]);
        if (cases[i].answer == '1') ++expectedRaises;
        EXPECT_EQ(raiseRequests.load(), expectedRaises)
            << "each hand-over asks the instance to raise its window";
    }
    EXPECT_TRUE(fs::exists(base_ / "saveA" / ".skytally.sock")) << "the socket lives beside game.dat";
}

TEST_F(SingleInstance, AKilledInstanceNeverBlocksTheNextStart) {
    Pipes p;
    Pipes q;
    const pid_t first = startOther(p.go[0], p.answer[1], true, home_);
    ASSERT_GT(first, 0);
    // The start after the take-over, forked now while this process is still a fresh one.
    const pid_t later =
        startOther(q.go[0], q.answer[1], false, {home_.saveFolder, (base_ / "run2").string()});
    ASSERT_GT(later, 0);
    ASSERT_EQ(answerOf(p.go[1], p.answer[0]), '0') << "the child became the instance";
    EXPECT_TRUE(platform::findRunningInstance(kTitle)) << "while it runs, a start hands over";

    // It dies without cleaning up: the socket file stays behind, the lock goes with the process.
    kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(fs::exists(base_ / "saveA" / ".skytally.sock"));

    EXPECT_FALSE(platform::findRunningInstance(kTitle)) << "the stale lock does not block";

    // This process now answers later starts itself, on a fresh socket.
    EXPECT_EQ(answerOf(q.go[1], q.answer[0]), '1');
    ASSERT_EQ(waitpid(later, &status, 0), later);
    EXPECT_EQ(raiseRequests.load(), 1);
}

TEST_F(SingleInstance, AnEndedInstanceLeavesTheWayFree) {
    ASSERT_FALSE(platform::findRunningInstance(kTitle));
    sdlbackend::releaseInstance();
    EXPECT_FALSE(fs::exists(base_ / "saveA" / ".skytally.sock")) << "the socket is removed";
    EXPECT_TRUE(fs::exists(base_ / "saveA" / ".skytally.lock")) << "the lock file stays";

    Pipes p;
    const pid_t other = startOther(p.go[0], p.answer[1], false, home_);
    ASSERT_GT(other, 0);
    EXPECT_EQ(answerOf(p.go[1], p.answer[0]), '0') << "the next start becomes the instance at once";
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
}

// A save folder whose path is too long for a local socket's address keeps the lock there and
// puts the socket in the runtime folder; a start from another runtime folder still finds the
// lock and so never runs beside the instance.
TEST_F(SingleInstance, ALongSaveFolderPathStillHandsOver) {
    fs::path deep = base_ / "saveA";
    while (deep.string().size() < 140) deep /= "a-rather-long-folder-name";
    fs::create_directories(deep);
    const Place inDeep{deep.string() + "/", home_.runtimeFolder};
    enter(inDeep);
    Pipes p;
    Pipes q;
    const pid_t sameRuntime = startOther(p.go[0], p.answer[1], false, inDeep);
    const pid_t otherRuntime =
        startOther(q.go[0], q.answer[1], false, {inDeep.saveFolder, (base_ / "run2").string()});
    ASSERT_GT(sameRuntime, 0);
    ASSERT_GT(otherRuntime, 0);

    EXPECT_FALSE(platform::findRunningInstance(kTitle));
    EXPECT_TRUE(fs::exists(deep / ".skytally.lock"));
    EXPECT_FALSE(fs::exists(deep / ".skytally.sock"));
    EXPECT_EQ(answerOf(p.go[1], p.answer[0]), '1');
    EXPECT_EQ(raiseRequests.load(), 1) << "raised through the socket in the runtime folder";
    // The other runtime folder has no socket to knock on: the start still finds the lock held
    // and does not run beside the instance.
    EXPECT_EQ(answerOf(q.go[1], q.answer[0]), '1');
    int status = 0;
    ASSERT_EQ(waitpid(sameRuntime, &status, 0), sameRuntime);
    ASSERT_EQ(waitpid(otherRuntime, &status, 0), otherRuntime);
}

}  // namespace
