// A point function for the drawing primitives that keeps every point it is handed, in order.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace kelvra::testing {

struct RecordedPoint {
    int x;
    int y;
    std::uint8_t colour;
    friend bool operator==(const RecordedPoint&, const RecordedPoint&) = default;
};

struct PointRecorder {
    std::vector<RecordedPoint> points;

    void operator()(int x, int y, std::uint8_t colour) { points.push_back({x, y, colour}); }

    // The distinct points, without colours.
    std::set<std::pair<int, int>> point_set() const {
        std::set<std::pair<int, int>> set;
        for (const RecordedPoint& p : points) set.emplace(p.x, p.y);
        return set;
    }
    std::vector<std::pair<int, int>> in_order() const {
        std::vector<std::pair<int, int>> order;
        for (const RecordedPoint& p : points) order.emplace_back(p.x, p.y);
        return order;
    }
};

}  // namespace kelvra::testing
