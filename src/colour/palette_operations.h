// The palette editor's operations on a palette, its usage counts and the colour map that moves a
// picture along with its colours: pure functions over plain arrays, so each can be checked alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace kelvra::colour {

using Palette = platform::PaletteColours;
// Pixels of each colour; 64-bit, since a large picture times a colour component passes 32 bits.
using ColourCounts = std::array<std::int64_t, 256>;
// Old colour index -> new colour index, for remapping a picture.
using ColourMap = std::array<std::uint8_t, 256>;

ColourMap identity_map();
bool same_colour(const platform::RgbColour& a, const platform::RgbColour& b);
bool same_palette(const Palette& a, const Palette& b);

// Each operation works on the block first..last (first <= last, both 0..255).

// Grey by the distance weights: (120 R + 236 G + 44 B) / 400.
void grey_colours(Palette& palette, int first, int last);
// Every component c becomes 255 - c.
void negative_colours(Palette& palette, int first, int last);
// Reverses the order of the block.
ColourMap invert_colours(Palette& palette, int first, int last);

// How many colours a swap or copy of the block to `destination` moves: the block's length, cut at
// the end of the palette.
int moved_length(int first, int last, int destination);
// Exchanges the block with the colours at `destination`; overlapping ranges are rotated instead,
// so that no colour is lost or doubled.
ColourMap swap_colours(Palette& palette, int first, int last, int destination);
// Copies the block of `source` to `destination` in `palette`.
void copy_colours(Palette& palette, const Palette& source, int first, int last, int destination);
// The colours strictly between first and last become an even ramp from first to last.
void spread_colours(Palette& palette, int first, int last);
// Every colour no pixel uses takes a colour of the block of `source`, cycling through it.
void zap_unused_colours(Palette& palette, const Palette& source, const ColourCounts& counts, int first, int last);

// Moves the counts the way the map moves the pixels.
void move_counts(ColourCounts& counts, const ColourMap& map);
int used_colours(const ColourCounts& counts);

struct Reduction {
    ColourMap map;
    int used = 0;  // colours in use afterwards
};
// Packs the used colours at the start of the palette, then merges the two closest of them until at
// most `target` remain; the counts follow their colours.
Reduction reduce_colours(Palette& palette, ColourCounts& counts, int target);

// The four least used colours, the highest index winning on equal counts, in index order.
std::array<int, 4> safety_slots(const ColourCounts& counts);
// Gives those four the black, dark, light and white targets; the map sends what used them to the
// nearest colour of the changed palette.
ColourMap apply_safety_colours(Palette& palette, const ColourCounts& counts,
                               const std::array<platform::RgbColour, 4>& targets);

// A block's component moved by a scroller at `position` (0..510, 255 leaves it): the reference
// component plus 255 - position, kept in 0..255.
int shifted_component(int reference, int position);
// The text the block scrollers show for a position: the shift in three places, "+" or "-" in the
// first place below 100, and "000" for no shift.
std::string block_shift_text(int position);

}  // namespace kelvra::colour
