// winprobe.cpp — what the Windows window test asks Windows itself (built with mingw-w64, run
// under Wine):
//   winprobe manifest EXE     prints the application manifest embedded in EXE; status 1 if none
//   winprobe window TITLE     prints "client W H window L T R B work L T R B" for the top-level
//                             window titled TITLE: its client area, its outer rectangle and the
//                             usable area of its monitor; status 1 if there is no such window
//   winprobe hold FILE MS     opens FILE without any sharing (as a backup or sync program may),
//                             prints "held", keeps it MS milliseconds, then lets it go
//   winprobe endsession TITLE tells the window titled TITLE that the session ends (a log off), as
//                             Windows does before it ends the process; status 1 if no window
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring wide(const char* text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    out.resize(out.size() - 1);
    return out;
}

int manifest(const char* exe) {
    HMODULE module =
        LoadLibraryExW(wide(exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return 1;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found == nullptr) return 1;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return 1;
    std::fwrite(data, 1, SizeofResource(module, found), stdout);
    return 0;
}

int window(const char* title) {
    HWND w = FindWindowW(nullptr, wide(title).c_str());
    if (w == nullptr) return 1;
    RECT client{};
    RECT outer{};
    GetClientRect(w, &client);
    GetWindowRect(w, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    std::printf("client %ld %ld window %ld %ld %ld %ld work %ld %ld %ld %ld\n", client.right - client.left,
                client.bottom - client.top, outer.left, outer.top, outer.right, outer.bottom, work.left,
                work.top, work.right, work.bottom);
    return 0;
}

int hold(const char* file, const char* ms) {
    HANDLE h = CreateFileW(wide(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 1;
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::atol(ms)));
    CloseHandle(h);
    return 0;
}

int endSession(const char* title) {
    HWND w = FindWindowW(nullptr, wide(title).c_str());
    if (w == nullptr) return 1;
    SendMessageW(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    SendMessageW(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "manifest" && argc == 3) return manifest(argv[2]);
    if (command == "window" && argc == 3) return window(argv[2]);
    if (command == "hold" && argc == 4) return hold(argv[2], argv[3]);
    if (command == "endsession" && argc == 3) return endSession(argv[2]);
    std::fprintf(stderr, "usage: winprobe manifest EXE | window TITLE | hold FILE MS | endsession TITLE\n");
    return 2;
}
