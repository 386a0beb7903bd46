// The brush's memory. A new brush and the smear buffer that goes with it are both had before either
// replaces the old ones, so that a refusal changes nothing and the smear buffer is never smaller
// than the brush.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvra::drawing {

// Room for a brush of width x height, not yet in place. `smear` is null when the current smear
// buffer already has room enough.
struct NewBrush {
    std::unique_ptr<std::uint8_t[]> pixels;
    std::unique_ptr<std::uint8_t[]> smear;
    int width = 0;
    int height = 0;
    int smear_width = 0;
    int smear_height = 0;
    bool ready = false;  // false: the size is not positive or the memory was refused
};

// The smear buffer a brush of that size needs: rows of max(width, 127), max(height, 127) rows.
int smear_width_for(int width);
int smear_height_for(int height);

// A width x height brush whose pixels the caller writes; nothing is changed yet.
NewBrush allocate_brush(int width, int height);
// Puts the new brush and its smear buffer in place of the old ones; the handle goes to the centre.
void install_brush(NewBrush&& brush);
// The brush at width x height with its pixels left for the caller to write, the pixel array kept
// when the number of pixels stays the same. False, with nothing changed, when memory is refused.
bool resize_brush(int width, int height);
// What a refused grab leaves: a 1 x 1 brush in `colour` with its handle at (0, 0).
void fall_back_to_pixel_brush(std::uint8_t colour);

}  // namespace kelvra::drawing
