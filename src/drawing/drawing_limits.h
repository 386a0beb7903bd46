// The part of the picture that may be drawn on: the picture visible in the main view.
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

// The limits the main view sets now.
DrawingLimits drawing_limits();

}  // namespace kelvra::drawing
