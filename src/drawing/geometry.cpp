/*
 * Does stateless distance, rotation and root arithmetic on picture points. The squared distance
 * from circle_limit feeds two different roundings: distance goes to the nearest integer,
 * circle_radius goes down. From (0, 0) to (2, 2) the square is 8, so distance gives 3 and
 * circle_radius gives 2.
 */
#include "drawing/geometry.h"

#include <cmath>

namespace kelvra::drawing {

int nearest_int(double value) { return static_cast<int>(std::round(value)); }

TurnedOffset turn_offset(int ox, int oy, float cosine, float sine) {
    const float fx = static_cast<float>(ox), fy = static_cast<float>(oy);
    return {nearest_int(fx * cosine + fy * sine), nearest_int(fy * cosine - fx * sine)};
}

int distance(int x0, int y0, int x1, int y1) {
    return nearest_int(std::sqrt(static_cast<double>(circle_limit(x0, y0, x1, y1))));
}

std::int64_t circle_limit(int cx, int cy, int x, int y) {
    // Widening comes before the subtraction, as the difference of two distant ints can overflow an
    // int.
    const std::int64_t dx = static_cast<std::int64_t>(x) - cx;
    const std::int64_t dy = static_cast<std::int64_t>(y) - cy;
    return dx * dx + dy * dy;
}

int circle_radius(std::int64_t limit) { return static_cast<int>(integer_sqrt(limit)); }

// The corrections divide instead of squaring root: near the largest 64-bit value, 3037000500
// squared would overflow.
std::int64_t integer_sqrt(std::int64_t value) {
    if (value <= 0) return 0;
    // The double estimate is off by at most one either way for 64-bit values; correct it.
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value)));
    while (root > 0 && root > value / root) --root;
    while ((root + 1) <= value / (root + 1)) ++root;
    return root;
}

}  // namespace kelvra::drawing
