// sdlInput.cpp — the desktop backend's input: the mouse as the stylus, the keyboard's keys as the
// game's key codes, and SDL game controllers as pad buttons, plugged in before or during play.
//
// Everything here runs on the game thread, inside the message loop's dispatch.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/inputNames.h"
#include "platform/platform.h"
#include "platform/sdl/sdlBackend.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

struct Input {
    bool stylusDown = false;                 // a StylusDown was delivered and its StylusUp is still due
    bool swallowed[SDL_NUM_SCANCODES] = {};  // keys whose press went to the window, not the game
    bool controllersOpen = false;
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        bool stick[4] = {};  // the left stick held past the threshold: up, down, left, right
    };
    std::vector<Pad> pads;
};
Input in;

bool insideScreen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void deliverEvent(platform::EventType type, int id, int repeat = 0) {
    platform::Event e;
    e.type = type;
    e.id = id;
    e.repeat = repeat;
    sdlbackend::deliver(e);
}

// ---------------------------------------------------------------- mouse

void onMouseButton(const SDL_Event& ev) {
    // The stylus has one tip: the left button (touches arrive as it too).
    if (ev.button.button != SDL_BUTTON_LEFT) return;
    platform::Event e;
    sdlbackend::windowToScreen(ev.button.x, ev.button.y, &e.x, &e.y);
    if (ev.type == SDL_MOUSEBUTTONDOWN) {
        // Presses on the letterbox are not on the screen.
        if (!insideScreen(e.x, e.y)) return;
        e.type = platform::EventType::StylusDown;
        in.stylusDown = true;
    } else {
        // A release ends the press wherever it happens, outside the picture too (the stylus is
        // captured): the game then finds no rectangle under it.
        if (!in.stylusDown) return;
        e.type = platform::EventType::StylusUp;
        in.stylusDown = false;
    }
    sdlbackend::deliver(e);
}

void onMouseMotion(const SDL_Event& ev) {
    if (!in.stylusDown) return;
    platform::Event e;
    e.type = platform::EventType::StylusMove;
    sdlbackend::windowToScreen(ev.motion.x, ev.motion.y, &e.x, &e.y);
    sdlbackend::deliver(e);
}

// ---------------------------------------------------------------- keyboard

// F11 and Alt+Enter switch full screen on and off.
bool fullscreenKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

// Alt, the system keys and whatever is pressed with Alt, Ctrl or the system key belong to the
// window system and its shortcuts, the way a window system sends them as system keys rather
// than key presses (and as the browser keeps them): a Ctrl+R meant for another program never
// resets the board. Shift is part of typing and stays.
bool systemKey(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
            return true;
        default:
            return (key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) != 0;
    }
}

// The game's key code of a key: letters by the key's meaning in the keyboard layout (the key
// that types "a" is 'A', Shift or not), digits of either row, the named keys (inputNames.h), 0 for the rest:
// modifiers, locks, function keys, Tab, Home, End, Insert and the like, which never reach the
// game (a keyboard's hundred keys are not the game's hardware buttons).
int gameKeyCode(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return platform::kKeyCodeA + (key.sym - SDLK_a);
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return platform::kKeyCode0 + (key.sym - SDLK_0);
    if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9) return platform::kKeyCode0 + 1 + (key.sym - SDLK_KP_1);
    if (key.sym == SDLK_KP_0) return platform::kKeyCode0;
    for (const platform::NamedKey& k : platform::kNamedKeys) {
        if (k.sdlKey == key.sym || (k.sdlKeypadKey != 0 && k.sdlKeypadKey == key.sym)) return k.code;
    }
    // A keyboard's own letters with marks ('é', 'ä', 'ñ', 'ł': SDL gives their character) are
    // their base letters, as a record's name takes A to Z only.
    if (key.sym > 0x7F && (key.sym & SDLK_SCANCODE_MASK) == 0) {
        const char letter = platform::baseLetter(static_cast<char32_t>(key.sym));
        if (letter != 0) return platform::kKeyCodeA + (letter - 'A');
    }
    return platform::kKeyCodeOther;
}

bool arrowKey(int code) {
    return code >= platform::kKeyCodeLeft && code <= platform::kKeyCodeDown;
}

