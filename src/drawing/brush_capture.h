// Taking a piece of the picture as the brush: a rectangle, or the inside of a lasso. The brush and
// its smear buffer are re-sized first; when that is refused the user is told and the brush becomes
// a single pixel of the fore colour. A cut leaves the back colour where the brush was taken.
#pragma once

#include <cstdint>
#include <span>

#include "drawing/drawing_limits.h"
#include "drawing/polygon.h"

namespace kelvra::drawing {

// The rectangle between the two corners, in any order, cut to the picture; handle at the centre.
// An empty rectangle keeps the old brush. True when the picture was changed (a cut).
bool capture_brush_rectangle(int x0, int y0, int x1, int y1, bool cut);

// The polygon with its outline, inside the bounding box of the vertices cut to the drawing
// limits (those of the main view, display::drawing_limits()); the rest of the box is transparent.
// A box outside the limits keeps the old brush. True when the picture was changed (a cut).
bool grab_brush_polygon(std::span<const Vertex> vertices, const DrawingLimits& limits, bool cut);

// Writes the colour into the brush cell at (x - handle_x, y - handle_y) when there is one: the
// point function that draws the lasso's shape into the brush.
void point_into_brush(int x, int y, std::uint8_t colour);

}  // namespace kelvra::drawing
