// The menu buttons on screen: the button under a point of the menu bar, and the pressed or
// released frame each shows.
#pragma once

#include "model/menu_buttons.h"

namespace kelvra::display {

// The button whose area holds the screen point, or -1.
int button_at(int mx, int my);
// Shows the button released and runs its unpress action; nothing for a button not pressed.
void release_button(int n);
// Draws the pressed or released frame into the menu bitmap and on screen.
void draw_button(int n, bool pressed);

}  // namespace kelvra::display
