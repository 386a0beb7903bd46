// The rounding and distance rules every tool uses to turn real values into picture points.
#pragma once

#include <cstdint>

namespace kelvra::drawing {

// Nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3).
int nearest_int(double value);

// The distance between two points, rounded with nearest_int.
int distance(int x0, int y0, int x1, int y1);

// The squared distance from a circle's centre to the point the user dragged to: a point belongs
// to the circle when its own squared distance is at most this. 64 bits, so that radii of any
// picture size cannot overflow.
std::int64_t circle_limit(int cx, int cy, int x, int y);

// The radius of the circle of that limit: the largest r with r * r <= limit (0 for no limit).
int circle_radius(std::int64_t limit);

// The corners of a w x h brush as offsets from its centre: the rotation turns them about the
// rotation centre, and the rotation's cursor outlines them.
struct BrushCorners {
    int left, right, top, bottom;
};
constexpr BrushCorners brush_corners(int w, int h) { return {1 - w / 2, w - w / 2, 1 - h / 2, h - h / 2}; }

// An offset (ox, oy) turned by the angle of `cosine` and `sine`, each coordinate to the nearest
// integer.
struct TurnedOffset {
    int x, y;
};
TurnedOffset turn_offset(int ox, int oy, float cosine, float sine);

// The non-negative remainder of value / size (size > 0): the value wrapped into 0 .. size - 1.
constexpr int wrap(int value, int size) { return ((value % size) + size) % size; }

// floor(sqrt(value)) for value >= 0, exact for every 64-bit value.
std::int64_t integer_sqrt(std::int64_t value);

}  // namespace kelvra::drawing
