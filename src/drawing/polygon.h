// The scan-line fill of a polygon by the even-odd rule. Computed in double precision: the start
// offset 0.4999999 would round up to one half in single precision and widen the fill by a pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "drawing/drawing_limits.h"

namespace kelvra::drawing {

struct Vertex {
    int x = 0;
    int y = 0;
};

// Hands every pixel of the polygon inside the limits to `pixel`, rows top to bottom and each row
// left to right. The closing edge from the last vertex to the first is implied. With fewer than
// three vertices nothing is drawn.
template <typename Pixel>
void fill_polygon(std::span<const Vertex> vertices, std::uint8_t colour, const DrawingLimits& limits, Pixel&& pixel);

// The rows of the fill one at a time, unclipped: each row's runs pair the active edges first and
// second, third and fourth, and so on.
class PolygonScanner {
public:
    explicit PolygonScanner(std::span<const Vertex> vertices);

    // Fills `runs` with the row's inclusive column ranges (a range may be empty: begin > end)
    // and moves on; false once every row has been given.
    bool next_row(int& y, std::vector<std::pair<int, int>>& runs);

private:
    struct Edge {
        int first_row;
        int last_row;
        double x;
        double slope;
        double width;  // the extra columns a shallow edge covers on one row
    };

    std::vector<Edge> pending_;  // sorted by first row
    std::size_t next_pending_ = 0;
    std::vector<Edge> active_;
    int row_ = 0;
    int last_row_ = -1;
};

template <typename Pixel>
void fill_polygon(std::span<const Vertex> vertices, std::uint8_t colour, const DrawingLimits& limits, Pixel&& pixel) {
    if (vertices.size() < 3) return;
    PolygonScanner scanner(vertices);
    std::vector<std::pair<int, int>> runs;
    int y = 0;
    while (scanner.next_row(y, runs)) {
        if (y < limits.top || y > limits.bottom) continue;
        for (const auto& [begin, end] : runs)
            for (int x = std::max(begin, limits.left); x <= std::min(end, limits.right); ++x) pixel(x, y, colour);
    }
}

}  // namespace kelvra::drawing
