// padGameTest.cpp — the desktop game played with a game controller alone: the real shell, game
// and SDL backend in this process, a controller plugged in through SDL's virtual joystick while
// the game runs, and nothing but its buttons from the home menu through the tutorial to a tower
// on the board and back home. pad.sh runs it on a private X server.
//
// A timer of the test drives the pad from inside the game's own message loop: each tick presses
// or lets go of one button, so SDL polls every change into the events the game then gets.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/shell.h"
#include "game/gameState.h"
#include "platform/platform.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/sdlBackend.h"

namespace {

constexpr int kDriveTimer = 4242;
constexpr int kTickMs = 40;
constexpr int kMostTicks = 800;

struct Drive {
    int device = -1;
    SDL_Joystick* joystick = nullptr;
    int ticks = 0;
    int phase = 0;
    int held = -1;  // the SDL button held since the last tick, -1 for none
    std::vector<std::string> log;
    int placedOnFirstTile = -1;
    int selectedItem = -1;
    std::string failure;
};
Drive drive;

void setButton(int button, int down) {
    if (SDL_JoystickSetVirtualButton(drive.joystick, button, down) != 0) drive.failure = SDL_GetError();
}

// One press: down on this tick, up on the next.
bool pressed(int button) {
    if (drive.held < 0) {
        setButton(button, 1);
        drive.held = button;
        return false;
    }
    setButton(drive.held, 0);
    drive.held = -1;
    return true;
}

void step(int) {
    if (++drive.ticks > kMostTicks || !drive.failure.empty()) {
        if (drive.failure.empty())
            drive.failure = "the walk took too long at phase " + std::to_string(drive.phase);
        requestQuit();
        return;
    }
    const GameState& g = gameState;
    switch (drive.phase) {
        case 0: {  // the pad is plugged in while the game runs
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "Skytally test pad";
            drive.device = SDL_JoystickAttachVirtualEx(&desc);
            drive.joystick = drive.device >= 0 ? SDL_JoystickOpen(drive.device) : nullptr;
            if (drive.joystick == nullptr)
                drive.failure = std::string("no virtual joystick: ") + SDL_GetError();
            drive.phase = 1;
            break;
        }
        case 1:  // opened by the backend
            if (sdlbackend::controllerCount() == 1) drive.phase = 2;
            break;
        case 2:  // A on PLAY: a new installation opens the tutorial
            if (pressed(SDL_CONTROLLER_BUTTON_A) && g.screen == ScreenState::HelpIntroduction)
                drive.phase = 3;
            break;
        case 3:  // A through the tutorial, as taps go
            if (g.screen == ScreenState::Board) {
                drive.phase = 4;
            } else {
                (void)pressed(SDL_CONTROLLER_BUTTON_A);
            }
            break;
        case 4:  // Y: the first palette item
            if (pressed(SDL_CONTROLLER_BUTTON_Y)) drive.phase = 5;
            break;
        case 5:  // A: placed on the focused first tile once the release has come through
            if (pressed(SDL_CONTROLLER_BUTTON_A)) drive.phase = 6;
            break;
        case 6:
            drive.placedOnFirstTile = g.placed[0][0];
            drive.selectedItem = g.selectedItem;
            drive.phase = 7;
            break;
        case 7:  // Back: home
            if (pressed(SDL_CONTROLLER_BUTTON_BACK)) drive.phase = 8;
            break;
        case 8:  // the release comes through
            drive.phase = 9;
            break;
        default:
            if (g.screen != ScreenState::HomeMenu) drive.failure = "Back did not go home";
            requestQuit();
            return;
    }
}

TEST(PadGame, PlaysFromTheMenuToATowerWithTheControllerAlone) {
    // A controller's events go to a focused window; a private X server has no window manager to
    // hand out the focus.
    SDL_setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("DISPLAY") == nullptr) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("skytally-pad-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    desktop::Options options;
    options.saveDir = dir.string();
    desktop::configure(options);
    platform::setTimer(kDriveTimer, kTickMs, step);

    EXPECT_EQ(appMain(), 1) << startOutcomeText(startOutcome);

    if (drive.joystick != nullptr) SDL_JoystickClose(drive.joystick);
    if (drive.device >= 0) SDL_JoystickDetachVirtual(drive.device);
    desktop::shutdown();
    std::filesystem::remove_all(dir);
    EXPECT_EQ(drive.failure, "");
    EXPECT_EQ(drive.selectedItem, 0) << "Y selected the first palette item";
    EXPECT_EQ(drive.placedOnFirstTile, 1) << "A placed a tower of height 1 on the focused first tile";
}

}  // namespace
