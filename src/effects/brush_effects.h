// The instant transformations of the brush: mirrors, quarter and half turns, outline and nibble,
// the colour operations against the spare page's palette, and the handle presets. Each works on
// the brush of the editing state in place; those that need a new pixel array answer false, with
// the brush unchanged, when the memory is refused.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace kelvra::effects {

void flip_brush_horizontally();
void flip_brush_vertically();
// The transposition along the main diagonal; handle to the new centre.
[[nodiscard]] bool rotate_brush_90();
// Both mirrors, handle to the centre.
void rotate_brush_180();
// A one-pixel border in the fore colour around every opaque pixel; the brush grows by two each way.
[[nodiscard]] bool outline_brush();
// Takes off the opaque pixels that touch a transparent one; the brush shrinks by two each way.
// Nothing happens to a brush narrower or lower than 3.
[[nodiscard]] bool nibble_brush();

// The colours the brush uses; with `transparent_too` false the back colour is left out.
std::array<bool, 256> brush_colours_used(bool transparent_too);
// Each opaque colour of the brush becomes the main palette's nearest match of what that index is in
// the spare palette, so that a brush grabbed on the spare page looks the same on the main page.
void recolorize_brush();
// Every colour the brush uses, transparent ones included, copied from the spare palette into `palette`.
void copy_brush_colours(platform::PaletteColours& palette);

enum class HandlePreset { top_left, top_right, centre, bottom_left, bottom_right };
void set_brush_handle(HandlePreset preset);

}  // namespace kelvra::effects
