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

// floor(sqrt(value)) for value >= 0, exact for every 64-bit value.
std::int64_t integer_sqrt(std::int64_t value);

}  // namespace kelvra::drawing
