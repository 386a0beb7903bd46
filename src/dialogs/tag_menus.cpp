/*
 * Opens colour_tag_window on the stencil, mask or exclusion table, switching a drawing mode on
 * only when it returns true.
 */
#include "dialogs/tag_menus.h"

#include "colour/colour_matching.h"
#include "dialogs/colour_tag_window.h"
#include "effects/drawing_modes.h"

namespace kelvra::dialogs {

void stencil_menu() {
    effects::DrawingModes& m = effects::drawing_modes();
    // A false return leaves stencil_on alone, so a stencil already on stays on.
    if (colour_tag_window("Stencil", m.stencil_table)) m.stencil_on = true;
}

void mask_menu() {
    effects::DrawingModes& m = effects::drawing_modes();
    if (colour_tag_window("Mask", m.mask_table)) m.mask_on = true;
}

void exclude_colours_menu() { colour_tag_window("Tag colors to exclude", colour::colour_matching().exclusion_table); }

}  // namespace kelvra::dialogs
