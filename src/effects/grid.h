// Grid mode: the paintbrush position moves to the nearest grid point.
#pragma once

namespace kelvra::effects {

// The grid point nearest to `value` on one axis (halves go up, divisions truncate towards zero).
int snap_to_grid_axis(int value, int step, int offset);
// Both axes with the grid in force.
void snap_to_grid(int& x, int& y);
// The hook of the paintbrush position: snaps only while Grid is on.
void snap_paintbrush_to_grid(int& x, int& y);
// Steps below 1 become 1, so that snapping never divides by zero.
void set_grid(int step_x, int step_y, int offset_x, int offset_y);

}  // namespace kelvra::effects
