// The special shortcuts that switch the drawing modes or open their windows ("Shade mode" ...
// "Tiling menu"), "Invert sieve" and "Exclude colors menu".
#pragma once

namespace kelvra::effects {

inline constexpr int invert_sieve_shortcut = 44;
inline constexpr int exclude_colours_shortcut = 52;
inline constexpr int first_mode_shortcut = 53;
inline constexpr int last_mode_shortcut = 71;

using ShortcutAction = void (*)();

// The action of special shortcut `index` when it belongs to the drawing modes and exists, else null.
ShortcutAction mode_shortcut_action(int index);

}  // namespace kelvra::effects
