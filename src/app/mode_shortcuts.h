// The special shortcuts that switch the drawing modes or open their windows ("Shade mode" ...
// "Tiling menu"), "Invert sieve" and "Exclude colors menu".
#pragma once

#include "model/menu_buttons.h"

namespace kelvra::app {

inline constexpr int invert_sieve_shortcut = 44;
inline constexpr int exclude_colours_shortcut = 52;
inline constexpr int first_mode_shortcut = 53;
inline constexpr int last_mode_shortcut = 71;

// Whether shortcut `index` only switches a mode on or off: the modes and their menus alternate
// from "Shade mode" to "Smear mode", then "Tiling mode" comes before its menu.
constexpr bool switches_a_mode(int index) {
    return (index >= first_mode_shortcut && index <= 69 && (index - first_mode_shortcut) % 2 == 0) || index == 70;
}

// The action of special shortcut `index` when it belongs to the drawing modes and exists, else null.
model::Action mode_shortcut_action(int index);

}  // namespace kelvra::app
