// fileIoWindows.cpp — fileIo on Windows, through the wide-character (UTF-16) API.
//
// Why each step is there:
// - Paths arrive as UTF-8 and are converted to UTF-16 for the W functions: the C runtime's
//   narrow functions read paths in the ANSI code page, which cannot name a folder under a user
//   name outside it. Both '/' and '\' separate folders.
// - Every write goes to a temp file of its own, made with CREATE_NEW (which fails on anything at
//   that name, a symlink included) under a name with this process's id and a fresh tag.
// - The writer keeps its temp open without read or write sharing until it has been renamed.
//   That is Windows' own lock: it vanishes with the process however it dies, and the clean-up
//   of killed runs, which opens each temp exclusively, cannot open one a live writer still has.
//   The writer allows delete sharing only so that the rename works on the open file.
// - The temp is opened write-through and FlushFileBuffers'd before MoveFileExW renames it over
//   the target with MOVEFILE_WRITE_THROUGH: the rename returns only once it is on the disk, so a
//   power cut leaves the old or the new file, never an empty one.
// - A new file, too, is written whole under a temp name first; MoveFileExW without
//   MOVEFILE_REPLACE_EXISTING then gives it its name only when nothing is there. The C runtime
//   mingw links against ignores fopen's "x", so only this keeps an existing file safe.
// - A read-only target is refused before anything is written: its owner protects it.
// - Reads check the handle's type: a console, a pipe or a device is refused, never read from.
// - A read that fails is tried again for a while: a backup, antivirus or sync program often
//   holds a file open without sharing for a few seconds, and a file that exists but cannot be
//   read now must not be taken for a missing one by a caller that would then write over it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/files/fileIo.h"
#include "platform/files/utf16.h"

namespace fileio {

namespace {

using utf16::narrow;
using utf16::widen;

// Temp names tried before giving up (a name is only taken twice by a clash of tags).
constexpr int kCreateAttempts = 16;
// ReadFile and WriteFile take a DWORD count; larger pieces are done in steps.
constexpr std::size_t kMaxChunk = 1u << 30;

thread_local std::string lastFailure;

// Records `error` (a GetLastError value) as the reason of this failure, in the system's words;
// returns false for the caller.
bool failWith(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n > 0 && text != nullptr) {
        std::wstring wide(text, n);
        while (!wide.empty() &&
               (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' || wide.back() == L'.')) {
            wide.pop_back();
        }
        lastFailure = utf16::narrow(wide.c_str());
    } else {
        lastFailure = "error " + std::to_string(error);
    }
    if (text != nullptr) LocalFree(text);
    return false;
}
bool fail() {
    return failWith(GetLastError());
}

// Closes a handle on every way out of a scope.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit Handle(HANDLE handle) : h(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }
    bool valid() const { return h != INVALID_HANDLE_VALUE; }
    void close() {
        if (valid()) CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
};

bool isSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

// "dir\name" → "dir\" and "name" (the folder keeps its separator); a bare name lies in the
// current folder, "".
void splitPath(const std::wstring& path, std::wstring& folder, std::wstring& name) {
    std::size_t at = path.size();
    while (at > 0 && !isSeparator(path[at - 1]) && path[at - 1] != L':') --at;
    folder = path.substr(0, at);
    name = path.substr(at);
}

std::string narrowName(const std::wstring& name) {
    return narrow(name.c_str());
}

unsigned long long freshTag() {
    static std::atomic<unsigned long long> counter{0};
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    FILETIME wall{};
    GetSystemTimeAsFileTime(&wall);
    const unsigned long long clock = (static_cast<unsigned long long>(wall.dwHighDateTime) << 32) ^
                                     wall.dwLowDateTime ^ static_cast<unsigned long long>(now.QuadPart);
    return clock ^ (++counter * 0x9e3779b97f4a7c15ull);
}

bool writeAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD piece = static_cast<DWORD>(std::min(bytes.size() - done, kMaxChunk));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, piece, &written, nullptr)) return fail();
        if (written == 0) return failWith(ERROR_DISK_FULL);
        done += written;
    }
    return true;
}

// A temp file for `name` in `folder`, created exclusively, write-through, shared for the rename
// only: its handle and path, or an invalid handle when none could be made.
HANDLE openTemp(const std::wstring& folder, const std::wstring& name, std::wstring& tempPath) {
    const std::string narrowed = narrowName(name);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::wstring tempName;
        if (!widen(tempFileName(narrowed, GetCurrentProcessId(), freshTag()), tempName)) break;
        tempPath = folder + tempName;
        HANDLE h = CreateFileW(tempPath.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        const DWORD error = GetLastError();
        failWith(error);
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    tempPath.clear();
    return INVALID_HANDLE_VALUE;
}

// Fills the temp, flushes it and renames it to `target` (over an existing file only when
// `replace`). The temp is removed on any failure.
bool commitTemp(Handle& temp, const std::wstring& tempPath, const std::wstring& target,
                const std::string& bytes, bool replace) {
    const bool written = writeAll(temp.h, bytes) && (FlushFileBuffers(temp.h) || fail());
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (written && MoveFileExW(tempPath.c_str(), target.c_str(), flags)) return true;
    if (written) fail();
    // Still open: the file goes as soon as the handle closes, whatever its sharing.
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    if (!SetFileInformationByHandle(temp.h, FileDispositionInfo, &dispose, sizeof dispose)) {
        temp.close();
        DeleteFileW(tempPath.c_str());
    }
    return false;
}

// The regular file `path` stands for: the path itself, or, when it is a symlink (a reparse
// point), the final path of what it leads to.
bool resolveRegular(const std::wstring& path, std::wstring& target) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return fail();
    target = path;
    Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return fail();
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.h) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return failWith(ERROR_DIRECTORY);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        std::wstring final(MAX_PATH, L'\0');
        DWORD n = GetFinalPathNameByHandleW(file.h, final.data(), static_cast<DWORD>(final.size()), 0);
        if (n >= final.size()) {
            final.resize(n + 1);
            n = GetFinalPathNameByHandleW(file.h, final.data(), static_cast<DWORD>(final.size()), 0);
        }
        if (n == 0 || n >= final.size()) return fail();
        final.resize(n);
        target = final;
    }
    return true;
}

}  // namespace

