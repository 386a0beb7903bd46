// Shifting a whole picture with wrap-around, as "Adjust picture" does.
#pragma once

#include <cstdint>

namespace kelvra::drawing {

// Pixel (x, y) of `source` goes to ((x + dx) mod width, (y + dy) mod height) of `target`; any dx and
// dy, negative ones included. The two pictures must not overlap.
void shift_picture(const std::uint8_t* source, std::uint8_t* target, int width, int height, int dx, int dy);

}  // namespace kelvra::drawing
