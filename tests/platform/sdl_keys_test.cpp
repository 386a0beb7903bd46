/*
 * Checks translate_sdl_key against a table that pairs an SDL scancode, an SDL keycode and a Num
 * Lock state with the virtual key code they must give. The scancode names the key's place and the
 * keycode names what the layout types there, so the rows where the two disagree show which one
 * decides. The last row expects 0, the answer for a key that gets no code.
 */
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include "platform/platform.h"
#include "platform/sdl_keys.h"

namespace kelvra::platform {
namespace {

struct KeyCase {
    int scancode;
    int keycode;
    // Matters for the keypad digits and period: KP_PERIOD gives 0x6E with it and 0x2E, the code of
    // Delete, without it. The keypad operators are listed with it off and still give codes of
    // their own.
    bool num_lock;
    int expected;
};

TEST(SdlKeyTranslation, GivesTheVirtualKeyCodes) {
    // A Latin letter in the keycode wins, so the Q place typing "a" gives 0x41. Without one, a
    // letter place falls back on its own letter: the M place typing a comma gives 0x4D, while the
    // comma place gives 0xBC.
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, SDLK_a, false, 0x41},
        {SDL_SCANCODE_Q, SDLK_a, false, 0x41},  // letters follow the layout
        {SDL_SCANCODE_Z, SDLK_z, false, 0x5A},
        {SDL_SCANCODE_M, SDLK_COMMA, false, 0x4D},  // a letter place that types no letter
        {SDL_SCANCODE_D, 0x432, false, 0x44},       // a Cyrillic letter
        {SDL_SCANCODE_1, SDLK_AMPERSAND, false, 0x31},  // digits follow the key's place
        {SDL_SCANCODE_0, SDLK_0, false, 0x30},
        {SDL_SCANCODE_F1, SDLK_F1, false, 0x70},
        {SDL_SCANCODE_F12, SDLK_F12, false, 0x7B},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, false, 0x0D},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, false, 0x0D},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false, 0x1B},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, false, 0x08},
        {SDL_SCANCODE_TAB, SDLK_TAB, false, 0x09},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, false, 0x20},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, false, 0x21},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, false, 0x22},
        {SDL_SCANCODE_END, SDLK_END, false, 0x23},
        {SDL_SCANCODE_HOME, SDLK_HOME, false, 0x24},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, false, 0x25},
        {SDL_SCANCODE_UP, SDLK_UP, false, 0x26},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, false, 0x27},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, false, 0x28},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, false, 0x2D},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, false, 0x2E},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, true, 0x60},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, true, 0x69},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, false, 0x24},  // Home without Num Lock
        {SDL_SCANCODE_KP_2, SDLK_KP_2, false, 0x28},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, true, 0x6E},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, 0x2E},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, false, 0x6A},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, false, 0x6B},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, false, 0x6D},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, false, 0x6F},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, false, 0xBA},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, false, 0xBC},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD, false, 0xBE},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, false, 0xDE},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false, 0x10},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, false, 0x11},
        {SDL_SCANCODE_LALT, SDLK_LALT, false, 0x12},
        {SDL_SCANCODE_RALT, SDLK_RALT, false, vk_altgr},
        {SDL_SCANCODE_MODE, SDLK_MODE, false, vk_altgr},
        {SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, false, 0},
    };
    // EXPECT_EQ lets the remaining rows run after a failure. The two KP_PERIOD rows print the same
    // message, so tell them apart by the expected value.
    for (const KeyCase& c : cases)
        EXPECT_EQ(translate_sdl_key(c.scancode, c.keycode, c.num_lock), c.expected)
            << "scancode " << c.scancode << ", keycode " << c.keycode;
}

}  // namespace
}  // namespace kelvra::platform
