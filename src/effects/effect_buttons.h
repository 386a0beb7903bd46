// The menu buttons whose windows belong to the drawing modes and the tool menus.
#pragma once

#include "core/menu_buttons.h"

namespace kelvra::effects {

// Paintbrush choice (left), Spray menu (right), Gradation menu, Drawing modes and Palettes (right
// click of the palette editor button).
void install_effect_buttons(core::ButtonTable& buttons);

}  // namespace kelvra::effects
