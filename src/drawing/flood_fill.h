// The flood fill: the 4-connected region of the seed's colour inside the drawing limits is found
// on a private buffer of marks (the picture is only read), then painted through a pixel function,
// rows top to bottom and each row left to right, each pixel of the region once.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "drawing/drawing_limits.h"

namespace kelvra::drawing {

// The marks of the last search: one byte per pixel of `area`, region_mark for the region.
struct FillRegion {
    static constexpr std::uint8_t region_mark = 2;

    DrawingLimits area;
    std::vector<std::uint8_t> marks;
    // The region's bounding box, picture coordinates, inclusive.
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    int runs = 0;  // the runs of pixels the search filled

    bool marked(int x, int y) const {
        return area.contains(x, y) &&
               marks[static_cast<std::size_t>(y - area.top) * (area.right - area.left + 1) + (x - area.left)] ==
                   region_mark;
    }
};

enum class FillSearch {
    found,
    outside,    // the seed lies outside the limits: nothing to do
    no_memory,  // the marks do not fit in memory
};

// Marks the 4-connected region of the colour at (x, y) within the limits (cut to the picture).
// The buffers of `region` are reused from one search to the next.
FillSearch mark_fill_region(const std::uint8_t* pixels, int width, int height, const DrawingLimits& limits, int x,
                            int y, FillRegion& region);

// Hands every pixel of the region to `pixel` with the colour, rows top to bottom, left to right.
template <typename Pixel>
void paint_fill_region(const FillRegion& region, std::uint8_t colour, Pixel&& pixel);

// Writes `colour` over every pixel of the region in a picture of `width` columns, run by run: the
// fill with no drawing mode that could refuse a pixel or change its colour.
void fill_region_runs(const FillRegion& region, std::uint8_t colour, std::uint8_t* picture, int width);

// The whole fill: the search, then before_painting() (where the caller makes its backup page and
// points the drawing modes' effect source at the picture as it was), then the painting. Nothing
// happens, before_painting included, unless the search finds the region; before_painting may
// return false to stop there.
template <typename BeforePainting, typename Pixel>
FillSearch flood_fill(const std::uint8_t* pixels, int width, int height, const DrawingLimits& limits, int x, int y,
                      std::uint8_t colour, FillRegion& region, BeforePainting&& before_painting, Pixel&& pixel);

namespace detail {

static_assert(std::endian::native == std::endian::little, "the row scans read marks as little-endian words");

inline std::uint64_t load_marks(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace detail

template <typename Pixel>
void paint_fill_region(const FillRegion& region, std::uint8_t colour, Pixel&& pixel) {
    // The marks are 0, 1 or region_mark (2): bit 1 of each byte of a word tells a region pixel,
    // so a word of eight marks is painted from its set bits, lowest column first.
    constexpr std::uint64_t region_bits = 0x0202020202020202ull;
    const int stride = region.area.right - region.area.left + 1;
    const int left = region.area.left;
    const int first = region.left - left;
    const int end = region.right - left + 1;
    for (int y = region.top; y <= region.bottom; ++y) {
        const std::uint8_t* row = region.marks.data() + static_cast<std::size_t>(y - region.area.top) * stride;
        int x = first;
        for (; x + 8 <= end; x += 8) {
            std::uint64_t marks = detail::load_marks(row + x) & region_bits;
            if (marks == region_bits) {
                for (int i = 0; i < 8; ++i) pixel(left + x + i, y, colour);
                continue;
            }
            for (; marks; marks &= marks - 1) pixel(left + x + std::countr_zero(marks) / 8, y, colour);
        }
        for (; x < end; ++x)
            if (row[x] == FillRegion::region_mark) pixel(left + x, y, colour);
    }
}

template <typename BeforePainting, typename Pixel>
FillSearch flood_fill(const std::uint8_t* pixels, int width, int height, const DrawingLimits& limits, int x, int y,
                      std::uint8_t colour, FillRegion& region, BeforePainting&& before_painting, Pixel&& pixel) {
    const FillSearch search = mark_fill_region(pixels, width, height, limits, x, y, region);
    if (search == FillSearch::found && before_painting()) paint_fill_region(region, colour, pixel);
    return search;
}

}  // namespace kelvra::drawing
