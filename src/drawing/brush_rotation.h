// Turning the brush by any angle: the angle the mouse gives, the turned brush, and its preview.
#pragma once

#include <cstdint>

#include "drawing/drawing_limits.h"

namespace kelvra::drawing {

// The angle, in radians from 0 to 2 pi, of the point (x, y) seen from the centre (cx, cy), counted
// anticlockwise on screen; 0 on the centre itself.
float rotation_angle(int x, int y, int cx, int cy);

// The brush turned by `angle` about the point its outline turns about; the result is the bounding
// box of the turned brush, transparent outside it. Handle at the centre. False, with the brush
// unchanged, when the new brush cannot be had.
[[nodiscard]] bool rotate_brush(float angle);

// The turned brush shown on screen only, placed on the centre (cx, cy) as the outline cursor shows
// it, its transparent pixels left out and cut to `limits` (the drawing limits); `show` puts each
// pixel on screen.
void preview_rotated_brush(float angle, int cx, int cy, const DrawingLimits& limits,
                           void (*show)(int x, int y, std::uint8_t colour));

}  // namespace kelvra::drawing
