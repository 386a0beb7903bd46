/*
 * Copies each row to its wrapped target row in two pieces, so columns pushed off the right return
 * on the left.
 */
#include "drawing/shift_picture.h"

#include <cstring>

namespace kelvra::drawing {

namespace {

// The remainder keeps the sign of value: -3 with size 10 becomes 7.
int wrapped(int value, int size) {
    const int r = value % size;
    return r < 0 ? r + size : r;
}

}  // namespace

void shift_picture(const std::uint8_t* source, std::uint8_t* target, int width, int height, int dx, int dy) {
    if (!source || !target || width <= 0 || height <= 0) return;
    dx = wrapped(dx, width);
    dy = wrapped(dy, height);
    const auto w = static_cast<std::size_t>(width);
    const auto head = static_cast<std::size_t>(width - dx);  // the columns that move right
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = source + static_cast<std::size_t>(y) * w;
        std::uint8_t* to = target + static_cast<std::size_t>(wrapped(y + dy, height)) * w;
        // With width 10 and dx 3, columns 0..6 go to 3..9 and 7..9 to 0..2.
        std::memcpy(to + dx, from, head);
        std::memcpy(to, from + head, static_cast<std::size_t>(dx));
    }
}

}  // namespace kelvra::drawing
