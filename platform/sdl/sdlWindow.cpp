// sdlWindow.cpp — the desktop backend's window and display: one SDL window, sized and placed to
// fit its display and full screen on request, with an RGB565 streaming texture behind the frame
// memory, scaled by whole multiples; also the message boxes.
//
// The game skips the frames that would draw the picture on screen again, but a frame it draws
// may still come out equal to it (a tap on nothing). The frame memory it draws into is therefore
// a copy kept here: endDraw compares it with the frame shown last and uploads and presents only a
// changed one.
//
// Everything here runs on the game thread.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/sdlBackend.h"
#include "platform/sdl/sdlState.h"
#include "resources/catalogue.h"
#include "resources/resources.h"

using sdlbackend::backend;

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// Around the picture when the window is larger than a whole multiple of it: the dark blue at the
// top of the board's background, so the board seems to go on.
constexpr Uint8 kLetterbox[3] = {0x0A, 0x1A, 0x4C};

// Where the picture sits in the window, in output pixels: the largest whole multiple of
// 240 x 320 that fits, centred.
struct Placement {
    SDL_Rect rect{0, 0, kScreenWidth, kScreenHeight};
    int scale = 1;
};

Placement placement() {
    Placement p;
    int w = kScreenWidth;
    int h = kScreenHeight;
    if (backend.renderer != nullptr) SDL_GetRendererOutputSize(backend.renderer, &w, &h);
    p.scale = std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
    p.rect.w = kScreenWidth * p.scale;
    p.rect.h = kScreenHeight * p.scale;
    p.rect.x = (w - p.rect.w) / 2;
    p.rect.y = (h - p.rect.h) / 2;
    return p;
}

// Shows the texture as it is: after a frame, and whenever the window needs repainting.
void showPicture() {
    if (backend.renderer == nullptr) return;
    SDL_SetRenderDrawColor(backend.renderer, kLetterbox[0], kLetterbox[1], kLetterbox[2], 255);
    SDL_RenderClear(backend.renderer);
    if (backend.texture != nullptr) {
        const Placement p = placement();
        SDL_RenderCopy(backend.renderer, backend.texture, nullptr, &p.rect);
    }
    SDL_RenderPresent(backend.renderer);
}

// A window position (SDL's window coordinates) as a screen pixel. Outside the picture the
// result is outside 0..239 x 0..319.
void toScreen(int windowX, int windowY, int* x, int* y) {
    int winW = 1;
    int winH = 1;
    SDL_GetWindowSize(backend.window, &winW, &winH);
    int outW = winW;
    int outH = winH;
    if (backend.renderer != nullptr) SDL_GetRendererOutputSize(backend.renderer, &outW, &outH);
    // Window coordinates are points; on a high-density display a point covers several pixels.
    const long px = static_cast<long>(windowX) * outW / std::max(1, winW);
    const long py = static_cast<long>(windowY) * outH / std::max(1, winH);
    const Placement p = placement();
    auto floorDiv = [](long a, long d) { return static_cast<int>(a >= 0 ? a / d : -((-a + d - 1) / d)); };
    *x = floorDiv(px - p.rect.x, p.scale);
    *y = floorDiv(py - p.rect.y, p.scale);
}

// The game has the focus while the window has the input focus and is not minimised. The window
// counts as focused until SDL says otherwise: without a window manager (a bare X server) no
// focus event ever comes, and the game must still run.
void updateActive() {
    const bool now = backend.hasFocus && !backend.minimized;
    if (now == backend.active) return;
    backend.active = now;
    platform::Event e;
    e.type = now ? platform::EventType::FocusGained : platform::EventType::FocusLost;
    sdlbackend::deliver(e);
}

// The window's first size when no --scale is given: twice the screen, or more on a tall display
// (the picture filling about 60% of its usable height), or less when twice does not fit.
int defaultScale() {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return desktop::kDefaultScale;
    int scale = std::max(desktop::kDefaultScale, usable.h * 6 / 10 / kScreenHeight);
    while (scale > 1 && (kScreenHeight * scale > usable.h || kScreenWidth * scale > usable.w)) --scale;
    return std::min(scale, desktop::kMaxScale);
}

