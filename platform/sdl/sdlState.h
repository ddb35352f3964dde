// sdlState.h — the state the desktop backend's window (sdlWindow.cpp), message loop (sdlLoop.cpp)
// and start-up (sdlPlatform.cpp) share; only those files include it.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/restFrames.h"
#include "platform/sdl/desktop.h"

namespace sdlbackend {

// Used on the game thread only, except raiseEventType.
struct BackendState {
    // The window, its procedure and what draws it.
    platform::WindowProc proc = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // what the window shows, 240 x 320 RGB565
    // The frame memory and the display's open, suspended and drawing states.
    int pitch = platform::kScreenWidth * 2;  // the texture's row step in bytes, also the frame memory's
    std::vector<uint8_t> frame;              // the frame memory the game draws into
    std::vector<uint8_t> shown;              // the frame in the texture; empty until the first upload
    bool displayOpen = false;
    bool suspended = false;
    bool drawing = false;  // between beginDraw and endDraw
    // The input's requests, only recorded (SDL delivers the input itself).
    bool inputOpen = false;
    bool captured = false;
    // Whether the game has the focus, and the window's size to go back to from full screen.
    bool hasFocus = true;  // as SDL last said; true until it says otherwise (see updateActive)
    bool minimized = false;
    bool active = true;     // what the window procedure was last told
    int windowedWidth = 0;  // the window's size before it went full screen
    int windowedHeight = 0;
    // The message loop: the quit request, the rest of an unchanging picture, the raise event.
    bool quit = false;
    int exitCode = 0;
    platform::RestFrames rest;
    std::atomic<Uint32> raiseEventType{0};  // registered by initSdl; read from any thread
    // The program's options, and the frames of the present window.
    desktop::Options options;
    desktop::FrameCounts frames;
    // With SKY_ANSWER_LOG set in the environment, every new picture shown after input says on
    // stderr how long after the input it came ("skytally: answered in N ms"), for the benchmark
    // of taps and keys: the SDL time stamp of the first input (a button's release, a key's press)
    // that no new picture has answered yet, 0 when none waits.
    bool logAnswers = false;
    Uint32 unansweredInput = 0;
};
extern BackendState backend;

}  // namespace sdlbackend
