// sdlControllerTest.cpp — game controllers on the desktop backend, driven through SDL's virtual
// joystick: buttons and the left stick as the game's pad buttons, and a controller plugged in
// and pulled out while the game runs.
//
// The virtual controller goes through SDL's whole path (device added, controller opened, its
// state polled into events by the real message loop), so what is tested is the backend's own
// handling of controllers as a player's would be met.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/sdlBackend.h"

namespace {

using platform::Event;
using platform::EventType;

std::vector<Event> padEvents;
bool guardFired = false;

bool recordingProc(const Event& e) {
    if (e.type == EventType::PadDown || e.type == EventType::PadUp) padEvents.push_back(e);
    if (e.type == EventType::Close) return false;
    if (e.type == EventType::Destroy) platform::postQuit(0);
    return true;
}

void guard(int) {
    guardFired = true;
    platform::postQuit(1);
}

void quitNow(int) {
    platform::postQuit(0);
}

class SdlController : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
        // SDL hands controller events only to a focused window; the dummy driver's never is.
        SDL_setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        padEvents.clear();
        guardFired = false;
        desktop::configure({});
        ASSERT_TRUE(platform::createWindow("Skytally v1.0", recordingProc));
        platform::openInput();
    }

    void TearDown() override {
        if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        platform::closeInput();
        platform::destroyWindow();
        desktop::shutdown();
    }

    // Runs the loop for `ms`: long enough for SDL to poll the virtual device into events.
    static bool runFor(int ms) {
        platform::setTimer(998, ms, quitNow);
        platform::setTimer(999, 5000, guard);
        platform::runMessageLoop();
        platform::killTimer(998);
        platform::killTimer(999);
        return !guardFired;
    }

    // Plugs in a virtual controller with the standard buttons and axes.
    void plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Skytally test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        ASSERT_TRUE(runFor(50));
        ASSERT_EQ(sdlbackend::controllerCount(), 1)
            << "the controller plugged in while the game runs is opened";
    }

    void press(SDL_GameControllerButton button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0), 0) << SDL_GetError();
        ASSERT_TRUE(runFor(40));
    }

    void tilt(SDL_GameControllerAxis axis, Sint16 value) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, axis, value), 0) << SDL_GetError();
        ASSERT_TRUE(runFor(40));
    }

    std::vector<std::pair<EventType, int>> takeEvents() {
        std::vector<std::pair<EventType, int>> got;
        for (const Event& e : padEvents) got.emplace_back(e.type, e.id);
        padEvents.clear();
        return got;
    }

    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlController, ButtonsArriveAsThePadButtonsTheyAre) {
    plugIn();
    struct Case {
        SDL_GameControllerButton sdl;
        int want;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, platform::kPadA},
        {SDL_CONTROLLER_BUTTON_B, platform::kPadB},
        {SDL_CONTROLLER_BUTTON_X, platform::kPadX},
        {SDL_CONTROLLER_BUTTON_Y, platform::kPadY},
        {SDL_CONTROLLER_BUTTON_BACK, platform::kPadBack},
        {SDL_CONTROLLER_BUTTON_START, platform::kPadStart},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, platform::kPadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, platform::kPadRightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, platform::kPadDpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, platform::kPadDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, platform::kPadDpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, platform::kPadDpadRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        press(c.sdl, true);
        press(c.sdl, false);
        const std::vector<std::pair<EventType, int>> want = {{EventType::PadDown, c.want},
                                                             {EventType::PadUp, c.want}};
        EXPECT_EQ(takeEvents(), want);
    }
    // The guide button is the system's, not the game's.
    press(SDL_CONTROLLER_BUTTON_GUIDE, true);
    press(SDL_CONTROLLER_BUTTON_GUIDE, false);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(SdlController, TheLeftStickIsTheDpadWithoutChatter) {
    plugIn();
    tilt(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // under the press threshold: nothing
    EXPECT_TRUE(takeEvents().empty());
    tilt(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    tilt(SDL_CONTROLLER_AXIS_LEFTX, 14000);  // back a little, still held
    tilt(SDL_CONTROLLER_AXIS_LEFTX, 0);
    tilt(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    tilt(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // the right stick is not the d-pad
    const std::vector<std::pair<EventType, int>> want = {
        {EventType::PadDown, platform::kPadDpadRight},
        {EventType::PadUp, platform::kPadDpadRight},
        {EventType::PadDown, platform::kPadDpadUp},
        {EventType::PadUp, platform::kPadDpadUp},
    };
    EXPECT_EQ(takeEvents(), want);
}

TEST_F(SdlController, AControllerCanBePulledOutAndPluggedInAgain) {
    plugIn();
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0);
    device_ = -1;
    ASSERT_TRUE(runFor(50));
    EXPECT_EQ(sdlbackend::controllerCount(), 0);
    plugIn();
    press(SDL_CONTROLLER_BUTTON_A, true);
    press(SDL_CONTROLLER_BUTTON_A, false);
    const std::vector<std::pair<EventType, int>> want = {{EventType::PadDown, platform::kPadA},
                                                         {EventType::PadUp, platform::kPadA}};
    EXPECT_EQ(takeEvents(), want);
}

}  // namespace
