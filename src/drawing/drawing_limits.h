// The part of the picture that may be drawn on (the picture visible in the main view, as
// display/drawing_limits.h gives it), which the primitives cut their points to.
#pragma once

namespace kelvra::drawing {

// Inclusive on all four sides.
struct DrawingLimits {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

}  // namespace kelvra::drawing
