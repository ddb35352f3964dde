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

// The letter A..Z a typed character enters where only those letters are taken (a record's
// name): an ASCII letter in either case, or a letter of the Latin alphabets with its accents
// and marks taken off ('é' and 'Ä' -> 'E' and 'A', 'ñ' -> 'N', 'ł' -> 'L', 'ß' -> 'S', 'æ' ->
// 'A'); 0 for any other character (digits, signs, Cyrillic, ...).
[[nodiscard]] constexpr char baseLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') return static_cast<char>(c);
    if (c >= U'a' && c <= U'z') return static_cast<char>(c - U'a' + U'A');
    // U+00C0..U+017F (Latin-1's letters and Latin Extended-A), one character each; '.' for the
    // two signs among them (U+00D7 multiplication, U+00F7 division).
    constexpr char32_t kFirst = 0xC0;
    constexpr char kLatin[] =
        "AAAAAAACEEEEIIIIDNOOOOO.OUUUUYTS"   // U+00C0
        "AAAAAAACEEEEIIIIDNOOOOO.OUUUUYTY"   // U+00E0
        "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGG"   // U+0100
        "GGGGHHHHIIIIIIIIIIIIJJKKKLLLLLLL"   // U+0120
        "LLLNNNNNNNNNOOOOOOOORRRRRRSSSSSS"   // U+0140
        "SSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";  // U+0160
    if (c < kFirst || c - kFirst >= sizeof kLatin - 1) return 0;
    const char letter = kLatin[c - kFirst];
    return letter == '.' ? 0 : letter;
}
static_assert(baseLetter(U'\u00e9') == 'E' && baseLetter(U'\u00c4') == 'A' && baseLetter(U'\u00f1') == 'N' &&
                  baseLetter(U'\u0142') == 'L' && baseLetter(U'\u00df') == 'S' &&
                  baseLetter(U'\u017e') == 'Z' && baseLetter(U'\u00d7') == 0 && baseLetter(U'\u0180') == 0 &&
                  baseLetter(U'q') == 'Q',
              "baseLetter takes the marks off Latin letters");

// The left stick is the d-pad: tilted past kStickPressAt of its full travel a press, back under
// kStickReleaseAt its release, so a stick resting near the threshold does not chatter.
inline constexpr double kStickPressAt = 1.0 / 2.0;
inline constexpr double kStickReleaseAt = 1.0 / 3.0;

}  // namespace platform
