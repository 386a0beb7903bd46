// The per-pixel rule every painted pixel passes: sieve, stencil and mask may refuse it, the colour
// effect in force gives its colour, then it is written into the page and shown in both views.
#pragma once

#include <cstdint>

#include "effects/colour_effects.h"
#include "effects/drawing_modes.h"

namespace kelvra::effects {

// What the rule reads, gathered once for a stamp or a single pixel.
struct PixelRule {
    const DrawingModes* modes = nullptr;
    std::uint8_t* page = nullptr;
    int width = 0;
    int height = 0;
    const std::uint8_t* spare = nullptr;
    int spare_width = 0;
    int spare_height = 0;
    // The drawing limits cut to the page, inclusive.
    int left = 0, top = 0, right = -1, bottom = -1;
    int sieve_width = sieve_size;
    int sieve_height = sieve_size;
    bool tests = false;   // sieve, stencil or mask is on
    bool colours = false; // a colour effect is in force
    EffectContext effect;
};

PixelRule current_pixel_rule();

inline bool inside_limits(const PixelRule& rule, int x, int y) {
    return x >= rule.left && x <= rule.right && y >= rule.top && y <= rule.bottom;
}

// Whether (x, y) is a point of the page, seen or not: where mirror images may land.
inline bool inside_picture(const PixelRule& rule, int x, int y) {
    return x >= 0 && y >= 0 && x < rule.width && y < rule.height;
}

// Whether the mask protects (x, y): the spare page's pixel there is tagged. Points beyond the
// spare page, which may be smaller than the current one, are not protected.
inline bool masked(const PixelRule& rule, int x, int y) {
    if (!rule.spare || x >= rule.spare_width || y >= rule.spare_height) return false;
    const std::uint8_t under = rule.spare[static_cast<std::size_t>(y) * static_cast<std::size_t>(rule.spare_width) +
                                          static_cast<std::size_t>(x)];
    return rule.modes->mask_table[under] != 0;
}

// Tests, colours and writes the pixel at (x, y), a point of the page; true when it was written.
// Showing it is left to the caller, which may show a whole row at once.
inline bool paint_pixel(const PixelRule& rule, int x, int y, std::uint8_t colour) {
    std::uint8_t& pixel =
        rule.page[static_cast<std::size_t>(y) * static_cast<std::size_t>(rule.width) + static_cast<std::size_t>(x)];
    if (rule.tests) {
        const DrawingModes& m = *rule.modes;
        if (m.sieve_on && m.sieve.cells[static_cast<std::size_t>((x % rule.sieve_width) * sieve_size +
                                                                 y % rule.sieve_height)] == 0)
            return false;
        if (m.stencil_on && m.stencil_table[pixel] != 0) return false;
        if (m.mask_on && masked(rule, x, y)) return false;
    }
    if (rule.colours) colour = effect_colour(rule.effect, x, y, colour);
    pixel = colour;
    return true;
}

// The rule for one picture point and its mirror images; a point outside the drawing limits is left
// alone, images and all, while the images of a point inside them land anywhere in the picture.
void plot_with_effects(int x, int y, std::uint8_t colour);

}  // namespace kelvra::effects
