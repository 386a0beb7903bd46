// The "Paintbrush menu": the 48 paintbrushes of the skin to choose from.
#pragma once

#include <cstdint>

namespace kelvra::dialogs {

// Makes preset n (0..47) the paintbrush: its kind, size, handle and mask. While flood fill,
// replace colour or the pipette keeps the kind aside, the kind goes to their slot instead.
void choose_paintbrush_preset(int n);
// A kind chosen for the paintbrush, by the slot rule above.
void set_paintbrush_kind(std::uint8_t kind);

// The "Single Pixel Paintbrush" key: a disc of one pixel, by the slot rule above.
void single_pixel_paintbrush();

// Button 0, left: choosing a paintbrush redraws the paintbrush icon; the button is released.
void paintbrush_menu();

}  // namespace kelvra::dialogs
