/*
 * Formats a number into a temporary buffer and returns exactly the requested width.
 */
#include "ui/number_text.h"

#include <algorithm>
#include <vector>

#include "display/menu_bar.h"

namespace kelvra::ui {

std::string right_aligned(int value, int places) {
    const int width = std::max(places, 0);
    // The extra element keeps the buffer non-empty at width 0.
    std::vector<char> text(static_cast<std::size_t>(width) + 1);
    display::format_number(text.data(), std::max(value, 0), width);
    return std::string(text.data(), static_cast<std::size_t>(width));
}

}  // namespace kelvra::ui
