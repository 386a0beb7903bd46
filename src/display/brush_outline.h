// The cursor of the brush rotation: the outline of the brush, turned about the rotation centre
// toward the paintbrush while a rotation is under way. Drawn by inverting, so drawing it again
// takes it away.
#pragma once

namespace kelvra::display {

void invert_brush_outline(int paintbrush_x, int paintbrush_y);

}  // namespace kelvra::display
