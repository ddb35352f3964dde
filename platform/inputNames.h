// inputNames.h — every key and pad button the game knows, named once for each side that meets
// them: the game's code (platform.h), the runner's word, the browser's KeyboardEvent.key and
// .code or standard-gamepad button index, and SDL2's key or game controller button.
//
// Plain constexpr tables with nothing but platform.h behind them, so a small program can print
// them for another language. Letters and digits are ranges, not rows: a letter is
// kKeyCodeA..kKeyCodeZ, a digit kKeyCode0..kKeyCode9 (the runner's "A".."Z" and "0".."9", the
// browser's one-character KeyboardEvent.key, SDL's SDLK_a..SDLK_z, SDLK_0..SDLK_9 and the
// keypad's SDLK_KP_0..SDLK_KP_9).
#pragma once

#include "platform/platform.h"

namespace platform {

// SDL2's keycode of a key that types no character: its scancode with bit 30 set.
[[nodiscard]] constexpr int sdlKeyOfScancode(int scancode) {
    return scancode | (1 << 30);
}

struct NamedKey {
    int code;             // kKeyCode...
    const char* name;     // the runner's `key` argument
    const char* webKey;   // KeyboardEvent.key
    const char* webCode;  // KeyboardEvent.code
    int sdlKey;           // SDL_Keycode
    int sdlKeypadKey;     // the keypad's key of the same meaning, 0 for none
};

// The keys besides letters and digits, in the order the runner's usage lists them.
// clang-format off
inline constexpr NamedKey kNamedKeys[] = {
    {kKeyCodeLeft,         "left",      "ArrowLeft",  "ArrowLeft",    sdlKeyOfScancode(80), 0},
    {kKeyCodeRight,        "right",     "ArrowRight", "ArrowRight",   sdlKeyOfScancode(79), 0},
    {kKeyCodeUp,           "up",        "ArrowUp",    "ArrowUp",      sdlKeyOfScancode(82), 0},
    {kKeyCodeDown,         "down",      "ArrowDown",  "ArrowDown",    sdlKeyOfScancode(81), 0},
    {kKeyCodeEnter,        "enter",     "Enter",      "Enter",        '\r',                 sdlKeyOfScancode(88)},
    {kKeyCodeSpace,        "space",     " ",          "Space",        ' ',                  0},
    {kKeyCodeEscape,       "escape",    "Escape",     "Escape",       '\x1B',               0},
    {kKeyCodeBackspace,    "backspace", "Backspace",  "Backspace",    '\b',                 0},
    {kKeyCodeDelete,       "delete",    "Delete",     "Delete",       '\x7F',               0},
    {kKeyCodePageUp,       "pageup",    "PageUp",     "PageUp",       sdlKeyOfScancode(75), 0},
    {kKeyCodePageDown,     "pagedown",  "PageDown",   "PageDown",     sdlKeyOfScancode(78), 0},
    {kKeyCodeOpenBracket,  "[",         "[",          "BracketLeft",  '[',                  0},
    {kKeyCodeCloseBracket, "]",         "]",          "BracketRight", ']',                  0},
};
// clang-format on

struct NamedPadButton {
    PadButton button;
    const char* name;  // the runner's `pad` argument: SDL's game controller button name
    int webButton;     // the button's index in the browser's standard gamepad mapping
    int sdlButton;     // SDL_GameControllerButton
};

// Every pad button, in PadButton order.
// clang-format off
inline constexpr NamedPadButton kNamedPadButtons[kPadButtonCount] = {
    {kPadA,             "a",             0,  0},
    {kPadB,             "b",             1,  1},
    {kPadX,             "x",             2,  2},
    {kPadY,             "y",             3,  3},
    {kPadBack,          "back",          8,  4},
    {kPadStart,         "start",         9,  6},
    {kPadLeftShoulder,  "leftshoulder",  4,  9},
    {kPadRightShoulder, "rightshoulder", 5,  10},
    {kPadDpadUp,        "dpup",          12, 11},
    {kPadDpadDown,      "dpdown",        13, 12},
    {kPadDpadLeft,      "dpleft",        14, 13},
    {kPadDpadRight,     "dpright",       15, 14},
};
// clang-format on

[[nodiscard]] constexpr bool padButtonsInOrder() {
    for (int b = 0; b < kPadButtonCount; ++b) {
        if (kNamedPadButtons[b].button != b) return false;
    }
    return true;
}
static_assert(padButtonsInOrder(), "kNamedPadButtons lists the buttons in PadButton order");

// The left stick is the d-pad: tilted past kStickPressAt of its full travel a press, back under
// kStickReleaseAt its release, so a stick resting near the threshold does not chatter.
inline constexpr double kStickPressAt = 1.0 / 2.0;
inline constexpr double kStickReleaseAt = 1.0 / 3.0;

}  // namespace platform
