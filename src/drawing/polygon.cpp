/*
 * Turns a closed polygon into column runs, one row per call. The constructor sorts the edges by
 * first row; next_row moves those starting on its row into the active list, pairs neighbours into
 * runs, then drops finished edges and steps the others down. A scanner serves one pass, as the row
 * never goes back.
 */
#include "drawing/polygon.h"

#include <cmath>

#include "drawing/geometry.h"

namespace kelvra::drawing {

PolygonScanner::PolygonScanner(std::span<const Vertex> vertices) {
    if (vertices.size() < 3) return;
    // The pairs (0, 1), (1, 2), ... and last the closing pair (last, 0).
    for (std::size_t i = 1; i <= vertices.size(); ++i) {
        Vertex a = vertices[i - 1];
        Vertex b = vertices[i % vertices.size()];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        Edge e;
        e.first_row = a.y;
        // The lower end's row is left out, so a vertex joining two descending edges counts once
        // and each row has an even number of edges to pair.
        e.last_row = b.y - 1;
        e.slope = static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
        e.width = std::abs(e.slope) >= 1.0 ? std::abs(e.slope) - 1.0 : 0.0;
        e.x = a.x + 0.4999999;
        // x is the left end of the columns covered: from (10, 0) to (4, 2) the slope is -3, the
        // width 2 and x 8.4999999.
        if (e.slope < -1.0) e.x += e.slope + 1.0;
        // Before the edges already there with the same first row.
        const auto place = std::find_if(pending_.begin(), pending_.end(),
                                        [&](const Edge& other) { return other.first_row >= e.first_row; });
        pending_.insert(place, e);
    }
    if (pending_.empty()) return;
    row_ = pending_.front().first_row;
    for (const Edge& e : pending_) last_row_ = std::max(last_row_, e.last_row);
}

bool PolygonScanner::next_row(int& y, std::vector<std::pair<int, int>>& runs) {
    if (pending_.empty() || row_ > last_row_) return false;
    y = row_;
    // Half the slope is added so that edges leaving the same vertex are ordered by where they are
    // heading.
    const auto entry_key = [](const Edge& e) { return e.x + (e.width + e.slope) / 2.0; };
    for (; next_pending_ < pending_.size() && pending_[next_pending_].first_row == y; ++next_pending_) {
        const Edge& e = pending_[next_pending_];
        const double key = entry_key(e);
        const auto place =
            std::find_if(active_.begin(), active_.end(), [&](const Edge& other) { return entry_key(other) >= key; });
        active_.insert(place, e);
    }
    runs.clear();
    for (std::size_t i = 0; i + 1 < active_.size(); i += 2)
        runs.emplace_back(nearest_int(active_[i].x), nearest_int(active_[i + 1].x + active_[i + 1].width));
    const auto order_key = [](const Edge& e) { return e.x + e.width / 2.0; };
    for (std::size_t i = 0; i < active_.size();) {
        if (active_[i].last_row == y) {
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        active_[i].x += active_[i].slope;
        // Edges may cross between rows; sorting again by their middles keeps the pairs running
        // left to right.
        for (std::size_t j = i; j > 0 && order_key(active_[j - 1]) > order_key(active_[j]); --j)
            std::swap(active_[j - 1], active_[j]);
        ++i;
    }
    ++row_;
    return true;
}

}  // namespace kelvra::drawing
