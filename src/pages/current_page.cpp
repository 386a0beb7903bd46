/*
 * Brings the display into line with a main page that has just taken its place, working from the
 * palette in the main working set, which must therefore be loaded first.
 */
#include "pages/current_page.h"

#include "display/button_frames.h"
#include "display/interface_colours.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"

namespace kelvra::pages {

void show_new_current_page(int button) {
    const model::EditingState& s = model::editing();
    platform::set_palette(s.main_palette);
    display::select_menu_colours(s.main_palette);
    display::redraw_views();
    display::release_button(button);
    model::MenuButton& magnifier = model::menu_buttons()[model::magnifier_button];
    // exchange_pages swaps the views before it comes here, so the button follows the view now in
    // use.
    magnifier.pressed = display::view().magnifier_on ? 1 : 0;
    display::draw_button(model::magnifier_button, magnifier.pressed != 0);
    display::draw_menu();
}

}  // namespace kelvra::pages
