// singleInstanceWindows.cpp — one running game per save folder on Windows: a named mutex, and
// the second start brings the running game's window to the front itself.
//
// The mutex's name is derived from the save folder's identity: the serial number of its volume
// and its file index, read from the opened folder. Every way to name one folder (its short 8.3
// name, another drive letter or share leading to it, other case or separators) gives the same
// name, so two games on one game.dat cannot run, while two with different --save-dir folders run
// side by side. Only a folder that cannot be opened (it does not exist) is named by its full
// path, case folded, as Windows compares paths. A mutex belongs to the kernel: it vanishes with
// the last handle, so a crashed game never blocks the next start.
//
// Beside the mutex the instance publishes its process id in a small named memory block. The
// second start looks for a visible top-level window of that process with the game's title and
// raises it: the process the user just started may take the foreground, an instance in the
// background may not. No thread of the instance is involved.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/files/utf16.h"
#include "platform/platform.h"
#include "platform/sdl/sdlBackend.h"

namespace {

// How long a second start keeps looking for the window of an instance that holds the mutex but
// has no window yet (it is starting up) or any more (it is ending: then the mutex comes free
// and this start takes it).
constexpr auto kFindPatience = std::chrono::milliseconds(3000);
constexpr auto kRetryStep = std::chrono::milliseconds(50);

using utf16::widen;

// The folder's identity, "<volume serial>-<file index>" in hex; empty when it cannot be opened.
std::wstring folderIdentity(const std::wstring& path) {
    // Opened for nothing but its attributes, shared every way: no program is hindered by it.
    HANDLE folder = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(folder, &info) != 0 &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(folder);
    if (!known) return {};
    wchar_t text[40];
    std::swprintf(text, 40, L"%08lx-%08lx%08lx", static_cast<unsigned long>(info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(info.nFileIndexHigh),
                  static_cast<unsigned long>(info.nFileIndexLow));
    return text;
}

}  // namespace

namespace sdlbackend {

std::wstring instanceName(const std::string& folder) {
    std::wstring path = widen(folder.empty() ? std::string(".") : folder);
    if (const std::wstring identity = folderIdentity(path); !identity.empty()) {
        return L"Local\\Skytally-" + identity;
    }
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n > 0) {
        std::wstring full(n, L'\0');
        const DWORD m = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
        if (m > 0 && m < n) {
            full.resize(m);
            path = full;
        }
    }
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    if (!path.empty()) CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    // FNV-1a over the UTF-16 units: kernel object names may not contain '\' after the prefix,
    // and a path can be longer than a name may be.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (wchar_t c : path) {
        hash = (hash ^ static_cast<uint16_t>(c)) * 0x100000001b3ull;
    }
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\Skytally-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace sdlbackend

namespace {

struct Instance {
    HANDLE mutex = nullptr;
    HANDLE pidBlock = nullptr;

    ~Instance() { release(); }

    void release() {
        if (pidBlock != nullptr) CloseHandle(pidBlock);
        if (mutex != nullptr) CloseHandle(mutex);
        pidBlock = nullptr;
        mutex = nullptr;
    }

    // This process is the instance: publish its id for a second start.
    void publish(const std::wstring& name) {
        pidBlock = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD),
                                      (name + L"-pid").c_str());
        if (pidBlock == nullptr) return;
        if (void* view = MapViewOfFile(pidBlock, FILE_MAP_WRITE, 0, 0, sizeof(DWORD)); view != nullptr) {
            *static_cast<volatile DWORD*>(view) = GetCurrentProcessId();
            UnmapViewOfFile(view);
        }
    }
};

Instance& instance() {
    static Instance i;
    return i;
}

// The process id the instance published, or 0.
DWORD publishedProcess(const std::wstring& name) {
    HANDLE block = OpenFileMappingW(FILE_MAP_READ, FALSE, (name + L"-pid").c_str());
    if (block == nullptr) return 0;
    DWORD pid = 0;
    if (const void* view = MapViewOfFile(block, FILE_MAP_READ, 0, 0, sizeof(DWORD)); view != nullptr) {
        pid = *static_cast<const volatile DWORD*>(view);
        UnmapViewOfFile(view);
    }
    CloseHandle(block);
    return pid;
}

struct WindowSearch {
    DWORD process = 0;
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->process || !IsWindowVisible(window)) return TRUE;
    wchar_t text[128];
    const int n = GetWindowTextW(window, text, 128);
    if (n <= 0 || search->title != std::wstring(text, static_cast<std::size_t>(n))) return TRUE;
    search->found = window;
    return FALSE;
}

// Brings the game window of process `pid` to the front; false when it has none (yet).
bool raiseWindowOf(DWORD pid, const char* title) {
    if (pid == 0) return false;
    WindowSearch search;
    search.process = pid;
    search.title = widen(title);
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) return false;
    if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
    // The instance may take the foreground itself later (SDL does on a restore), and this
    // process may give it now, as the one the user started. Raising it to the top of the
    // stacking order as well covers a foreground request the system refuses.
    AllowSetForegroundWindow(pid);
    SetWindowPos(search.found, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(search.found);
    return true;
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
    if (self.mutex != nullptr) return false;  // this process is the instance already
    const std::wstring name = sdlbackend::instanceName(dataFolder());
    const auto giveUp = std::chrono::steady_clock::now() + kFindPatience;
    for (;;) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        if (mutex == nullptr) return false;  // no mutex to be had: run unguarded rather than not at all
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            self.mutex = mutex;
            self.publish(name);
            return false;
        }
        // Another process has it: an instance runs. Our handle would keep its mutex alive after
        // it ends, so it goes before the next look.
        CloseHandle(mutex);
        if (raiseWindowOf(publishedProcess(name), title)) return true;
        if (std::chrono::steady_clock::now() >= giveUp) return true;
        std::this_thread::sleep_for(kRetryStep);
    }
}

}  // namespace platform
