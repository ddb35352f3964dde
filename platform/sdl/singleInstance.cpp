// singleInstance.cpp — one running game per user: a lock file and a local socket in the user's
// runtime folder.
//
// The lock decides who the instance is: flock() locks belong to the open file and vanish when
// the process dies, however it dies, so a crashed game never blocks the next start. The socket
// only carries the request to raise the window; a listener thread accepts it and hands it to
// the game thread as an SDL event.
//
// The lock file is never removed: removing it while another start has it open would let two
// processes lock two different files of the same name. The socket is removed before the lock
// is given up, so whoever takes the lock next binds a fresh one.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/sdl/sdlBackend.h"

namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaiseReply[] = "ok\n";
// How long a second start keeps trying to reach an instance that holds the lock but has not
// opened its socket yet (it is starting up or shutting down).
constexpr auto kConnectPatience = std::chrono::milliseconds(3000);
constexpr int kReplyWaitMs = 2000;

// The folder for the lock and the socket: $XDG_RUNTIME_DIR, else /tmp/skytally-UID made private
// to this user. Empty when no safe folder can be had; the game then runs unguarded.
std::string runtimeFolder() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && xdg[0] == '/') {
        struct stat st {};
        if (stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) return xdg;
    }
    const std::string dir = "/tmp/skytally-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    // A folder someone else made, or one others can write to, could be used to fake an instance.
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0) {
        return {};
    }
    return dir;
}

// The window title as a file name: one instance per title.
std::string fileStem(const char* title) {
    std::string stem;
    for (const char* p = title; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-';
        stem += plain ? static_cast<char>(c) : '_';
    }
    return stem.empty() ? std::string("instance") : stem;
}

bool socketAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Waits up to `ms` for `fd` to become readable.
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r == 1;
}

// The second start's side: connects and asks for the raise. True when an instance answered the
// connection (a reply is waited for briefly, but a stopped instance still counts as running).
bool askToRaise(const std::string& path) {
    sockaddr_un address{};
    if (!socketAddress(path, &address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    if (send(fd, kRaiseRequest, sizeof kRaiseRequest - 1, MSG_NOSIGNAL) > 0 && readable(fd, kReplyWaitMs)) {
        char reply[8];
        [[maybe_unused]] const ssize_t n = recv(fd, reply, sizeof reply, 0);
    }
    close(fd);
    return true;
}

struct Instance {
    int lockFd = -1;
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    std::string socketPath;
    std::thread listener;

    ~Instance() { release(); }

    void serve(int client) {
        char request[32];
        if (!readable(client, 1000)) return;
        const ssize_t n = recv(client, request, sizeof request, 0);
        if (n >= static_cast<ssize_t>(sizeof kRaiseRequest - 1) &&
            std::memcmp(request, kRaiseRequest, sizeof kRaiseRequest - 1) == 0) {
            sdlbackend::requestRaise();
            [[maybe_unused]] const ssize_t sent = send(client, kRaiseReply, sizeof kRaiseReply - 1, MSG_NOSIGNAL);
        }
    }

    void listen() {
        for (;;) {
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents != 0) return;
            if ((fds[0].revents & POLLIN) == 0) continue;
            const int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            serve(client);
            close(client);
        }
    }

    // This process holds the lock: open the socket a second start will knock on.
    void openSocket(const std::string& path) {
        sockaddr_un address{};
        if (!socketAddress(path, &address)) return;
        unlink(path.c_str());  // left behind by an instance that crashed; the lock is ours
        listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listenFd < 0) return;
        if (bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listenFd, 4) != 0 || pipe2(stopPipe, O_CLOEXEC) != 0) {
            closeSocket();
            return;
        }
        socketPath = path;
        listener = std::thread([this] { listen(); });
    }

    void closeSocket() {
        if (listener.joinable()) {
            [[maybe_unused]] const ssize_t n = write(stopPipe[1], "x", 1);
            listener.join();
        }
        for (int* fd : {&listenFd, &stopPipe[0], &stopPipe[1]}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
        if (!socketPath.empty()) unlink(socketPath.c_str());
        socketPath.clear();
    }

    void release() {
        closeSocket();
        if (lockFd >= 0) close(lockFd);  // gives the lock up
        lockFd = -1;
    }
};

Instance& instance() {
    static Instance i;
    return i;
}

}  // namespace

namespace sdlbackend {

void releaseInstance() {
    instance().release();
}

}  // namespace sdlbackend

namespace platform {

bool findRunningInstance(const char* title) {
    Instance& self = instance();
    if (self.lockFd >= 0) return false;  // this process is the instance already
    const std::string folder = runtimeFolder();
    if (folder.empty()) return false;
    const std::string stem = folder + "/" + fileStem(title);
    const std::string lockPath = stem + ".lock";
    const std::string socketPath = stem + ".sock";
    const auto giveUp = std::chrono::steady_clock::now() + kConnectPatience;
    for (;;) {
        const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;  // no lock to be had: run unguarded rather than not at all
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            self.lockFd = fd;
            // The holder's process id, for people looking at the folder.
            const std::string pid = std::to_string(getpid()) + "\n";
            if (ftruncate(fd, 0) == 0) {
                [[maybe_unused]] const ssize_t n = pwrite(fd, pid.data(), pid.size(), 0);
            }
            self.openSocket(socketPath);
            return false;
        }
        const int lockError = errno;
        close(fd);
        if (lockError != EWOULDBLOCK) return false;
        // A live process holds the lock: an instance runs. Ask it to come forward; it may still
        // be opening its socket, or be ending (then the lock comes free and this start takes it).
        if (askToRaise(socketPath)) return true;
        if (std::chrono::steady_clock::now() >= giveUp) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace platform
