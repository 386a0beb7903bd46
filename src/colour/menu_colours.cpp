/*
 * Picks palette indices for black, dark, light and white from the four nearest entries to each
 * target, then a fifth index that none of them uses. The choice reads the targets held in the
 * shared state but only returns the indices, while text_colour_on reads the stored black and
 * white, so a new choice must be stored before it counts there.
 */
#include "colour/menu_colours.h"

#include <algorithm>
#include <cstdlib>

#include "colour/colour_matching.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::colour {

namespace {

MenuColours state;

// Weighted sum of 0..102,000, left undivided because it is only compared with other such sums.
int luminance(const platform::RgbColour& c) { return 120 * c.r + 236 * c.g + 44 * c.b; }

std::array<int, 4> nearest(const platform::PaletteColours& palette, const platform::RgbColour& target) {
    return find_four_nearest(target.r, target.g, target.b, palette);
}

}  // namespace

MenuColours& menu_colours() { return state; }
void reset_menu_colours() { state = MenuColours{}; }

void copy_menu_colour_targets() {
    const settings::Settings& s = settings::settings();
    state.black_target = {s.black_r, s.black_g, s.black_b};
    state.dark_target = {s.dark_r, s.dark_g, s.dark_b};
    state.light_target = {s.light_r, s.light_g, s.light_b};
    state.white_target = {s.white_r, s.white_g, s.white_b};
}

std::array<std::uint8_t, 5> choose_menu_colours(const platform::PaletteColours& palette) {
    const int black = nearest(palette, state.black_target)[0];
    const auto white_choices = nearest(palette, state.white_target);
    // The four nearest are distinct entries, so the second cannot be black when the first is.
    const int white = white_choices[0] != black ? white_choices[0] : white_choices[1];
    const auto light_choices = nearest(palette, state.light_target);
    // Black and white can block only two candidates, so the third is free if both earlier ones are
    // taken: with black 0, white 15 and choices 15, 0, 7, light becomes 7.
    int light = light_choices[2];
    for (int k = 0; k < 2; ++k) {
        if (light_choices[k] != black && light_choices[k] != white) {
            light = light_choices[k];
            break;
        }
    }
    const auto dark_choices = nearest(palette, state.dark_target);
    // The same reasoning with three indices taken leaves the fourth candidate free.
    int dark = dark_choices[3];
    for (int k = 0; k < 3; ++k) {
        if (dark_choices[k] != black && dark_choices[k] != white && dark_choices[k] != light) {
            dark = dark_choices[k];
            break;
        }
    }
    // Nearness to a target does not guarantee the order of lightness, so the pair is put right
    // here.
    if (luminance(palette[light]) < luminance(palette[dark])) std::swap(light, dark);
    // Ends at 4 at the latest, as only four indices are taken; 0, 25, 7 and 15 give 1.
    int fifth = 0;
    while (fifth == black || fifth == dark || fifth == light || fifth == white) ++fifth;
    return {static_cast<std::uint8_t>(black), static_cast<std::uint8_t>(dark), static_cast<std::uint8_t>(light),
            static_cast<std::uint8_t>(white), static_cast<std::uint8_t>(fifth)};
}

std::uint8_t text_colour_on(std::uint8_t face, const platform::PaletteColours& palette) {
    const int f = luminance(palette[face]);
    const int black = luminance(palette[state.menu_black]);
    const int white = luminance(palette[state.menu_white]);
    // Equal contrast gives black.
    return std::abs(white - f) > std::abs(f - black) ? state.menu_white : state.menu_black;
}

}  // namespace kelvra::colour
