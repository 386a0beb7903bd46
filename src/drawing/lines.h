// Lines, Bezier curves and the cross marker. They hand every point they produce to a point
// function, point(x, y, colour), chosen by the caller: the same line stamps the paintbrush into
// the picture, previews a rubber band, erases it, inverts the screen or writes into the brush.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "drawing/drawing_limits.h"
#include "drawing/geometry.h"

namespace kelvra::drawing {

// The integer midpoint line from (x0, y0) to (x1, y1) without its start point, which the callers
// draw themselves; a line of zero length draws nothing.
template <typename Point>
void draw_line(int x0, int y0, int x1, int y1, std::uint8_t colour, Point&& point);

// The cubic Bezier curve through the control points P0 .. P3 in 20 straight segments, P0 included.
template <typename Point>
void draw_curve(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, std::uint8_t colour,
                Point&& point);

// The 7 x 7 cross centred on (x, y), each arm cut to the limits. Meant for an inverting point
// function: the centre is handed over twice and so keeps its colour, and drawing the marker a
// second time removes it.
template <typename Point>
void draw_cross_marker(int x, int y, const DrawingLimits& limits, Point&& point);

template <typename Point>
void draw_line(int x0, int y0, int x1, int y1, std::uint8_t colour, Point&& point) {
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    int x = x0;
    int y = y0;
    if (dx < dy) {
        int e = dy >> 1;
        for (int i = 1; i < dy; ++i) {
            e += dx;
            y += sy;
            if (e >= dy) {
                e -= dy;
                x += sx;
            }
            point(x, y, colour);
        }
    } else {
        int e = dx >> 1;
        // Runs dx - 1 times, and not at all for a line of zero length.
        for (int i = 1; i < dx; ++i) {
            x += sx;
            e += dy;
            if (e >= dx) {
                e -= dx;
                y += sy;
            }
            point(x, y, colour);
        }
    }
    if (x0 != x1 || y0 != y1) point(x1, y1, colour);
}

template <typename Point>
void draw_curve(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, std::uint8_t colour,
                Point&& point) {
    // The polynomial coefficients, evaluated in single precision like the step of t.
    const float ax = 3.0f * static_cast<float>(x1 - x0);
    const float bx = 3.0f * static_cast<float>(x0 + x2 - 2 * x1);
    const float cx = static_cast<float>(3 * x1 + x3 - 3 * x2 - x0);
    const float ay = 3.0f * static_cast<float>(y1 - y0);
    const float by = 3.0f * static_cast<float>(y0 + y2 - 2 * y1);
    const float cy = static_cast<float>(3 * y1 + y3 - 3 * y2 - y0);
    point(x0, y0, colour);
    int previous_x = x0;
    int previous_y = y0;
    float t = 0.0f;
    for (int k = 1; k <= 20; ++k) {
        t += 0.05f;
        int x = x3;
        int y = y3;
        // The sum of twenty steps of 0.05 is not exactly 1 in single precision: the last point is
        // P3 itself.
        if (k < 20) {
            x = nearest_int(static_cast<float>(x0) + t * ax + t * t * bx + t * t * t * cx);
            y = nearest_int(static_cast<float>(y0) + t * ay + t * t * by + t * t * t * cy);
        }
        draw_line(previous_x, previous_y, x, y, colour, point);
        previous_x = x;
        previous_y = y;
    }
}

template <typename Point>
void draw_cross_marker(int x, int y, const DrawingLimits& limits, Point&& point) {
    if (y >= limits.top && y <= limits.bottom)
        for (int i = std::max(x - 3, limits.left); i <= std::min(x + 3, limits.right); ++i) point(i, y, 0);
    if (x >= limits.left && x <= limits.right)
        for (int j = std::max(y - 3, limits.top); j <= std::min(y + 3, limits.bottom); ++j) point(x, j, 0);
}

}  // namespace kelvra::drawing
