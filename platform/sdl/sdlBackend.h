// sdlBackend.h — what the desktop backend's own files share; the game never includes this.
#pragma once

#include <string>

struct SDL_Window;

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

}  // namespace sdlbackend
