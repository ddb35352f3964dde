// singleInstance.cpp — one running game per save folder: a lock file and a local socket in the
// save folder itself.
//
// Two games on one game.dat would overwrite each other's progress, while games on different
// folders (--save-dir) harm nobody; so the guard lives where game.dat lives, and holds whatever
// the runtime folder, session, display or sandbox of each start (a sandbox that shares the save
// folder shares the lock and the socket with it).
//
// The lock decides who the instance is: flock() locks belong to the open file and vanish when
// the process dies, however it dies, so a crashed game never blocks the next start. The socket
// only carries the request to raise the window; a listener thread accepts it and hands it to
// the game thread as an SDL event. Where the save folder cannot hold a socket (its path is too
// long for one, or its file system has none), the socket goes to the user's runtime folder
// under a name made from the save folder's path; a second start tries both places.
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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/sdl/sdlBackend.h"

namespace {

// In the save folder, beside game.dat.
constexpr char kLockName[] = ".skytally.lock";
constexpr char kSocketName[] = ".skytally.sock";

constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaiseReply[] = "ok\n";
// How long a second start keeps trying to reach an instance that holds the lock but has not
// opened its socket yet (it is starting up or shutting down).
constexpr auto kConnectPatience = std::chrono::milliseconds(3000);
constexpr int kReplyWaitMs = 2000;

// The fallback folder for the socket: $XDG_RUNTIME_DIR, else /tmp/skytally-UID made private to
// this user. Empty when no safe folder can be had.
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

// The save folder as the backend reports it, with one trailing slash.
std::string saveFolder() {
    std::string folder = platform::dataFolder();
    if (folder.empty()) folder = "./";
    if (folder.back() != '/') folder += '/';
    return folder;
}

// The places the instance's socket may be, in the order a second start tries them: in the save
// folder, then in the runtime folder under a name made from the save folder's full path (FNV-1a).
std::string socketInSaveFolder(const std::string& folder) {
    return folder + kSocketName;
}
std::string socketInRuntimeFolder(const std::string& folder) {
    const std::string runtime = runtimeFolder();
    if (runtime.empty()) return {};
    char* real = realpath(folder.c_str(), nullptr);
    const std::string key = real != nullptr ? std::string(real) : folder;
    std::free(real);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : key) hash = (hash ^ c) * 0x100000001b3ull;
    char name[48];
    std::snprintf(name, sizeof name, "/skytally-%016llx.sock", static_cast<unsigned long long>(hash));
    return runtime + name;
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
            [[maybe_unused]] const ssize_t sent =
                send(client, kRaiseReply, sizeof kRaiseReply - 1, MSG_NOSIGNAL);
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

    // This process holds the lock: open the socket a second start will knock on, at the first
    // of `paths` that can have one.
    void openSocket(const std::string (&paths)[2]) {
        for (const std::string& path : paths) {
            if (bindSocket(path)) break;
        }
        if (listenFd < 0) return;
        if (pipe2(stopPipe, O_CLOEXEC) != 0) {
            closeSocket();
            return;
        }
        listener = std::thread([this] { listen(); });
    }

    bool bindSocket(const std::string& path) {
        sockaddr_un address{};
        if (path.empty() || !socketAddress(path, &address)) return false;
        unlink(path.c_str());  // left behind by an instance that crashed; the lock is ours
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 4) != 0) {
            close(fd);
            return false;
        }
        listenFd = fd;
        socketPath = path;
        return true;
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

bool findRunningInstance(const char*) {
    Instance& self = instance();
    if (self.lockFd >= 0) return false;  // this process is the instance already
    const std::string folder = saveFolder();
    const std::string lockPath = folder + kLockName;
    const std::string socketPaths[2] = {socketInSaveFolder(folder), socketInRuntimeFolder(folder)};
    const auto giveUp = std::chrono::steady_clock::now() + kConnectPatience;
    for (;;) {
        // Read access is all flock needs, so a lock file another user made still works.
        int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != ENOENT) fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false;  // no lock to be had: run unguarded rather than not at all
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            self.lockFd = fd;
            // The holder's process id, for people looking at the folder.
            const std::string pid = std::to_string(getpid()) + "\n";
            if (ftruncate(fd, 0) == 0) {
                [[maybe_unused]] const ssize_t n = pwrite(fd, pid.data(), pid.size(), 0);
            }
            self.openSocket(socketPaths);
            return false;
        }
        const int lockError = errno;
        close(fd);
        if (lockError != EWOULDBLOCK) return false;
        // A live process holds the lock: an instance runs. Ask it to come forward; it may still
        // be opening its socket, or be ending (then the lock comes free and this start takes it).
        for (const std::string& path : socketPaths) {
            if (!path.empty() && askToRaise(path)) return true;
        }
        if (std::chrono::steady_clock::now() >= giveUp) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace platform
