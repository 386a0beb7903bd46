#include "drawing/flood_fill.h"

#include <algorithm>
#include <new>

namespace kelvra::drawing {

namespace {

// Marks before the search: 1 for a pixel of the seed's colour, 0 for any other; the search turns
// the 1s of the region into region_mark.
constexpr std::uint8_t candidate = 1;
constexpr std::uint64_t ones = 0x0101010101010101ull;

// The first column from x on (x < width) that is not a candidate, or width.
int run_end(const std::uint8_t* row, int x, int width) {
    // Long runs are skipped 32 bytes at a time.
    for (; x + 32 <= width; x += 32) {
        const std::uint64_t others = (detail::load_marks(row + x) ^ ones) | (detail::load_marks(row + x + 8) ^ ones) |
                                     (detail::load_marks(row + x + 16) ^ ones) | (detail::load_marks(row + x + 24) ^ ones);
        if (others) break;
    }
    for (; x + 8 <= width; x += 8) {
        const std::uint64_t other = detail::load_marks(row + x) ^ ones;  // non-zero bytes: not candidates
        if (other) return x + std::countr_zero(other) / 8;
    }
    while (x < width && row[x] == candidate) ++x;
    return x;
}

// The first column of the run of candidates that ends at x (row[x] is a candidate).
int run_begin(const std::uint8_t* row, int x) {
    while (x >= 8) {
        const std::uint64_t other = detail::load_marks(row + x - 8) ^ ones;
        if (other) return x - std::countl_zero(other) / 8;
        x -= 8;
    }
    while (x > 0 && row[x - 1] == candidate) --x;
    return x;
}

// A row to search for candidates in columns begin..end, reached from the row in direction -dy.
struct Span {
    int y;
    int begin;
    int end;
    int dy;
};

class RegionSearch {
public:
    RegionSearch(FillRegion& region, int width, int height)
        : region_(region), width_(width), height_(height) {}

    void run(int seed_x, int seed_y) {
        region_.runs = 0;
        box_left_ = box_top_ = std::max(width_, height_);
        box_right_ = box_bottom_ = -1;
        const auto [begin, end] = fill_run(seed_x, seed_y);
        follow(seed_y, begin, end, 1);
        follow(seed_y, begin, end, -1);
        while (!spans_.empty()) {
            const Span span = spans_.back();
            spans_.pop_back();
            search(span);
        }
        const DrawingLimits& area = region_.area;
        region_.left = area.left + box_left_;
        region_.right = area.left + box_right_;
        region_.top = area.top + box_top_;
        region_.bottom = area.top + box_bottom_;
    }

private:
    void push(const Span& span) {
        if (span.y >= 0 && span.y < height_) spans_.push_back(span);
    }

    std::uint8_t* row(int y) { return region_.marks.data() + static_cast<std::size_t>(y) * width_; }

    // Marks the whole run of candidates through (x, y); returns its first and last column.
    std::pair<int, int> fill_run(int x, int y) {
        std::uint8_t* r = row(y);
        const int begin = run_begin(r, x);
        const int end = run_end(r, x, width_) - 1;
        std::memset(r + begin, FillRegion::region_mark, static_cast<std::size_t>(end - begin + 1));
        ++region_.runs;
        box_left_ = std::min(box_left_, begin);
        box_right_ = std::max(box_right_, end);
        box_top_ = std::min(box_top_, y);
        box_bottom_ = std::max(box_bottom_, y);
        return {begin, end};
    }

    // Goes on from the run begin..end of row y to the rows in direction dy. A narrow run that the
    // next row continues over exactly the same columns is marked there straight away, row after
    // row, which is what the span search would do, without a span per row: a winding corridor
    // then costs little more per row than a straight one. The first row that differs is left to
    // the span search.
    void follow(int y, int begin, int end, int dy) {
        const int run_width = end - begin + 1;
        // The run and the pixel on either side fit in one word that lies inside the row.
        if (run_width <= 6 && begin >= 1 && begin + 7 <= width_) {
            const std::uint64_t run = ((std::uint64_t{1} << (8 * run_width)) - 1) << 8;
            const std::uint64_t before = 0xFF;
            const std::uint64_t after = std::uint64_t{0xFF} << (8 * (run_width + 1));
            const std::uint64_t marked = run & 0x0202020202020202ull;
            for (y += dy; y >= 0 && y < height_; y += dy) {
                std::uint8_t* at = row(y) + begin - 1;
                const std::uint64_t word = detail::load_marks(at);
                const std::uint64_t other = word ^ ones;  // zero bytes: candidates
                if ((other & run) || !(other & before) || !(other & after)) break;
                const std::uint64_t filled = (word & ~run) | marked;
                std::memcpy(at, &filled, sizeof filled);
                ++region_.runs;
                box_top_ = std::min(box_top_, y);
                box_bottom_ = std::max(box_bottom_, y);
            }
            push({y, begin, end, dy});
            return;
        }
        push({y + dy, begin, end, dy});
    }

