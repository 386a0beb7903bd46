/*
 * Builds rectangles in picture coordinates from the view's current state at each call.
 */
#include "display/drawing_limits.h"

#include "display/menu_bar.h"
#include "display/view.h"

namespace kelvra::display {

drawing::DrawingLimits drawing_limits() {
    const View& v = view();
    return {v.limit_left, v.limit_top, v.limit_right, v.limit_bottom};
}

drawing::DrawingLimits main_view_area() {
    const View& v = view();
    // Edges are inclusive: scroll 100 with width 320 ends at 419.
    return {v.limit_left, v.limit_top, v.scroll_x + main_view_width() - 1, v.scroll_y + menu_bar().menu_top - 1};
}

}  // namespace kelvra::display
