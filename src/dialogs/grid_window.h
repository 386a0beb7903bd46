// The "Grid" window: the grid's steps and offsets.
#pragma once

namespace kelvra::dialogs {

struct GridAxis {
    int step = 8;
    int offset = 0;
};

// A typed step: 0 becomes 1, above 80 becomes 80, and an offset that no longer lies below it
// becomes step - 1.
GridAxis with_grid_step(GridAxis axis, int step);
// A typed offset: 80 or more becomes 79, and one at or beyond the step becomes step - 1.
GridAxis with_grid_offset(GridAxis axis, int offset);

// OK stores the four values and switches Grid on; Cancel changes nothing.
void grid_window();

}  // namespace kelvra::dialogs