    // Fills every run of candidates that touches the span's columns and goes on from each: further
    // in the span's direction, and back where the run reaches past the row it came from.
    void search(const Span& span) {
        const std::uint8_t* r = row(span.y);
        int x = span.begin;
        while (x <= span.end) {
            if (r[x] != candidate) {
                const void* found = std::memchr(r + x, candidate, static_cast<std::size_t>(span.end - x + 1));
                if (!found) return;
                x = static_cast<int>(static_cast<const std::uint8_t*>(found) - r);
            }
            const auto [begin, end] = fill_run(x, span.y);
            follow(span.y, begin, end, span.dy);
            if (begin < span.begin - 1) push({span.y - span.dy, begin, span.begin - 2, -span.dy});
            if (end > span.end + 1) push({span.y - span.dy, span.end + 2, end, -span.dy});
            x = end + 2;
        }
    }

    FillRegion& region_;
    int width_;
    int height_;
    int box_left_ = 0;
    int box_top_ = 0;
    int box_right_ = -1;
    int box_bottom_ = -1;
    std::vector<Span> spans_;
};

}  // namespace

void fill_region_runs(const FillRegion& region, std::uint8_t colour, std::uint8_t* picture, int width) {
    constexpr std::uint64_t region_word = 0x0202020202020202ull;
    const int stride = region.area.right - region.area.left + 1;
    const int left = region.area.left;
    const int end = region.right - left + 1;
    for (int y = region.top; y <= region.bottom; ++y) {
        const std::uint8_t* marks = region.marks.data() + static_cast<std::size_t>(y - region.area.top) * stride;
        std::uint8_t* row = picture + static_cast<std::size_t>(y) * width + left;
        int x = region.left - left;
        while (x < end) {
            const void* found = std::memchr(marks + x, FillRegion::region_mark, static_cast<std::size_t>(end - x));
            if (!found) break;
            const int begin = static_cast<int>(static_cast<const std::uint8_t*>(found) - marks);
            x = begin + 1;
            for (; x + 8 <= end; x += 8) {
                const std::uint64_t others = detail::load_marks(marks + x) ^ region_word;
                if (others) {
                    x += std::countr_zero(others) / 8;
                    break;
                }
            }
            while (x < end && marks[x] == FillRegion::region_mark) ++x;
            std::memset(row + begin, colour, static_cast<std::size_t>(x - begin));
        }
    }
}

FillSearch mark_fill_region(const std::uint8_t* pixels, int width, int height, const DrawingLimits& limits, int x,
                            int y, FillRegion& region) {
    const DrawingLimits area{std::max(limits.left, 0), std::max(limits.top, 0), std::min(limits.right, width - 1),
                             std::min(limits.bottom, height - 1)};
    if (!pixels || !area.contains(x, y)) return FillSearch::outside;
    const int area_width = area.right - area.left + 1;
    const int area_height = area.bottom - area.top + 1;
    try {
        region.area = area;
        region.marks.resize(static_cast<std::size_t>(area_width) * area_height);
        const std::uint8_t seed = pixels[static_cast<std::size_t>(y) * width + x];
        for (int row = 0; row < area_height; ++row) {
            const std::uint8_t* source = pixels + static_cast<std::size_t>(area.top + row) * width + area.left;
            std::uint8_t* marks = region.marks.data() + static_cast<std::size_t>(row) * area_width;
            for (int column = 0; column < area_width; ++column) marks[column] = source[column] == seed ? candidate : 0;
        }
        RegionSearch(region, area_width, area_height).run(x - area.left, y - area.top);
    } catch (const std::bad_alloc&) {
        region = FillRegion{};
        return FillSearch::no_memory;
    }
    return FillSearch::found;
}

}  // namespace kelvra::drawing
