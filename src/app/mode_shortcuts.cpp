#include "app/mode_shortcuts.h"

#include <array>

#include "dialogs/drawing_modes_window.h"
#include "dialogs/grid_window.h"
#include "dialogs/quick_shade_window.h"
#include "dialogs/shade_window.h"
#include "dialogs/sieve_window.h"
#include "dialogs/smooth_window.h"
#include "dialogs/tag_menus.h"
#include "dialogs/tiling_window.h"
#include "dialogs/transparency_window.h"
#include "effects/sieve.h"

namespace kelvra::app {

namespace {

template <int Mode>
void switch_by_shortcut() {
    dialogs::switch_mode(Mode);
}

// From "Shade mode" (53) to "Tiling menu" (71).
constexpr std::array<model::Action, last_mode_shortcut - first_mode_shortcut + 1> actions{
    switch_by_shortcut<dialogs::window_modes::shade>,        // Shade mode
    dialogs::shade_menu_action,                              // Shade menu
    switch_by_shortcut<dialogs::window_modes::quick_shade>,  // Quick-shade mode
    dialogs::quick_shade_menu,                               // Quick-shade menu
    switch_by_shortcut<dialogs::window_modes::stencil>,      // Stencil mode
    dialogs::stencil_menu,                                   // Stencil menu
    switch_by_shortcut<dialogs::window_modes::mask>,         // Mask mode
    dialogs::mask_menu,                                      // Mask menu
    switch_by_shortcut<dialogs::window_modes::grid>,         // Grid mode
    dialogs::grid_window,                                    // Grid menu
    switch_by_shortcut<dialogs::window_modes::sieve>,        // Sieve mode
    dialogs::sieve_window,                                   // Sieve menu
    switch_by_shortcut<dialogs::window_modes::transparency>, // Colorize mode
    dialogs::transparency_window,                            // Colorize menu
    switch_by_shortcut<dialogs::window_modes::smooth>,       // Smooth mode
    dialogs::smooth_window,                                  // Smooth menu
    switch_by_shortcut<dialogs::window_modes::smear>,        // Smear mode
    switch_by_shortcut<dialogs::window_modes::tiling>,       // Tiling mode
    dialogs::tiling_window,                                  // Tiling menu
};

}  // namespace

model::Action mode_shortcut_action(int index) {
    if (index == invert_sieve_shortcut) return effects::invert_sieve;
    if (index == exclude_colours_shortcut) return dialogs::exclude_colours_menu;
    if (index < first_mode_shortcut || index > last_mode_shortcut) return nullptr;
    return actions[static_cast<std::size_t>(index - first_mode_shortcut)];
}

}  // namespace kelvra::app
