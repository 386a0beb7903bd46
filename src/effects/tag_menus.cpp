/*
 * Each function hands one tag table to the shared tag window; the two mode menus also set their
 * mode's flag when it returns true, and nothing here clears a flag.
 */
#include "effects/tag_menus.h"

#include "colour/colour_matching.h"
#include "effects/drawing_modes.h"
#include "ui/colour_tag_window.h"

namespace kelvra::effects {

void stencil_menu() {
    DrawingModes& m = drawing_modes();
    if (ui::colour_tag_window("Stencil", m.stencil_table)) m.stencil_on = true;
}

void mask_menu() {
    DrawingModes& m = drawing_modes();
    if (ui::colour_tag_window("Mask", m.mask_table)) m.mask_on = true;
}

void exclude_colours_menu() { ui::colour_tag_window("Tag colors to exclude", colour::colour_matching().exclusion_table); }

}  // namespace kelvra::effects
