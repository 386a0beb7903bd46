// The window's whole-number scale: the setting shown at start-up, and the two keys that make the
// window larger and smaller while the user works.
#pragma once

#include "model/menu_buttons.h"

namespace kelvra::app {

inline constexpr int larger_window_scale_shortcut = 72;   // "Window scale up"
inline constexpr int smaller_window_scale_shortcut = 73;  // "Window scale down"

constexpr bool is_window_scale_shortcut(int index) {
    return index == larger_window_scale_shortcut || index == smaller_window_scale_shortcut;
}

// Asks the display for the scale of the settings: called before the first window is made.
void use_window_scale_setting();

// Shows the window one scale larger (d = +1) or smaller (d = -1) than it is now, and the settings
// keep that scale. Nothing changes at 1, at the largest scale, or where a larger window would not
// fit the desktop; the status line tells the scale either way. The frame buffer stays as it is.
void step_window_scale(int d);

// The action of a window scale shortcut, null for the others.
model::Action window_scale_action(int special_index);

}  // namespace kelvra::app
