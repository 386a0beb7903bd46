// True-colour pictures reduced to the program's 256-colour model. A picture of at most 256 colours
// keeps them exactly. Otherwise a palette of at most 256 colours is made by median cut over a 3-D
// colour histogram, and the pixels are converted with Floyd-Steinberg error diffusion through a
// table that holds the nearest palette entry of every histogram cell. Either palette is ordered by
// hue and lightness.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace kelvra::files {

// The pixels of a true-colour file as it is read: R, G, B bytes per pixel, rows top to bottom.
struct TrueColourBuffer {
    std::unique_ptr<std::uint8_t[]> rgb;
    int width = 0;
    int height = 0;

    static std::size_t bytes_for(int width, int height) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    }
    std::size_t pixel_count() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
    // A zero-filled (black) buffer, so that pixels a cut file never delivers are defined; false
    // when there is no memory for it.
    bool allocate(int width, int height);
    // The same with bytes_for(width, height) bytes from elsewhere, which it zero-fills.
    void adopt(std::unique_ptr<std::uint8_t[]> bytes, int width, int height);
    void release();
    std::uint8_t* row(int y) { return rgb.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3; }
};

// Bits per histogram axis; the table is tried in order, each step roughly halving the memory.
struct HistogramDepth {
    int r_bits, g_bits, b_bits;
    std::size_t cells() const { return std::size_t{1} << (r_bits + g_bits + b_bits); }
};

inline constexpr std::array<HistogramDepth, 10> histogram_depths{{
    {6, 6, 5}, {5, 6, 5}, {5, 5, 5}, {5, 5, 4}, {4, 5, 4}, {4, 4, 4}, {4, 4, 3}, {3, 4, 3}, {3, 3, 3}, {3, 3, 2},
}};

// Bytes the reduction needs at a depth: per cell, a count and colour sums, and the lookup entry.
std::size_t reduction_bytes(const HistogramDepth& depth);
// The first depth whose tables fit in `available_bytes`; nullptr when none does.
const HistogramDepth* histogram_depth_for(std::size_t available_bytes);

// Builds a palette for the buffer and writes one palette index per pixel into `pixels` (width x
// height of the buffer). The first n entries of `palette` (n = the number of colours made) are
// replaced; the others keep their values. The buffer is used up by the diffusion. The first depth
// whose tables fit in `available_bytes` and can be allocated is used; false when none can, with
// nothing changed. At most `colour_limit` (1 to 256) colours are made, so that a
// caller can keep entries for colours of its own.
[[nodiscard]] bool reduce_true_colour(std::uint8_t* pixels, TrueColourBuffer& buffer, platform::PaletteColours& palette,
                                      std::size_t available_bytes, std::size_t colour_limit = 256);

}  // namespace kelvra::files
