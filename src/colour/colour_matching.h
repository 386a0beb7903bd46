// The one colour distance of the program and the nearest-colour searches built on it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace kelvra::colour {

using Palette = platform::PaletteColours;

// 120 dR² + 236 dG² + 44 dB²: 30, 59 and 11 per cent, times four.
inline int colour_distance(const platform::RgbColour& entry, int r, int g, int b) {
    const int dr = entry.r - r, dg = entry.g - g, db = entry.b - b;
    return 120 * dr * dr + 236 * dg * dg + 44 * db * db;
}

struct ColourMatching {
    std::array<std::uint8_t, 256> exclusion_table{};  // non-zero: never chosen by find_best_match
};

ColourMatching& colour_matching();
void reset_colour_matching();

// Nearest colour of the palette on screen that is not excluded; ties go to the lowest index. With
// every colour excluded, the nearest of all.
int find_best_match(int r, int g, int b);
int find_best_match(const Palette& palette, int r, int g, int b);
int find_best_match_any(int r, int g, int b);
int find_best_match_any(const Palette& palette, int r, int g, int b);
// The four nearest entries, nearest first; equal distances keep the lower index first.
std::array<int, 4> find_four_nearest(int r, int g, int b, const Palette& palette);

}  // namespace kelvra::colour
