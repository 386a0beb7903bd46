#include "effects/mode_shortcuts.h"

#include <array>

#include "effects/drawing_modes_window.h"
#include "effects/grid_window.h"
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

template <int Mode>
void switch_by_shortcut() {
    switch_mode(Mode);
}

// From "Shade mode" (53) to "Tiling menu" (71).
constexpr std::array<core::Action, last_mode_shortcut - first_mode_shortcut + 1> actions{
    switch_by_shortcut<window_modes::shade>,        // Shade mode
    shade_menu_action,                              // Shade menu
    switch_by_shortcut<window_modes::quick_shade>,  // Quick-shade mode
    quick_shade_menu,                               // Quick-shade menu
    switch_by_shortcut<window_modes::stencil>,      // Stencil mode
    stencil_menu,                                   // Stencil menu
    switch_by_shortcut<window_modes::mask>,         // Mask mode
    mask_menu,                                      // Mask menu
    switch_by_shortcut<window_modes::grid>,         // Grid mode
    grid_window,                                    // Grid menu
    switch_by_shortcut<window_modes::sieve>,        // Sieve mode
    sieve_window,                                   // Sieve menu
    switch_by_shortcut<window_modes::transparency>, // Colorize mode
    transparency_window,                            // Colorize menu
    switch_by_shortcut<window_modes::smooth>,       // Smooth mode
    smooth_window,                                  // Smooth menu
    switch_by_shortcut<window_modes::smear>,        // Smear mode
    switch_by_shortcut<window_modes::tiling>,       // Tiling mode
    tiling_window,                                  // Tiling menu
};

}  // namespace

core::Action mode_shortcut_action(int index) {
    if (index == invert_sieve_shortcut) return invert_sieve;
    if (index == exclude_colours_shortcut) return exclude_colours_menu;
    if (index < first_mode_shortcut || index > last_mode_shortcut) return nullptr;
    return actions[static_cast<std::size_t>(index - first_mode_shortcut)];
}

}  // namespace kelvra::effects
