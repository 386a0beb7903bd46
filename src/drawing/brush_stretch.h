// Stretching the brush between an anchor and a corner the user drags, and its preview.
#pragma once

#include <cstdint>

#include "drawing/drawing_limits.h"

namespace kelvra::drawing {

// The brush resampled to span the corners (x0, y0) and (x1, y1), both included; a corner left of or
// above the anchor (x0, y0) mirrors it on that axis. Handle at the centre. False, with the brush
// unchanged, when the new brush cannot be had.
[[nodiscard]] bool stretch_brush(int x0, int y0, int x1, int y1);

// The same brush shown on screen only, over the rectangle of the two corners, its transparent
// pixels left out and cut to `area` (the part of the main view that shows the picture); `show`
// puts each pixel on screen.
void preview_stretched_brush(int x0, int y0, int x1, int y1, const DrawingLimits& area,
                             void (*show)(int x, int y, std::uint8_t colour));

}  // namespace kelvra::drawing