void toggleFullscreen() {
    if (backend.window == nullptr) return;
    if ((SDL_GetWindowFlags(backend.window) & SDL_WINDOW_FULLSCREEN) == 0) {
        SDL_GetWindowSize(backend.window, &backend.windowedWidth, &backend.windowedHeight);
        SDL_SetWindowFullscreen(backend.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(backend.window, 0);
        // Back to the size it had: not every window manager (or none) restores it.
        SDL_SetWindowSize(backend.window, backend.windowedWidth, backend.windowedHeight);
    }
    showPicture();
}

// Gives the window the game's icon (the embedded 64 x 64 RGBA picture); without it the window
// keeps the desktop's default.
void setWindowIcon(SDL_Window* window) {
    constexpr int kIconSize = 64;
    const resources::ResourceEntry* icon =
        resources::findResource(kWindowIcon, resourceType(ResourceKind::Icon));
    if (icon == nullptr || icon->size != static_cast<std::size_t>(kIconSize * kIconSize * 4)) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon->data), kIconSize, kIconSize, 32,
                                           kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Makes the new window at `scale` fit the usable area of its display with its title bar and
// borders: a smaller whole scale when it does not, and moved inside the area when it sticks out
// (a title bar off the screen cannot be dragged back). Returns the scale kept.
int fitOnDisplay(SDL_Window* window, int scale) {
    SDL_Rect usable{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return scale;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const int fitting = desktop::fittingScale(scale, usable.w, usable.h, left + right, top + bottom);
    if (fitting != scale) SDL_SetWindowSize(window, kScreenWidth * fitting, kScreenHeight * fitting);
    const int outerWidth = kScreenWidth * fitting + left + right;
    const int outerHeight = kScreenHeight * fitting + top + bottom;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    const bool inside = x - left >= usable.x && y - top >= usable.y &&
                        x - left + outerWidth <= usable.x + usable.w &&
                        y - top + outerHeight <= usable.y + usable.h;
    if (!inside) {
        SDL_SetWindowPosition(window, usable.x + left + std::max(0, (usable.w - outerWidth) / 2),
                              usable.y + top + std::max(0, (usable.h - outerHeight) / 2));
    }
    return fitting;
}

}  // namespace

namespace sdlbackend {

SDL_Window* window() {
    return backend.window;
}

void deliver(const platform::Event& e) {
    if (backend.proc == nullptr) return;
    if (!backend.proc(e)) platform::defaultWindowProc(e);
}

void windowToScreen(int windowX, int windowY, int* x, int* y) {
    toScreen(windowX, windowY, x, y);
}

void switchFullscreen() {
    toggleFullscreen();
}

// The window's close button, and SDL's quit (SIGINT, SIGTERM): the same two events as
// requestQuit sends, so every way out of the game takes one path.
void closeRequested() {
    platform::Event inactive;
    inactive.type = platform::EventType::Activate;
    inactive.id = 0;
    sdlbackend::deliver(inactive);
    platform::Event close;
    close.type = platform::EventType::Close;
    sdlbackend::deliver(close);
}

void onWindowEvent(const SDL_Event& ev) {
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            backend.hasFocus = true;
            updateActive();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            backend.hasFocus = false;
            updateActive();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            backend.minimized = true;
            updateActive();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            backend.minimized = false;
            updateActive();
            showPicture();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            showPicture();
            break;
        default:
            break;
    }
}

void raiseWindow() {
    if (backend.window == nullptr) return;
    if ((SDL_GetWindowFlags(backend.window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(backend.window);
    SDL_RaiseWindow(backend.window);
}

}  // namespace sdlbackend

namespace desktop {

FrameCounts frameCounts() {
    return backend.frames;
}

}  // namespace desktop

namespace platform {

void defaultWindowProc(const Event& event) {
    if (event.type == EventType::Close) destroyWindow();
}

bool createWindow(const char* title, WindowProc proc) {
    if (backend.window != nullptr || !sdlbackend::initSdl()) return false;
    // Within the display's usable area from the start; its title bar and borders are known once
    // the window exists (fitOnDisplay).
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    int scale = desktop::fittingScale(backend.options.scale > 0 ? backend.options.scale : defaultScale(),
                                      usable.w, usable.h, 0, 0);
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (backend.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    backend.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      kScreenWidth * scale, kScreenHeight * scale, flags);
    if (backend.window == nullptr) return false;
    SDL_SetWindowMinimumSize(backend.window, kScreenWidth, kScreenHeight);
    setWindowIcon(backend.window);
    sdlbackend::watchSessionEnd(backend.window);
    if (!backend.options.fullscreen) scale = fitOnDisplay(backend.window, scale);
    backend.windowedWidth = kScreenWidth * scale;
    backend.windowedHeight = kScreenHeight * scale;
    backend.renderer = SDL_CreateRenderer(backend.window, -1, 0);
    if (backend.renderer == nullptr) {
        SDL_DestroyWindow(backend.window);
        backend.window = nullptr;
        return false;
    }
    backend.proc = proc;
    backend.quit = false;
    backend.hasFocus = true;
    backend.minimized = false;
    backend.active = true;
    sdlbackend::resetInput();
    backend.frames = {};
    showPicture();
    Event e;
    e.type = EventType::Create;
    sdlbackend::deliver(e);
    return true;
}

void destroyWindow() {
    if (backend.window == nullptr) return;
    // Off the screen first: what follows (the game's tear-down, the renderer's) is not seen.
    SDL_HideWindow(backend.window);
    Event e;
    e.type = EventType::Destroy;
    sdlbackend::deliver(e);
    backend.proc = nullptr;
    if (backend.texture != nullptr) SDL_DestroyTexture(backend.texture);
    backend.texture = nullptr;
    backend.displayOpen = false;
    SDL_DestroyRenderer(backend.renderer);
    backend.renderer = nullptr;
    SDL_DestroyWindow(backend.window);
    backend.window = nullptr;
}

void sendEvent(const Event& event) {
    sdlbackend::deliver(event);
}

// SDL already keeps the mouse captured while a button is held, so a release outside the window
// still arrives; the flag only records the request.
void captureStylus() {
    backend.captured = true;
}
void releaseStylus() {
    backend.captured = false;
}

void messageBox(const char* text, const char* caption, unsigned style) {
    // The icon bits of the style: 0x10 stop, 0x30 exclamation, 0x40 information.
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    switch (style & 0xF0) {
        case 0x10:
            flags = SDL_MESSAGEBOX_ERROR;
            break;
        case 0x30:
            flags = SDL_MESSAGEBOX_WARNING;
            break;
        default:
            break;
    }
    if (SDL_ShowSimpleMessageBox(flags, caption, text, backend.window) != 0) {
        // No way to show a box (no display at all): the text still reaches the user.
        SDL_Log("%s %s", caption, text);
    }
}

bool openDisplay() {
    if (backend.renderer == nullptr) return false;
    if (backend.texture == nullptr) {
        backend.texture = SDL_CreateTexture(backend.renderer, SDL_PIXELFORMAT_RGB565,
                                            SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
        if (backend.texture == nullptr) return false;
        // The frame memory has the texture's own row step, so the game sees the geometry of
        // the real frame memory. Learn it once.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(backend.texture, nullptr, &pixels, &pitch) != 0 || pitch < kScreenWidth * 2) {
            SDL_DestroyTexture(backend.texture);
            backend.texture = nullptr;
            return false;
        }
        std::memset(pixels, 0, static_cast<std::size_t>(pitch) * kScreenHeight);
        SDL_UnlockTexture(backend.texture);
        backend.pitch = pitch;
        backend.frame.assign(static_cast<std::size_t>(pitch) * kScreenHeight, 0);
        backend.shown.clear();
    }
    backend.displayOpen = true;
    backend.suspended = false;
    return true;
}

void openInput() {
    backend.inputOpen = true;
    sdlbackend::openControllers();
}

void closeDisplay() {
    backend.drawing = false;
    backend.displayOpen = false;
}

void closeInput() {
    backend.inputOpen = false;
    sdlbackend::closeControllers();
}

DisplayProperties displayProperties() {
    return DisplayProperties{kScreenWidth, kScreenHeight, 2, backend.pitch, 16, kFormatRgb565};
}

uint8_t* beginDraw() {
    if (!backend.displayOpen || backend.suspended || backend.texture == nullptr || backend.drawing)
        return nullptr;
    backend.drawing = true;
    return backend.frame.data();
}

void endDraw() {
    if (!backend.drawing) return;
    backend.drawing = false;
    ++backend.frames.presented;
    const bool changed = backend.shown != backend.frame;
    backend.rest.framePresented(changed);
    if (!changed) return;  // the window shows this picture already
    if (SDL_UpdateTexture(backend.texture, nullptr, backend.frame.data(), backend.pitch) != 0) return;
    backend.shown = backend.frame;
    ++backend.frames.uploaded;
    showPicture();
    if (backend.unansweredInput != 0) {
        std::fprintf(stderr, "skytally: answered in %u ms\n",
                     static_cast<unsigned>(SDL_GetTicks() - backend.unansweredInput));
        backend.unansweredInput = 0;
    }
}

void suspendDisplay() {
    backend.suspended = true;
}

void resumeDisplay() {
    backend.suspended = false;
}

}  // namespace platform
