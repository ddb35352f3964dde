// sdlPlatform.cpp — the desktop backend's process-wide parts: SDL's start and end, the options
// from the command line, the end of the process, and the save folder with its messages.
//
// The window and display are in sdlWindow.cpp, the message loop and timers in sdlLoop.cpp, the
// input in sdlInput.cpp and the sound in sdlAudio.cpp.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "lang/text.h"
#include "platform/platform.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/sdlBackend.h"
#include "platform/sdl/sdlState.h"

namespace {

constexpr Uint32 kSdlSubsystems = SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS;

}  // namespace

namespace sdlbackend {

BackendState backend;

bool initSdl() {
    if (SDL_WasInit(kSdlSubsystems) == kSdlSubsystems) return true;
    // The window closes through its own close event; SDL must not add a quit event of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Whole-number scaling of a pixel picture: nearest neighbour keeps it crisp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A puzzle waits for the player without input for minutes: the screen saver may come, and
    // the desktop's compositor stays on for a window that is not full screen.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Skytally");
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
    // Windows: the game draws real pixels on every display (its manifest says so too), and window
    // sizes are in those pixels, so a whole multiple of the picture stays one at 125% or 150%
    // instead of being stretched and blurred by the system.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
#endif
    if (SDL_InitSubSystem(kSdlSubsystems) != 0) return false;
    // With no display at all SDL falls back to drivers that show nothing; a game nobody can see
    // or close would just run on. Only an explicit SDL_VIDEODRIVER may pick them.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(kSdlSubsystems);
        return false;
    }
    backend.logAnswers = SDL_getenv("SKY_ANSWER_LOG") != nullptr;
    if (backend.raiseEventType.load() == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1)) return false;
        backend.raiseEventType.store(type);
    }
    return true;
}

}  // namespace sdlbackend

namespace desktop {

void configure(const Options& options) {
    sdlbackend::backend.options = options;
}

void shutdown() {
    // A start from now on finds no instance and runs; this one is ending.
    sdlbackend::releaseInstance();
    sdlbackend::resetTimers();
    if (SDL_WasInit(kSdlSubsystems) != 0) SDL_QuitSubSystem(kSdlSubsystems);
}

void endProcess(int status) {
    sdlbackend::releaseInstance();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace desktop

namespace platform {

#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr char kDataFolderName[] = "Skytally";
#else
constexpr char kSeparator = '/';
constexpr char kDataFolderName[] = "skytally";
#endif

std::string dataFolder() {
    static std::string folder;
    if (!folder.empty()) return folder;
    if (!sdlbackend::backend.options.saveDir.empty()) {
        folder = sdlbackend::backend.options.saveDir;
        if (folder.back() != '/' && folder.back() != kSeparator) folder += kSeparator;
        // Made when missing; when that fails the game runs on what it has in memory. The name
        // is UTF-8, which a path takes as such only from char8_t (Windows reads char as ANSI).
        std::error_code ignored;
        std::filesystem::create_directories(std::u8string(folder.begin(), folder.end()), ignored);
        return folder;
    }
    // The per-user data folder, made by SDL when missing: ~/.local/share/skytally/, or
    // %APPDATA%\Skytally\ on Windows (SDL reads that through the UTF-16 API and gives UTF-8).
    if (char* pref = SDL_GetPrefPath("", kDataFolderName); pref != nullptr) {
        folder = pref;
        SDL_free(pref);
    } else {
        // No usable home or data folder (HOME unset, XDG_DATA_HOME not writable): beside the
        // executable, where the game kept its file originally, else the current folder. Said
        // once, so the player knows where the progress goes (or that it stays in memory, when
        // that folder cannot be written either).
        if (char* base = SDL_GetBasePath(); base != nullptr) {
            folder = base;
            SDL_free(base);
        } else {
            folder = "./";
        }
        // TRANSLATORS: {1} is SDL's reason, {2} the folder the game uses instead.
        const std::string text =
            lang::fill(lang::tr(TR("the per-user data folder cannot be used ({1}); game.dat is kept in {2}")),
                       {SDL_GetError(), folder});
        std::fprintf(stderr, "skytally: %s\n", text.c_str());
    }
    return folder;
}

void filesChanged() {}

void saveProblem(const std::string& text) {
    desktop::printMessage("skytally: " + text + "\n", true);
}

}  // namespace platform
