/*
 * Keeps one shared set of drawing modes, handed out by reference; a reset assigns the defaults in
 * place, so references already taken stay valid.
 */
#include "effects/drawing_modes.h"

namespace kelvra::effects {

namespace {

DrawingModes state;

}  // namespace

DrawingModes& drawing_modes() { return state; }
void reset_drawing_modes() { state = DrawingModes{}; }

bool any_mode_on(const DrawingModes& m) {
    return m.shade_on || m.quick_shade_on || m.transparency_on || m.smooth_on || m.smear_on || m.tiling_on ||
           m.stencil_on || m.mask_on || m.sieve_on || m.grid_on || m.mirror_horizontal_on || m.mirror_vertical_on;
}

}  // namespace kelvra::effects
