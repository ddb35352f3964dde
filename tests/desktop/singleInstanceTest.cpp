// singleInstanceTest.cpp — one game per user: hand-over to the running instance, stale locks.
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
}

// The game thread's side of a raise is the SDL backend's; here it only counts.
namespace sdlbackend {
void requestRaise() {
    ++raiseRequests;
}
}  // namespace sdlbackend

namespace {

constexpr char kTitle[] = "Skytally v1.0";

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/skytally-instance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        raiseRequests = 0;
    }
    void TearDown() override {
        sdlbackend::releaseInstance();
        unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // A child process that waits for a byte on `go`, then runs the instance check and reports
    // its answer as one byte ('1' found another instance, '0' became the instance) on `answer`;
    // then it stays (stay = true, until killed) or ends at once without any clean-up.
    static pid_t startOther(int go, int answer, bool stay) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        char byte = 0;
        if (read(go, &byte, 1) != 1) _exit(3);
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

    std::string folder_;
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

TEST_F(SingleInstance, SecondStartFindsTheFirstAndAsksItToComeForward) {
    Pipes p;
    // Forked before this process holds anything, so the child starts as a fresh process would.
    const pid_t other = startOther(p.go[0], p.answer[1], false);
    ASSERT_GT(other, 0);

    EXPECT_FALSE(platform::findRunningInstance(kTitle)) << "the first start becomes the instance";
    EXPECT_EQ(answerOf(p.go[1], p.answer[0]), '1') << "the second start finds it";
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_EQ(raiseRequests.load(), 1) << "the first instance was asked to raise its window";
    // The instance answers again and again, not just once.
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/Skytally_v1.0.sock"));
}

TEST_F(SingleInstance, AKilledInstanceNeverBlocksTheNextStart) {
    Pipes p;
    Pipes q;
    const pid_t first = startOther(p.go[0], p.answer[1], true);
    ASSERT_GT(first, 0);
    // The start after the take-over, forked now while this process is still a fresh one.
    const pid_t later = startOther(q.go[0], q.answer[1], false);
    ASSERT_GT(later, 0);
    ASSERT_EQ(answerOf(p.go[1], p.answer[0]), '0') << "the child became the instance";
    EXPECT_TRUE(platform::findRunningInstance(kTitle)) << "while it runs, a start hands over";

    // It dies without cleaning up: the socket file stays behind, the lock goes with the process.
    kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(std::filesystem::exists(folder_ + "/Skytally_v1.0.sock"));

    EXPECT_FALSE(platform::findRunningInstance(kTitle)) << "the stale lock does not block";

    // This process now answers later starts itself, on a fresh socket.
    EXPECT_EQ(answerOf(q.go[1], q.answer[0]), '1');
    ASSERT_EQ(waitpid(later, &status, 0), later);
    EXPECT_EQ(raiseRequests.load(), 1);
}

TEST_F(SingleInstance, AnEndedInstanceLeavesTheWayFree) {
    ASSERT_FALSE(platform::findRunningInstance(kTitle));
    sdlbackend::releaseInstance();
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/Skytally_v1.0.sock")) << "the socket is removed";

    Pipes p;
    const pid_t other = startOther(p.go[0], p.answer[1], false);
    ASSERT_GT(other, 0);
    EXPECT_EQ(answerOf(p.go[1], p.answer[0]), '0') << "the next start becomes the instance at once";
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
}

}  // namespace
