#include "effects/mode_shortcuts.h"

#include <array>

#include "display/cursor.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "effects/grid_window.h"
#include "effects/mode_switching.h"
#include "effects/quick_shade_window.h"
#include "effects/shade_window.h"
#include "effects/sieve.h"
#include "effects/sieve_window.h"
#include "effects/smooth_window.h"
#include "effects/tag_menus.h"
#include "effects/tiling_window.h"
#include "effects/transparency_window.h"

namespace kelvra::effects {

namespace {

template <ColourMode Mode>
void toggle_colour_mode() {
    set_colour_effect(Mode, !colour_mode_on(drawing_modes(), Mode));
}

void toggle_stencil() { drawing_modes().stencil_on = !drawing_modes().stencil_on; }
void toggle_mask() { drawing_modes().mask_on = !drawing_modes().mask_on; }
void toggle_sieve() { drawing_modes().sieve_on = !drawing_modes().sieve_on; }

// The paintbrush position moves on or off the grid at once; the preview follows it.
void toggle_grid() {
    display::hide_cursor_and_preview();
    drawing_modes().grid_on = !drawing_modes().grid_on;
    display::update_paintbrush_position();
    display::show_cursor();
}

// From "Shade mode" (53) to "Tiling menu" (71).
constexpr std::array<ShortcutAction, last_mode_shortcut - first_mode_shortcut + 1> actions{
    toggle_colour_mode<ColourMode::shade>,        // Shade mode
    shade_menu_action,                            // Shade menu
    toggle_colour_mode<ColourMode::quick_shade>,  // Quick-shade mode
    quick_shade_menu,                             // Quick-shade menu
    toggle_stencil,                               // Stencil mode
    stencil_menu,                                 // Stencil menu
    toggle_mask,                                  // Mask mode
    mask_menu,                                    // Mask menu
    toggle_grid,                                  // Grid mode
    grid_window,                                  // Grid menu
    toggle_sieve,                                 // Sieve mode
    sieve_window,                                 // Sieve menu
    toggle_colour_mode<ColourMode::transparency>, // Colorize mode
    transparency_window,                          // Colorize menu
    toggle_colour_mode<ColourMode::smooth>,       // Smooth mode
    smooth_window,                                // Smooth menu
    toggle_colour_mode<ColourMode::smear>,        // Smear mode
    toggle_colour_mode<ColourMode::tiling>,       // Tiling mode
    tiling_window,                                // Tiling menu
};

}  // namespace

ShortcutAction mode_shortcut_action(int index) {
    if (index == invert_sieve_shortcut) return invert_sieve;
    if (index == exclude_colours_shortcut) return exclude_colours_menu;
    if (index < first_mode_shortcut || index > last_mode_shortcut) return nullptr;
    return actions[static_cast<std::size_t>(index - first_mode_shortcut)];
}

}  // namespace kelvra::effects
