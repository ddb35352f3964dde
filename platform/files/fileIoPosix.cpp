// fileIoPosix.cpp — fileIo on Linux and on the browser's file system (Emscripten).
//
// Why each step is there:
// - Every write goes to a temp file of its own, made with O_CREAT | O_EXCL (which never follows a
//   symlink) under a name with this process's id and a fresh tag, so two programs writing the
//   same file never share a temp, and a symlink planted under a temp name is never written
//   through.
// - A writer holds flock() on its temp from creation to rename. The clean-up of killed runs
//   removes only temps whose lock it can take: a killed writer's lock went with its process, a
//   live writer's has not. A writer that finds its temp unlinked after taking the lock (the
//   clean-up won the race in the instant between create and lock) starts over on a new name.
//   The browser has a single thread and no locks; there every leftover temp is stale.
// - fsync on the temp before the rename, and on the folder after it, so the new content and its
//   name both reach the disk: a power cut leaves the old or the new file, not an empty one.
// - A new file is written whole under a temp name and then hard-linked to its real name, which
//   fails when anything exists there; so a reader never sees a part-written new file either.
//   File systems without hard links get a direct exclusive create instead.
// - Reads open with O_NONBLOCK and check fstat before reading: a FIFO or a device never stalls
//   the caller.
// - A read that fails is tried again for a while unless the refusal lasts (no permission): a file
//   that exists but cannot be read now may be readable in a moment, and must not be taken for a
//   missing one by a caller that would then write over it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/fileIo.h"

namespace fileio {

namespace {

// Temp names tried before giving up (a name is only taken twice by a clash of tags).
constexpr int kCreateAttempts = 16;
// A temp file nobody holds a lock on, older than this, is abandoned even when a process with
// its writer's id is alive (ids get reused).
constexpr time_t kAbandonedSeconds = 600;

thread_local std::string lastFailure;

// Records `error` (an errno value) as the reason of this failure; returns false for the caller.
bool failWith(int error) {
    lastFailure = std::strerror(error);
    return false;
}

// Closes a descriptor on every way out of a scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failWith(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// fsync, where a file system that cannot sync (EINVAL, ENOTSUP) is not an error: there is
// nothing more this program could do for the data.
bool syncToDisk(int fd) {
    int r;
    do {
        r = fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r == 0 || errno == EINVAL || errno == ENOTSUP || failWith(errno);
}

void syncFolder(const std::string& folder) {
    Descriptor dir(openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) (void)syncToDisk(dir.fd);
}

// "dir/name" → "dir" and "name"; a bare name lies in ".".
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

unsigned long long freshTag() {
    static std::atomic<unsigned long long> counter{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long long nanos = static_cast<unsigned long long>(now.tv_sec) * 1000000000ull +
                                     static_cast<unsigned long long>(now.tv_nsec);
    // The clock separates processes that share an id (other pid namespaces), the counter the
    // writes of one process.
    return nanos ^ (++counter * 0x9e3779b97f4a7c15ull);
}

bool lockExclusive(int fd, bool wait) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    (void)wait;
    return true;
#else
    int r;
    do {
        r = flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (r != 0 && errno == EINTR);
    return r == 0;
#endif
}

// A temp file for `name` in `folder`, created exclusively and locked: its descriptor (open for
// writing) and path, or -1 when none could be made.
int openTemp(const std::string& folder, const std::string& name, mode_t mode, std::string& tempPath) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        tempPath = joinPath(folder, tempFileName(name, static_cast<unsigned long>(getpid()), freshTag()));
        const int fd =
            openRetrying(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            failWith(errno);
            return -1;
        }
        struct stat st {};
        const bool locked = lockExclusive(fd, true) && fstat(fd, &st) == 0;
        if (locked && st.st_nlink > 0) return fd;
        const int error = errno;
        close(fd);
        // Unlinked: a clean-up took it in the instant between create and lock; try a new name.
        if (locked) continue;
        unlink(tempPath.c_str());
        failWith(error);
        return -1;
    }
    failWith(EEXIST);
    return -1;
}

// The regular file `path` stands for (the target when it is a symlink), with its status.
bool resolveRegular(const std::string& path, std::string& target, struct stat& status) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) return failWith(errno);
    target = path;
    if (S_ISLNK(link.st_mode)) {
        char* real = realpath(path.c_str(), nullptr);
        if (real == nullptr) return failWith(errno);
        target = real;
        std::free(real);
    }
    if (stat(target.c_str(), &status) != 0) return failWith(errno);
    return S_ISREG(status.st_mode) || failWith(EISDIR);
}

bool processAlive(unsigned long processId) {
#ifdef __EMSCRIPTEN__
    (void)processId;
    return false;  // one thread, and no write is under way while the clean-up runs
#else
    const pid_t pid = static_cast<pid_t>(processId);
    if (pid <= 0 || static_cast<unsigned long>(pid) != processId) return false;
    return kill(pid, 0) == 0 || errno == EPERM;
#endif
}

