#include "drawing/brush_rotation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "drawing/brush_memory.h"
#include "drawing/geometry.h"
#include "model/editing_state.h"

namespace kelvra::drawing {

namespace {

// A corner of the turned brush, relative to the centre, with the brush cell it shows.
struct Corner {
    int x, y;
    float u, v;
};

// The extent of one row of the turned brush and the brush cells at its two ends.
struct Span {
    int left = INT_MAX;
    int right = INT_MIN;
    float left_u = 0, left_v = 0, right_u = 0, right_v = 0;
};

// The turned brush as a textured quadrilateral: its bounding box relative to the centre, and per
// row of the box the span the four edges give.
struct TurnedBrush {
    int left = 0, top = 0, width = 0, height = 0;
    std::unique_ptr<Span[]> rows;
    bool ready() const { return rows != nullptr; }
};

// Walks the edge with an integer line walk from its first point to its last, both included, and
// widens the spans of the rows it crosses; the brush cell is interpolated along the edge.
void walk_edge(const Corner& a, const Corner& b, TurnedBrush& turned) {
    const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    const int steps = std::max(dx, dy);
    int x = a.x, y = a.y, error = steps / 2;
    for (int k = 0; k <= steps; ++k) {
        // An edge of no length stays at its start.
        const float t = steps > 0 ? static_cast<float>(k) / static_cast<float>(steps) : 0.0f;
        const float u = a.u + t * (b.u - a.u), v = a.v + t * (b.v - a.v);
        const int row = y - turned.top;
        if (row >= 0 && row < turned.height) {
            Span& span = turned.rows[static_cast<std::size_t>(row)];
            const int column = x - turned.left;
            if (column < span.left) {
                span.left = column;
                span.left_u = u;
                span.left_v = v;
            }
            if (column > span.right) {
                span.right = column;
                span.right_u = u;
                span.right_v = v;
            }
        }
        if (dx >= dy) {
            x += sx;
            error += dy;
            if (error >= steps) {
                error -= steps;
                y += sy;
            }
        } else {
            y += sy;
            error += dx;
            if (error >= steps) {
                error -= steps;
                x += sx;
            }
        }
    }
}

TurnedBrush turn(int w, int h, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const auto [left, right, top, bottom] = brush_corners(w, h);
    const auto turned_corner = [&](int ox, int oy, float u, float v) {
        const TurnedOffset turned = turn_offset(ox, oy, c, s);
        return Corner{turned.x, turned.y, u, v};
    };
    const float last_u = static_cast<float>(w - 1), last_v = static_cast<float>(h - 1);
    const Corner corners[4] = {turned_corner(left, top, 0, 0), turned_corner(right, top, last_u, 0),
                               turned_corner(right, bottom, last_u, last_v), turned_corner(left, bottom, 0, last_v)};
    TurnedBrush turned;
    int min_x = corners[0].x, max_x = corners[0].x, min_y = corners[0].y, max_y = corners[0].y;
    for (const Corner& corner : corners) {
        min_x = std::min(min_x, corner.x);
        max_x = std::max(max_x, corner.x);
        min_y = std::min(min_y, corner.y);
        max_y = std::max(max_y, corner.y);
    }
    turned.left = min_x;
    turned.top = min_y;
    turned.width = max_x - min_x + 1;
    turned.height = max_y - min_y + 1;
    turned.rows.reset(new (std::nothrow) Span[static_cast<std::size_t>(turned.height)]);
    if (!turned.ready()) return turned;
    for (int i = 0; i < 4; ++i) walk_edge(corners[i], corners[(i + 1) % 4], turned);
    return turned;
}

// The brush cell that column `column` of a span shows, kept inside the brush.
struct Sampler {
    const model::Brush& brush;

    std::uint8_t at(const Span& span, int column) const {
        const float f = (static_cast<float>(column) + 0.5f - static_cast<float>(span.left)) /
                        static_cast<float>(span.right - span.left + 1);
        const float u = std::clamp(span.left_u + f * (span.right_u - span.left_u), 0.0f, static_cast<float>(brush.width - 1));
        const float v = std::clamp(span.left_v + f * (span.right_v - span.left_v), 0.0f, static_cast<float>(brush.height - 1));
        // Both are at least 0 here, where adding a half and cutting is the nearest integer.
        const auto x = static_cast<std::size_t>(static_cast<double>(u) + 0.5);
        const auto y = static_cast<std::size_t>(static_cast<double>(v) + 0.5);
        return brush.pixels[y * static_cast<std::size_t>(brush.width) + x];
    }
};

}  // namespace

float rotation_angle(int x, int y, int cx, int cy) {
    if (x == cx && y == cy) return 0.0f;
    const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
    // Rounding can take the quotient a hair past 1, where the arc cosine has no value.
    const float cosine = std::clamp(dx / std::sqrt(dx * dx + dy * dy), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    return y > cy ? 6.2831855f - angle : angle;
}

bool rotate_brush(float angle) {
    const model::EditingState& s = model::editing();
    const model::Brush& brush = s.brush;
    if (!brush.pixels) return false;
    const TurnedBrush turned = turn(brush.width, brush.height, angle);
    if (!turned.ready()) return false;
    NewBrush result = allocate_brush(turned.width, turned.height);
    if (!result.ready) return false;
    const Sampler sampler{brush};
    const std::uint8_t back = s.back_colour;
    for (int row = 0; row < turned.height; ++row) {
        const Span& span = turned.rows[static_cast<std::size_t>(row)];
        std::uint8_t* out = &result.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(turned.width)];
        for (int column = 0; column < turned.width; ++column)
            out[column] = column < span.left || column > span.right ? back : sampler.at(span, column);
    }
    install_brush(std::move(result));
    return true;
}

void preview_rotated_brush(float angle, int cx, int cy, const DrawingLimits& limits,
                           void (*show)(int x, int y, std::uint8_t colour)) {
    const model::EditingState& s = model::editing();
    const model::Brush& brush = s.brush;
    if (!brush.pixels) return;
    const TurnedBrush turned = turn(brush.width, brush.height, angle);
    if (!turned.ready()) return;
    const Sampler sampler{brush};
    const int origin_x = cx + turned.left, origin_y = cy + turned.top;
    const int first_row = std::max(0, limits.top - origin_y);
    const int last_row = std::min(turned.height - 1, limits.bottom - origin_y);
    for (int row = first_row; row <= last_row; ++row) {
        const Span& span = turned.rows[static_cast<std::size_t>(row)];
        const int first = std::max(span.left, limits.left - origin_x);
        const int last = std::min(span.right, limits.right - origin_x);
        for (int column = first; column <= last; ++column) {
            const std::uint8_t pixel = sampler.at(span, column);
            if (pixel != s.back_colour) show(origin_x + column, origin_y + row, pixel);
        }
    }
}

}  // namespace kelvra::drawing
