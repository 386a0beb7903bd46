// What the menu buttons do: one table of every button's click and release actions, installed at
// start-up.
#pragma once

#include "model/menu_buttons.h"

namespace kelvra::app {

void install_button_actions(model::ButtonTable& buttons);

// The actions themselves, for the shortcuts and tests.
void select_freehand();
void toggle_freehand_kind();
void select_lines();
void toggle_line_kind();
void select_spray();
void select_curve();
void toggle_curve_kind();
void select_monochrome_brush();
void swap_fore_and_back_colours();
void scroll_palette_left();
void scroll_palette_left_fast();
void scroll_palette_right();
void scroll_palette_right_fast();
void pick_fore_colour();
void pick_back_colour();
void toggle_menu_bar();

}  // namespace kelvra::app
