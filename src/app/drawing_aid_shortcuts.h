// The special shortcuts of the drawing aids: the two mirror switches, the same with the axis
// through the paintbrush, and pixel-perfect freehand.
#pragma once

#include "model/menu_buttons.h"

namespace kelvra::app {

inline constexpr int horizontal_mirror_shortcut = 72;
inline constexpr int vertical_mirror_shortcut = 73;
inline constexpr int horizontal_mirror_at_paintbrush_shortcut = 74;
inline constexpr int vertical_mirror_at_paintbrush_shortcut = 75;
inline constexpr int pixel_perfect_freehand_shortcut = 76;

// The mirror switches change how the stroke under way paints, not the pictures: they keep it.
constexpr bool switches_a_mirror(int index) {
    return index >= horizontal_mirror_shortcut && index <= vertical_mirror_at_paintbrush_shortcut;
}

// The action of special shortcut `index` when it is a drawing aid's, else null.
model::Action drawing_aid_action(int index);

}  // namespace kelvra::app
