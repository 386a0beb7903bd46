// Rectangles, circles and ellipses, as outlines handed point by point to a point function and as
// fills handed pixel by pixel to a pixel function (the drawing pipeline's per-pixel rule). Both
// are callables taking (x, y, colour). The fills visit rows top to bottom and each row left to
// right, and never hand over a pixel outside the drawing limits.
#pragma once

#include <algorithm>
#include <cstdint>

#include "drawing/drawing_limits.h"
#include "drawing/geometry.h"

namespace kelvra::drawing {

// The four sides: row y0, the left and right columns of the rows between, row y1. Every point goes
// to `stamp`, which the callers make the paintbrush stamp. A one-row rectangle has its row twice.
template <typename Stamp>
void draw_rectangle_outline(int x0, int y0, int x1, int y1, std::uint8_t colour, Stamp&& stamp);
template <typename Pixel>
void fill_rectangle(int x0, int y0, int x1, int y1, std::uint8_t colour, const DrawingLimits& limits,
                    Pixel&& pixel);

// A circle is its centre and its circle_limit: the points whose squared distance from the centre
// is at most the limit. Its radius is circle_radius(limit).
template <typename Point>
void draw_circle_outline(int cx, int cy, std::int64_t limit, std::uint8_t colour, Point&& point);
template <typename Pixel>
void fill_circle(int cx, int cy, std::int64_t limit, std::uint8_t colour, const DrawingLimits& limits,
                 Pixel&& pixel);

// An ellipse holds the points (dx, dy) from its centre with dy^2 A^2 + dx^2 B^2 <= A^2 B^2,
// A = rx + 1 and B = ry + 1; its outline and fill keep to the box of the radii.
struct EllipseTest {
    EllipseTest(int rx, int ry);
    bool inside(std::int64_t dx, std::int64_t dy) const { return dy * dy * a2 + dx * dx * b2 <= a2b2; }

    std::int64_t a2;
    std::int64_t b2;
    std::int64_t a2b2;
};

template <typename Point>
void draw_ellipse_outline(int cx, int cy, int rx, int ry, std::uint8_t colour, Point&& point);
template <typename Pixel>
void fill_ellipse(int cx, int cy, int rx, int ry, std::uint8_t colour, const DrawingLimits& limits, Pixel&& pixel);

template <typename Stamp>
void draw_rectangle_outline(int x0, int y0, int x1, int y1, std::uint8_t colour, Stamp&& stamp) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (int x = x0; x <= x1; ++x) stamp(x, y0, colour);
    for (int y = y0 + 1; y < y1; ++y) {
        stamp(x0, y, colour);
        stamp(x1, y, colour);
    }
    for (int x = x0; x <= x1; ++x) stamp(x, y1, colour);
}

template <typename Pixel>
void fill_rectangle(int x0, int y0, int x1, int y1, std::uint8_t colour, const DrawingLimits& limits,
                    Pixel&& pixel) {
    const int left = std::max(std::min(x0, x1), limits.left);
    const int right = std::min(std::max(x0, x1), limits.right);
    const int top = std::max(std::min(y0, y1), limits.top);
    const int bottom = std::min(std::max(y0, y1), limits.bottom);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) pixel(x, y, colour);
}

namespace detail {

// Draws the top-left quadrant's rows of a round shape with their mirror images: on each row the
// first point inside, then the points after it whose upper neighbour is outside, so that the
// outline stays connected and its runs fill the flat parts.
template <typename Inside, typename Point>
void draw_quadrant_rows(int cx, int cy, int rx, int ry, std::uint8_t colour, Inside&& inside, Point&& point) {
    const auto mirrored = [&](int x, int y) {
        point(x, y, colour);
        point(2 * cx - x, y, colour);
        point(2 * cx - x, 2 * cy - y, colour);
        point(x, 2 * cy - y, colour);
    };
    for (int y = cy - ry; y < cy; ++y) {
        int x = cx - rx;
        while (x < cx && !inside(x - cx, y - cy)) ++x;
        if (x == cx) continue;
        mirrored(x, y);
        for (++x; x < cx && !inside(x - cx, y - 1 - cy); ++x) mirrored(x, y);
    }
}

template <typename Point>
void draw_extremes(int cx, int cy, int rx, int ry, std::uint8_t colour, Point&& point) {
    point(cx, cy - ry, colour);
    point(cx - rx, cy, colour);
    point(cx + rx, cy, colour);
    point(cx, cy + ry, colour);
}

}  // namespace detail

template <typename Point>
void draw_circle_outline(int cx, int cy, std::int64_t limit, std::uint8_t colour, Point&& point) {
    const int r = circle_radius(limit);
    const auto inside = [limit](std::int64_t dx, std::int64_t dy) { return dx * dx + dy * dy <= limit; };
    detail::draw_quadrant_rows(cx, cy, r, r, colour, inside, point);
    detail::draw_extremes(cx, cy, r, r, colour, point);
}

template <typename Pixel>
void fill_circle(int cx, int cy, std::int64_t limit, std::uint8_t colour, const DrawingLimits& limits,
                 Pixel&& pixel) {
    const int r = circle_radius(limit);
    const int top = std::max(cy - r, limits.top);
    const int bottom = std::min(cy + r, limits.bottom);
    const int left = std::max(cx - r, limits.left);
    const int right = std::min(cx + r, limits.right);
    for (int y = top; y <= bottom; ++y) {
        const std::int64_t dy = static_cast<std::int64_t>(y) - cy;
        for (int x = left; x <= right; ++x) {
            const std::int64_t dx = static_cast<std::int64_t>(x) - cx;
            if (dx * dx + dy * dy <= limit) pixel(x, y, colour);
        }
    }
}

template <typename Point>
void draw_ellipse_outline(int cx, int cy, int rx, int ry, std::uint8_t colour, Point&& point) {
    const EllipseTest test(rx, ry);
    const auto inside = [&test](std::int64_t dx, std::int64_t dy) { return test.inside(dx, dy); };
    detail::draw_quadrant_rows(cx, cy, rx, ry, colour, inside, point);
    // Very narrow ellipses get their centre lines here.
    for (int y = cy - ry + 1; y < cy + ry; ++y)
        if (!test.inside(-1, y - cy)) point(cx, y, colour);
    for (int x = cx - rx + 1; x < cx + rx; ++x)
        if (!test.inside(x - cx, -1)) point(x, cy, colour);
    detail::draw_extremes(cx, cy, rx, ry, colour, point);
}

template <typename Pixel>
void fill_ellipse(int cx, int cy, int rx, int ry, std::uint8_t colour, const DrawingLimits& limits, Pixel&& pixel) {
    const EllipseTest test(rx, ry);
    const int top = std::max(cy - ry, limits.top);
    const int bottom = std::min(cy + ry, limits.bottom);
    const int left = std::max(cx - rx, limits.left);
    const int right = std::min(cx + rx, limits.right);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (test.inside(x - cx, y - cy)) pixel(x, y, colour);
}

}  // namespace kelvra::drawing
