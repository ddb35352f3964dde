// sessionEnd.cpp — the end of the Windows session (log off, shut down, restart) reaches the game.
//
// Windows asks every window first (WM_QUERYENDSESSION) and then tells it (WM_ENDSESSION); once
// the window procedure has returned from the second, the process may be ended on the spot, with
// no quit event ever run. SDL passes neither on, so the game window's procedure is wrapped here:
// WM_ENDSESSION with the session really ending hands the game a SessionEnd at once, on the game
// thread (the window procedure runs inside the loop's wait), before Windows goes on. Elsewhere the
// session's end comes as SIGTERM, which SDL turns into its quit event: nothing to do.
#include "platform/platform.h"
#include "platform/sdl/sdlBackend.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// After windows.h, which it builds on.
#include <SDL.h>
#include <SDL_syswm.h>

namespace {

WNDPROC sdlProcedure = nullptr;

LRESULT CALLBACK sessionProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENDSESSION && wParam != 0) {
        platform::Event end;
        end.type = platform::EventType::SessionEnd;
        sdlbackend::deliver(end);
    }
    return CallWindowProcW(sdlProcedure, window, message, wParam, lParam);
}

}  // namespace

namespace sdlbackend {

void watchSessionEnd(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS)
        return;
    const LONG_PTR previous =
        SetWindowLongPtrW(info.info.win.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sessionProcedure));
    sdlProcedure = reinterpret_cast<WNDPROC>(previous);
}

}  // namespace sdlbackend

#else

namespace sdlbackend {

void watchSessionEnd(SDL_Window*) {}

}  // namespace sdlbackend

#endif