// Removes the temp at `path` (named for writer `processId`) when nobody can still be writing it.
void removeIfStale(const std::string& path, unsigned long processId) {
    Descriptor temp(openRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (temp.fd < 0) return;  // gone already, or a symlink: not a temp anybody here made
    struct stat held {};
    if (fstat(temp.fd, &held) != 0 || !S_ISREG(held.st_mode)) return;
    if (!lockExclusive(temp.fd, false)) return;  // its writer is at work
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const bool abandoned = now.tv_sec - held.st_mtime > kAbandonedSeconds;
    if (processAlive(processId) && !abandoned) return;
    // Still the same file under that name (not renamed away meanwhile): remove it.
    struct stat named {};
    if (lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
        unlink(path.c_str());
    }
}

// The direct exclusive create, for file systems without hard links.
bool createDirectly(const std::string& path, const std::string& bytes) {
    Descriptor file(openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.fd < 0) return failWith(errno);
    if (writeAll(file.fd, bytes) && syncToDisk(file.fd)) return true;
    unlink(path.c_str());
    return false;
}

}  // namespace

FileKind fileKind(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return FileKind::Missing;
    return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
}

bool folderExists(const std::string& folder) {
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// One try of readFile; `error` gets the errno of a failed step (0 otherwise).
ReadResult readOnce(const std::string& path, std::size_t maxBytes, std::string& bytes, int& error) {
    bytes.clear();
    error = 0;
    // Looked at before it is opened, so a device's open() never runs; fstat below closes the
    // gap to a swap under the same name.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        error = errno;
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) return ReadResult::NotRegular;
    Descriptor file(openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) {
        error = errno;
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    if (fstat(file.fd, &st) != 0) {
        error = errno;
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) return ReadResult::NotRegular;
    bytes.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = read(file.fd, bytes.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            bytes.clear();
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return ReadResult::Read;
}

// Refusals that no wait changes: the permissions say no.
bool lasting(int error) {
    return error == EACCES || error == EPERM;
}

}  // namespace

ReadResult readFile(const std::string& path, std::size_t maxBytes, std::string& bytes, int patienceMs) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        int error = 0;
        const ReadResult result = readOnce(path, maxBytes, bytes, error);
        if (result != ReadResult::Unreadable) return result;
        failWith(error);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long waited =
            (now.tv_sec - start.tv_sec) * 1000ll + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (lasting(error) || waited + kRetryStepMs > patienceMs) return result;
        const timespec step{0, kRetryStepMs * 1000000l};
        nanosleep(&step, nullptr);
    }
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    return readFile(path, maxBytes, bytes, 0) == ReadResult::Read;
}

std::string lastError() {
    return lastFailure;
}

bool createFileExclusive(const std::string& path, const std::string& bytes) {
    struct stat existing {};
    if (lstat(path.c_str(), &existing) == 0) return failWith(EEXIST);
    std::string folder;
    std::string name;
    splitPath(path, folder, name);
    std::string tempPath;
    Descriptor temp(openTemp(folder, name, 0666, tempPath));
    if (temp.fd < 0) return false;
    if (!writeAll(temp.fd, bytes) || !syncToDisk(temp.fd)) {
        unlink(tempPath.c_str());
        return false;
    }
    const bool linked = link(tempPath.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    unlink(tempPath.c_str());
    if (linked) {
        syncFolder(folder);
        return true;
    }
    if (linkError == EEXIST) return failWith(EEXIST);
    // No hard links here (some FUSE and network file systems, the browser's): create in place.
    const bool created = createDirectly(path, bytes);
    if (created) syncFolder(folder);
    return created;
}

bool replaceFileAtomically(const std::string& path, const std::string& bytes) {
    std::string target;
    struct stat status {};
    if (!resolveRegular(path, target, status)) return false;
    std::string folder;
    std::string name;
    splitPath(target, folder, name);
    std::string tempPath;
    Descriptor temp(openTemp(folder, name, 0600, tempPath));
    if (temp.fd < 0) return false;
    // The new file keeps the old one's permissions where the file system has them.
    bool written = writeAll(temp.fd, bytes);
    if (written) (void)fchmod(temp.fd, status.st_mode & 07777);
    written = written && syncToDisk(temp.fd);
    if (written && rename(tempPath.c_str(), target.c_str()) != 0) written = failWith(errno);
    if (!written) {
        unlink(tempPath.c_str());
        return false;
    }
    syncFolder(folder);
    return true;  // the lock goes when `temp` closes, after the rename
}

void removeStaleTempFiles(const std::string& folder, const std::string& fileName) {
    const std::string where = folder.empty() ? std::string(".") : folder;
    DIR* dir = opendir(where.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        unsigned long processId = 0;
        if (tempFileOwner(fileName, entry->d_name, processId))
            removeIfStale(joinPath(where, entry->d_name), processId);
    }
    closedir(dir);
}

}  // namespace fileio
