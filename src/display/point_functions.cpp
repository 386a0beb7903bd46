/*
 * Checks each point against the drawing limits and then passes it to the screen driver, which
 * finds its place in the views.
 */
#include "display/point_functions.h"

#include "display/drawing_limits.h"
#include "display/screen_driver.h"
#include "model/editing_state.h"

namespace kelvra::display {

void point_preview(int x, int y, std::uint8_t colour) {
    if (drawing_limits().contains(x, y)) preview_pixel(x, y, colour);
}

void point_invert(int x, int y, std::uint8_t) {
    if (drawing_limits().contains(x, y)) invert_preview_point(x, y);
}

void point_erase(int x, int y, std::uint8_t) {
    const model::EditingState& s = model::editing();
    // The picture's size is tested as well, because this function reads the pixel from the page
    // rather than only drawing.
    if (!drawing_limits().contains(x, y) || !s.main_pixels || x >= s.main_width || y >= s.main_height) return;
    preview_pixel(x, y, s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x]);
}

}  // namespace kelvra::display
