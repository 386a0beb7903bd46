// Turning the drawing modes on and off. At most one colour effect is in force, so turning one of
// the colour modes on turns the others off; Smear and Transparency may be on together.
#pragma once

#include "effects/drawing_modes.h"

namespace kelvra::effects {

enum class ColourMode { shade, quick_shade, transparency, smooth, smear, tiling };

void set_colour_effect(DrawingModes& modes, ColourMode mode, bool on);
void set_colour_effect(ColourMode mode, bool on);
bool colour_mode_on(const DrawingModes& modes, ColourMode mode);
// Colour effect None, all ten switches and both mirrors off.
void all_modes_off(DrawingModes& modes);

}  // namespace kelvra::effects
