// The SDL side of the key and pad tables (platform/inputNames.h): the numbers written there are
// SDL2's own, checked against SDL's names for them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/inputNames.h"

namespace {

// One row of what kNamedKeys must hold: the game's key code, the SDL keycode it answers to, and a
// second keycode that also counts as that key.
struct SdlKey {
    int code;
    SDL_Keycode sym;
    SDL_Keycode keypad;  // SDLK_UNKNOWN for none
};

TEST(InputNames, NamedKeysCarrySdlKeycodes) {
    using namespace platform;
    // Rows follow the order of kNamedKeys, since the loop below pairs them by index; Enter is the
    // only key here that keeps a keypad twin.
    const SdlKey expected[] = {
        {kKeyCodeLeft, SDLK_LEFT, SDLK_UNKNOWN},
        {kKeyCodeRight, SDLK_RIGHT, SDLK_UNKNOWN},
        {kKeyCodeUp, SDLK_UP, SDLK_UNKNOWN},
        {kKeyCodeDown, SDLK_DOWN, SDLK_UNKNOWN},
        {kKeyCodeEnter, SDLK_RETURN, SDLK_KP_ENTER},
        {kKeyCodeSpace, SDLK_SPACE, SDLK_UNKNOWN},
        {kKeyCodeEscape, SDLK_ESCAPE, SDLK_UNKNOWN},
        {kKeyCodeBackspace, SDLK_BACKSPACE, SDLK_UNKNOWN},
        {kKeyCodeDelete, SDLK_DELETE, SDLK_UNKNOWN},
        {kKeyCodePageUp, SDLK_PAGEUP, SDLK_UNKNOWN},
        {kKeyCodePageDown, SDLK_PAGEDOWN, SDLK_UNKNOWN},
        {kKeyCodeOpenBracket, SDLK_LEFTBRACKET, SDLK_UNKNOWN},
        {kKeyCodeCloseBracket, SDLK_RIGHTBRACKET, SDLK_UNKNOWN},
    };
    // Checked first so the loop reads neither table past its end; a key added to kNamedKeys
    // without a row here stops the test at this line.
    ASSERT_EQ(std::size(expected), std::size(kNamedKeys));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Streaming the table's name makes a failing row point at its key, not at an index.
        EXPECT_EQ(kNamedKeys[i].code, expected[i].code) << kNamedKeys[i].name;
        EXPECT_EQ(kNamedKeys[i].sdlKey, expected[i].sym) << kNamedKeys[i].name;
        EXPECT_EQ(kNamedKeys[i].sdlKeypadKey, expected[i].keypad) << kNamedKeys[i].name;
    }
}

TEST(InputNames, PadButtonsCarrySdlButtons) {
    using namespace platform;
    // Index b is the game's pad button b, so this list must keep the table's order; the array has
    // exactly kPadButtonCount entries, matching the loop.
    const SDL_GameControllerButton expected[kPadButtonCount] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    };
    for (int b = 0; b < kPadButtonCount; ++b) {
        // Both the SDL button number and the spelling the runner shows must come from SDL for each
        // button.
        EXPECT_EQ(kNamedPadButtons[b].sdlButton, expected[b]) << kNamedPadButtons[b].name;
        // The runner's name is SDL's own name of the button.
        EXPECT_STREQ(SDL_GameControllerGetStringForButton(expected[b]), kNamedPadButtons[b].name);
    }
}

}  // namespace
