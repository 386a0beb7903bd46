/*
 * Ties tool and mode windows to five entries of the menu button table. Gradation and Drawing modes
 * answer both clicks with the same window, while the other three fill one side only. The slots not
 * named here keep what the table already holds.
 */
#include "effects/effect_buttons.h"

#include "effects/drawing_modes_window.h"
#include "effects/gradation_menu.h"
#include "effects/paintbrush_menu.h"
#include "effects/palettes_window.h"
#include "effects/spray_menu.h"

namespace kelvra::effects {

namespace {

using core::paintbrush_button;
using core::spray_button;
using core::gradation_button;
using core::palette_editor_button;

}  // namespace

void install_effect_buttons(core::ButtonTable& buttons) {
    buttons[paintbrush_button].left_action = paintbrush_menu;
    buttons[spray_button].right_action = spray_menu;
    buttons[gradation_button].left_action = gradation_menu;
    buttons[gradation_button].right_action = gradation_menu;
    buttons[core::drawing_modes_button].left_action = drawing_modes_window;
    buttons[core::drawing_modes_button].right_action = drawing_modes_window;
    buttons[palette_editor_button].right_action = palettes_window;
}

}  // namespace kelvra::effects
