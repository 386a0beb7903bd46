/*
 * Rounds a position to the grid by adding half a step before an integer division, then scaling
 * back and adding the offset.
 */
#include "effects/grid.h"

#include <algorithm>

#include "effects/drawing_modes.h"

namespace kelvra::effects {

int snap_to_grid_axis(int value, int step, int offset) {
    step = std::max(step, 1);
    // With step 8 and offset 3, a value of 15 gives (4 + 15 - 3) / 8 = 2 and lands on 19, while 14
    // gives 1 and lands on 11.
    return offset + step * ((step / 2 + value - offset) / step);
}

void snap_to_grid(int& x, int& y) {
    const DrawingModes& m = drawing_modes();
    x = snap_to_grid_axis(x, m.grid_step_x, m.grid_offset_x);
    y = snap_to_grid_axis(y, m.grid_step_y, m.grid_offset_y);
}

void snap_paintbrush_to_grid(int& x, int& y) {
    if (drawing_modes().grid_on) snap_to_grid(x, y);
}

void set_grid(int step_x, int step_y, int offset_x, int offset_y) {
    DrawingModes& m = drawing_modes();
    m.grid_step_x = std::max(step_x, 1);
    m.grid_step_y = std::max(step_y, 1);
    m.grid_offset_x = offset_x;
    m.grid_offset_y = offset_y;
}

}  // namespace kelvra::effects