void onKey(const SDL_Event& ev) {
    const SDL_Keysym& key = ev.key.keysym;
    const auto code = static_cast<std::size_t>(key.scancode);
    const bool known = code < SDL_NUM_SCANCODES;
    const int gameCode = gameKeyCode(key);
    if (ev.type == SDL_KEYDOWN) {
        const bool forWindow = fullscreenKey(key) || systemKey(key);
        if (known) in.swallowed[code] = forWindow;
        if (fullscreenKey(key)) {
            if (ev.key.repeat == 0) sdlbackend::switchFullscreen();
            return;
        }
        if (forWindow) return;
        // A held key is one press: its repeats would type a letter again, or let a held
        // Enter confirm the name and then tap on the board. Only the arrows repeat (the focus
        // walks on while one is held).
        if (ev.key.repeat != 0 && !arrowKey(gameCode)) return;
    } else {
        // The release of a key whose press went to the window goes there too, even when Alt
        // was let go first.
        const bool forWindow = known ? in.swallowed[code] : systemKey(key);
        if (known) in.swallowed[code] = false;
        if (forWindow || systemKey(key)) return;
    }
    if (gameCode == platform::kKeyCodeOther) return;
    deliverEvent(ev.type == SDL_KEYDOWN ? platform::EventType::KeyDown : platform::EventType::KeyUp, gameCode,
                 ev.type == SDL_KEYDOWN && ev.key.repeat != 0 ? 1 : 0);
}

// ---------------------------------------------------------------- game controllers

constexpr int kNoButton = -1;

int padButton(Uint8 button) {
    for (const platform::NamedPadButton& b : platform::kNamedPadButtons) {
        if (b.sdlButton == button) return b.button;
    }
    return kNoButton;
}

Input::Pad* padOf(SDL_JoystickID id) {
    for (Input::Pad& p : in.pads) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void openController(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex) == SDL_FALSE) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || padOf(id) != nullptr) return;  // announced again after it was opened
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (c == nullptr) return;
    Input::Pad pad;
    pad.controller = c;
    pad.id = id;
    in.pads.push_back(pad);
}

void closeController(SDL_JoystickID id) {
    for (auto it = in.pads.begin(); it != in.pads.end(); ++it) {
        if (it->id != id) continue;
        SDL_GameControllerClose(it->controller);
        in.pads.erase(it);
        return;
    }
}

// The stick's thresholds (inputNames.h) on SDL's axis, whose full travel is 32768.
constexpr int kPressAt = static_cast<int>(platform::kStickPressAt * 32768 + 0.5);
constexpr int kReleaseAt = static_cast<int>(platform::kStickReleaseAt * 32768 + 0.5);

void onStick(const SDL_ControllerAxisEvent& ev) {
    if (ev.axis != SDL_CONTROLLER_AXIS_LEFTX && ev.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    Input::Pad* pad = padOf(ev.which);
    if (pad == nullptr) return;
    const bool vertical = ev.axis == SDL_CONTROLLER_AXIS_LEFTY;
    // Direction slots: 0 up, 1 down, 2 left, 3 right.
    const int low = vertical ? 0 : 2;
    constexpr int kButtons[4] = {platform::kPadDpadUp, platform::kPadDpadDown, platform::kPadDpadLeft,
                                 platform::kPadDpadRight};
    for (int side = 0; side < 2; ++side) {
        const int slot = low + side;
        const int push = side == 0 ? -ev.value : ev.value;
        const bool held = pad->stick[slot] ? push > kReleaseAt : push > kPressAt;
        if (held == pad->stick[slot]) continue;
        pad->stick[slot] = held;
        deliverEvent(held ? platform::EventType::PadDown : platform::EventType::PadUp, kButtons[slot]);
    }
}

void onControllerButton(const SDL_ControllerButtonEvent& ev) {
    const int button = padButton(ev.button);
    if (button == kNoButton || padOf(ev.which) == nullptr) return;
    deliverEvent(ev.state == SDL_PRESSED ? platform::EventType::PadDown : platform::EventType::PadUp, button);
}

}  // namespace

namespace sdlbackend {

bool dispatchInput(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            onMouseButton(ev);
            return true;
        case SDL_MOUSEMOTION:
            onMouseMotion(ev);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            onKey(ev);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            if (in.controllersOpen) openController(ev.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(ev.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            onControllerButton(ev.cbutton);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            onStick(ev.caxis);
            return true;
        default:
            return false;
    }
}

void resetInput() {
    in.stylusDown = false;
    std::fill(std::begin(in.swallowed), std::end(in.swallowed), false);
}

void openControllers() {
    if (in.controllersOpen) return;
    // Without a controller subsystem the game plays on without pads.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    in.controllersOpen = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

void closeControllers() {
    if (!in.controllersOpen) return;
    for (Input::Pad& p : in.pads) SDL_GameControllerClose(p.controller);
    in.pads.clear();
    in.controllersOpen = false;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int controllerCount() {
    return static_cast<int>(in.pads.size());
}

}  // namespace sdlbackend

namespace platform {

// The desktop has no screen reader channel of the game's own; the texts are for the browser.
void announce(const char*) {}

}  // namespace platform
