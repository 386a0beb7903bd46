// The two colour remaps of Shade, built from a shade table: forward moves every colour of a range
// `step` cells on, backward `step` cells back.
#pragma once

#include "effects/drawing_modes.h"

namespace kelvra::effects {

struct ShadeRemaps {
    ShadeRemap forward;
    ShadeRemap backward;
};

ShadeRemaps shade_remaps_of(const ShadeTable& table);
// Rebuilds the remaps in force from `table`.
void build_shade_remaps(const ShadeTable& table);

}  // namespace kelvra::effects
