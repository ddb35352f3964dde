// sdlBackend.h — what the desktop backend's own files share; the game never includes this.
#pragma once

#include <string>

struct SDL_Window;
union SDL_Event;

namespace platform {
struct Event;
}

namespace sdlbackend {

// The game window, or null when there is none (tests use it to resize and read back).
SDL_Window* window();

// Asks the game thread to bring the window to the front (a second start wants it). Safe to call
// from any thread, also before the window exists: the request then is simply dropped, since a
// window that is just being created comes up in front anyway.
void requestRaise();

// Stops answering second starts and gives up the instance lock (singleInstance.cpp). Called at
// the end of the game and again at process exit; does nothing when this process is not the
// instance.
void releaseInstance();

#ifdef _WIN32
// The kernel object name that guards save folder `folder` (UTF-8): "Local\Skytally-" and the
// folder's identity (its volume's serial number and its file index), so every path to one folder
// gives one name; for a folder that cannot be opened, a hash of its full path, case folded.
std::wstring instanceName(const std::string& folder);
#endif

// ---- between the start-up (sdlPlatform.cpp), the window (sdlWindow.cpp) and the message loop
// (sdlLoop.cpp); the state they share is in sdlState.h

// Starts SDL's video, timers and events once (later calls return true at once). False when that
// fails, also when SDL found no display and fell back to a driver that shows nothing, which only
// an explicit SDL_VIDEODRIVER may choose.
bool initSdl();

// The window's close button and SDL's quit (SIGINT, SIGTERM): deactivates the game, then asks
// its window to close, the same two events as requestQuit sends.
void closeRequested();
// An SDL_WINDOWEVENT: focus, minimise and restore reach the game; sizes and exposure repaint.
void onWindowEvent(const SDL_Event& ev);
// Brings the window to the front (restored when minimised); the loop calls it for requestRaise.
void raiseWindow();
// Hands the game a SessionEnd when the system's session ends under `window` (sessionEnd.cpp:
// Windows, whose log off can end the process with no quit event; elsewhere nothing is needed).
void watchSessionEnd(SDL_Window* window);

// Forgets every timer and the rest state (the desktop program's shutdown).
void resetTimers();

// ---- between the window (sdlWindow.cpp), the message loop (sdlLoop.cpp) and the input
// (sdlInput.cpp)

// Hands an event to the window procedure (and to the default handling when it declines).
void deliver(const platform::Event& e);
// A window position as a screen pixel; outside the picture the result is outside 0..239 x 0..319.
void windowToScreen(int windowX, int windowY, int* x, int* y);
// F11 and Alt+Enter: full screen on and off.
void switchFullscreen();

// Turns an input event (mouse, keyboard, game controller) into the game's events. Returns false
// for every other event, which the window's own dispatch handles.
bool dispatchInput(const SDL_Event& ev);
// Forgets a press in progress (a new window starts with no stylus or key held).
void resetInput();
// Starts and stops listening to game controllers: those plugged in now and any that come later.
void openControllers();
void closeControllers();
// The game controllers open now (tests).
int controllerCount();

}  // namespace sdlbackend
