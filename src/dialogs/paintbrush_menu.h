// The "Paintbrush menu": the 48 paintbrushes of the skin to choose from.
#pragma once

#include <cstdint>

namespace kelvra::dialogs {

// Makes preset n (0..47) the paintbrush: its kind, size, handle and mask, the kind set by the
// slot rule of model::set_paintbrush_kind.
void choose_paintbrush_preset(int n);

// The "Single Pixel Paintbrush" key: a disc of one pixel, by the same slot rule.
void single_pixel_paintbrush();

// Button 0, left: choosing a paintbrush redraws the paintbrush icon; the button is released.
void paintbrush_menu();

}  // namespace kelvra::dialogs