FileKind fileKind(const std::string& path) {
    std::wstring wide;
    if (!widen(path, wide)) return FileKind::Missing;
    if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
    // Opened without any access, which reads nothing and waits on nothing, to learn what it is
    // (and, for a symlink, what its target is).
    Handle file(CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return FileKind::Missing;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.h) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.h, &info))
        return FileKind::Other;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Other : FileKind::Regular;
}

bool folderExists(const std::string& folder) {
    std::wstring wide;
    if (!widen(folder, wide)) return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {

// One try of readFile; `error` gets the GetLastError value of a failed step (0 otherwise).
ReadResult readOnce(const std::wstring& path, std::size_t maxBytes, std::string& bytes, DWORD& error) {
    bytes.clear();
    error = 0;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                             error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH ||
                             error == ERROR_NOT_READY || error == ERROR_INVALID_DRIVE;
        return missing ? ReadResult::Missing : ReadResult::Unreadable;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ReadResult::NotRegular;
    {
        // Looked at without any access first (which reads and waits on nothing, and is not
        // refused by another program's sharing), so a device is never opened for reading.
        Handle probe(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (probe.valid() && GetFileType(probe.h) != FILE_TYPE_DISK) return ReadResult::NotRegular;
    }
    Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? ReadResult::Missing : ReadResult::Unreadable;
    }
    if (GetFileType(file.h) != FILE_TYPE_DISK) return ReadResult::NotRegular;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file.h, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return ReadResult::NotRegular;
    }
    bytes.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const DWORD piece = static_cast<DWORD>(std::min(maxBytes - got, kMaxChunk));
        DWORD n = 0;
        if (!ReadFile(file.h, bytes.data() + got, piece, &n, nullptr)) {
            error = GetLastError();
            bytes.clear();
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return ReadResult::Read;
}

}  // namespace

ReadResult readFile(const std::string& path, std::size_t maxBytes, std::string& bytes, int patienceMs) {
    bytes.clear();
    std::wstring wide;
    if (!widen(path, wide)) {
        failWith(ERROR_NO_UNICODE_TRANSLATION);
        return ReadResult::Missing;
    }
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        DWORD error = 0;
        const ReadResult result = readOnce(wide, maxBytes, bytes, error);
        if (result != ReadResult::Unreadable) return result;
        failWith(error);
        // Every refusal is waited on: a denied access too may be a file being replaced, or one
        // a scanner has just opened.
        if (GetTickCount64() - start + kRetryStepMs > static_cast<ULONGLONG>(std::max(0, patienceMs))) {
            return result;
        }
        Sleep(kRetryStepMs);
    }
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    return readFile(path, maxBytes, bytes, 0) == ReadResult::Read;
}

std::string lastError() {
    return lastFailure;
}

bool createFileExclusive(const std::string& path, const std::string& bytes) {
    std::wstring wide;
    if (!widen(path, wide)) return failWith(ERROR_NO_UNICODE_TRANSLATION);
    // Anything there, a dangling symlink too, keeps its place.
    if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return failWith(ERROR_FILE_EXISTS);
    std::wstring folder;
    std::wstring name;
    splitPath(wide, folder, name);
    if (name.empty()) return failWith(ERROR_INVALID_NAME);
    std::wstring tempPath;
    Handle temp(openTemp(folder, name, tempPath));
    if (!temp.valid()) return false;
    return commitTemp(temp, tempPath, wide, bytes, false);
}

bool replaceFileAtomically(const std::string& path, const std::string& bytes) {
    std::wstring wide;
    std::wstring target;
    if (!widen(path, wide)) return failWith(ERROR_NO_UNICODE_TRANSLATION);
    if (!resolveRegular(wide, target)) return false;
    // A read-only file is one its owner protects: it is not replaced, here as in the system's own
    // rename (a file system or emulation that would rename over it anyway is not asked).
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return failWith(ERROR_ACCESS_DENIED);
    }
    std::wstring folder;
    std::wstring name;
    splitPath(target, folder, name);
    if (name.empty()) return failWith(ERROR_INVALID_NAME);
    std::wstring tempPath;
    Handle temp(openTemp(folder, name, tempPath));
    if (!temp.valid()) return false;
    return commitTemp(temp, tempPath, target, bytes, true);
}

void removeStaleTempFiles(const std::string& folder, const std::string& fileName) {
    std::wstring where;
    if (folder.empty()) {
        where = L".\\";
    } else if (!widen(folder, where)) {
        return;
    } else if (!isSeparator(where.back())) {
        where += L'\\';
    }
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((where + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        unsigned long processId = 0;
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
            !tempFileOwner(fileName, narrow(found.cFileName), processId)) {
            continue;
        }
        // Opened with no sharing at all: this fails while its writer still has it open, and
        // succeeds only for a temp whose writer is gone. Closing the handle deletes it.
        const std::wstring temp = where + found.cFileName;
        Handle file(CreateFileW(temp.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace fileio
