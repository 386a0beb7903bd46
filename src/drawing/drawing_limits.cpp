/*
 * Copies the current view's four limits, so a result does not follow later view changes.
 */
#include "drawing/drawing_limits.h"

#include "display/view.h"

namespace kelvra::drawing {

DrawingLimits drawing_limits() {
    const display::View& v = display::view();
    return {v.limit_left, v.limit_top, v.limit_right, v.limit_bottom};
}

}  // namespace kelvra::drawing
