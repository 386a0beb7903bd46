/*
 * Treats a picture as one run of bytes, each pixel value serving as an index into 256-entry
 * tables. main_page_pixels hands out the run of the main page and notes the change; the other
 * functions work on the buffers they are given and note nothing.
 */
#include "pages/whole_page.h"

#include <algorithm>
#include <cstring>

#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/page_memory.h"

namespace kelvra::pages {

std::span<std::uint8_t> main_page_pixels() {
    model::EditingState& s = model::editing();
    if (!s.main_pixels) return {};
    model::note_whole_change(s.main_pages);
    return {s.main_pixels, static_cast<std::size_t>(model::pixel_count(s.main_width, s.main_height))};
}

void fill_page(std::span<std::uint8_t> pixels, std::uint8_t colour) { std::ranges::fill(pixels, colour); }

void replace_tagged_colours(std::span<std::uint8_t> pixels, std::uint8_t colour, const TagTable& tags) {
    for (std::uint8_t& p : pixels)
        if (tags[p] != 0) p = colour;
}

void replace_colour_everywhere(std::span<std::uint8_t> pixels, std::uint8_t old_colour, std::uint8_t new_colour) {
    std::ranges::replace(pixels, old_colour, new_colour);
}

void remap_pixels(std::span<std::uint8_t> pixels, const std::array<std::uint8_t, 256>& map) {
    // Each pixel is looked up once, so colours can trade places: with map[1] = 2 and map[2] = 1,
    // neither swallows the other.
    for (std::uint8_t& p : pixels) p = map[p];
}

int count_used_colours(std::span<const std::uint8_t> pixels, ColourCounts& counts) {
    counts.fill(0);
    for (const std::uint8_t p : pixels) ++counts[p];
    return static_cast<int>(std::ranges::count_if(counts, [](std::int64_t n) { return n != 0; }));
}

void copy_block(const std::uint8_t* source, int source_stride, std::uint8_t* destination, int destination_stride,
                const Block& block) {
    // A negative width would become a huge size in the memmove below. A height of 0 or less simply
    // skips the loop.
    if (block.width <= 0) return;
    for (int row = 0; row < block.height; ++row) {
        // Widened before multiplying so that large offsets do not overflow int. With source_y 2,
        // row 1, stride 320 and source_x 5, the offset is 965.
        const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(block.source_y + row) * source_stride + block.source_x;
        const std::ptrdiff_t to =
            static_cast<std::ptrdiff_t>(block.destination_y + row) * destination_stride + block.destination_x;
        std::memmove(destination + to, source + from, static_cast<std::size_t>(block.width));
    }
}

}  // namespace kelvra::pages
