#include "display/point_functions.h"

#include "display/drawing_limits.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "model/editing_state.h"

namespace kelvra::display {

void point_preview(int x, int y, std::uint8_t colour) {
    if (drawing_limits().contains(x, y)) preview_pixel(x, y, colour);
}

void point_invert(int x, int y, std::uint8_t) {
    if (!drawing_limits().contains(x, y)) return;
    const View& v = view();
    const std::uint8_t shown = read_screen_pixel(x - v.scroll_x, y - v.scroll_y);
    preview_pixel(x, y, static_cast<std::uint8_t>(255 - shown));
}

void point_erase(int x, int y, std::uint8_t) {
    const model::EditingState& s = model::editing();
    if (!drawing_limits().contains(x, y) || !s.main_pixels || x >= s.main_width || y >= s.main_height) return;
    preview_pixel(x, y, s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x]);
}

}  // namespace kelvra::display
