// The five palette indices the whole interface is drawn with, chosen again after every change of
// the palette so that the menus stay readable whatever picture is loaded.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace kelvra::colour {

struct MenuColours {
    std::uint8_t menu_black = 0;
    std::uint8_t menu_dark = 25;
    std::uint8_t menu_light = 7;
    std::uint8_t menu_white = 15;
    std::uint8_t menu_transparent = 1;  // the lowest index that is none of the four
    // What each colour is chosen to be nearest to.
    platform::RgbColour black_target{0, 0, 0};
    platform::RgbColour dark_target{108, 108, 108};
    platform::RgbColour light_target{168, 168, 168};
    platform::RgbColour white_target{255, 255, 255};
    // The colours before the last choice, for translating what is already on screen.
    std::array<std::uint8_t, 5> previous{0, 25, 7, 15, 1};
};

MenuColours& menu_colours();
void reset_menu_colours();
// Takes the four targets from the settings.
void copy_menu_colour_targets();

// The choice for a palette, without touching any graphics.
std::array<std::uint8_t, 5> choose_menu_colours(const platform::PaletteColours& palette);
// Of the black and the white menu colour, the one further in lightness from `face` in the
// palette: the text colour that reads best on it.
std::uint8_t text_colour_on(std::uint8_t face, const platform::PaletteColours& palette);

}  // namespace kelvra::colour
