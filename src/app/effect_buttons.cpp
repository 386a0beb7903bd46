/*
 * Fills in the click actions of the buttons that open the effect and tool menus. It writes into
 * the table it is given and sets only the clicks named here, so the other click of the paintbrush,
 * spray and palette editor buttons keeps whatever action the table already held.
 */
#include "app/effect_buttons.h"

#include "dialogs/drawing_modes_window.h"
#include "dialogs/gradation_menu.h"
#include "dialogs/paintbrush_menu.h"
#include "dialogs/palettes_window.h"
#include "dialogs/spray_menu.h"

namespace kelvra::app {

namespace {

using model::paintbrush_button;
using model::spray_button;
using model::gradation_button;
using model::palette_editor_button;

}  // namespace

void install_effect_buttons(model::ButtonTable& buttons) {
    buttons[paintbrush_button].left_action = dialogs::paintbrush_menu;
    buttons[spray_button].right_action = dialogs::spray_menu;
    // Both clicks open the same menu, so each field has to be set, as for the drawing modes below.
    buttons[gradation_button].left_action = dialogs::gradation_menu;
    buttons[gradation_button].right_action = dialogs::gradation_menu;
    buttons[model::drawing_modes_button].left_action = dialogs::drawing_modes_window;
    buttons[model::drawing_modes_button].right_action = dialogs::drawing_modes_window;
    buttons[palette_editor_button].right_action = dialogs::palettes_window;
}

}  // namespace kelvra::app
