// The cursor of the brush rotation: the outline of the brush, turned about the rotation centre
// toward the paintbrush while a rotation is under way. Drawn by inverting, so drawing it again
// takes it away.
#pragma once

#include <cstdint>

namespace kelvra::display {

// `invert_point` inverts one picture point on screen, within the drawing limits.
using InvertPoint = void (*)(int x, int y, std::uint8_t);

void invert_brush_outline(int paintbrush_x, int paintbrush_y, InvertPoint invert_point);

}  // namespace kelvra::display
