// The "Gradation menu": the 16 gradation presets with their colours, mix, direction and method,
// and a preview of the current one.
#pragma once

#include <array>
#include <cstdint>

#include "drawing/gradation.h"

namespace kelvra::dialogs {

inline constexpr int gradation_preview_width = 108;
inline constexpr int gradation_preview_height = 14;

// A preset whose first colour lies above its last gets them the other way round.
drawing::GradationPreset normalised(drawing::GradationPreset preset);
// The colour of preview pixel (x, y): the preset's gradation over the preview's width, with
// `random_value` the generator's next value.
std::uint8_t gradation_preview_colour(const drawing::GradationPreset& preset, int x, int y, int random_value);

// Button 14: OK keeps every edit and the current preset; Cancel gives back the 16 presets and the
// preset number of the opening. The button is released.
void gradation_menu();

}  // namespace kelvra::dialogs
