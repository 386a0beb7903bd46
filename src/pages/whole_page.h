// Operations on whole pictures, without drawing limits or drawing modes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kelvra::pages {

using ColourCounts = std::array<std::int64_t, 256>;
using TagTable = std::array<std::uint8_t, 256>;  // non-zero: the colour is tagged

// The pixels of the current main page, for an operation on all of them: a change under way
// counts them all as changed.
std::span<std::uint8_t> main_page_pixels();

void fill_page(std::span<std::uint8_t> pixels, std::uint8_t colour);
// Every pixel whose colour is tagged becomes `colour`.
void replace_tagged_colours(std::span<std::uint8_t> pixels, std::uint8_t colour, const TagTable& tags);
void replace_colour_everywhere(std::span<std::uint8_t> pixels, std::uint8_t old_colour, std::uint8_t new_colour);
// Every pixel through a 256-entry map, once.
void remap_pixels(std::span<std::uint8_t> pixels, const std::array<std::uint8_t, 256>& map);
// Fills the counters with the number of pixels of each colour; returns how many colours occur.
int count_used_colours(std::span<const std::uint8_t> pixels, ColourCounts& counts);

// A rectangle of pixels from one buffer to another, each with its own row stride.
struct Block {
    int source_x = 0, source_y = 0;
    int destination_x = 0, destination_y = 0;
    int width = 0, height = 0;
};
void copy_block(const std::uint8_t* source, int source_stride, std::uint8_t* destination, int destination_stride,
                const Block& block);

}  // namespace kelvra::pages
