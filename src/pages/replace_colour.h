// Replace colour: one colour of the whole picture becomes another.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pages/whole_page.h"

namespace kelvra::pages {

// Replaces every pixel of the colour at (x, y) by `colour`, in the whole picture and with no
// drawing mode, unless the point lies outside the picture, its colour already is `colour`, or
// is_protected(its colour) holds (the stencil). True when the picture was replaced: the caller
// then redraws the screen.
template <typename Protected>
bool replace_colour(std::uint8_t* pixels, int width, int height, int x, int y, std::uint8_t colour,
                    Protected&& is_protected) {
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return false;
    const std::uint8_t old = pixels[static_cast<std::size_t>(y) * width + x];
    if (old == colour || is_protected(old)) return false;
    replace_colour_everywhere({pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height)}, old,
                              colour);
    return true;
}

}  // namespace kelvra::pages
