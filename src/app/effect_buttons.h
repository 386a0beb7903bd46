// The menu buttons whose windows belong to the drawing modes and the tool menus.
#pragma once

#include "model/menu_buttons.h"

namespace kelvra::app {

// Paintbrush choice (left), Spray menu (right), Gradation menu, Drawing modes and Palettes (right
// click of the palette editor button).
void install_effect_buttons(model::ButtonTable& buttons);

}  // namespace kelvra::app
