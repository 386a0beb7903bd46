// Pressing a menu button, by a click or its shortcut: what a drag showed goes first, the buttons
// of its family pop out, and its action runs.
#pragma once

#include "model/menu_buttons.h"

namespace kelvra::tools {

// click 1 is the left button, anything else the right one.
void press_button(int n, int click);
// The same press, running `action` in place of the button's own.
void press_button_running(int n, model::Action action);

}  // namespace kelvra::tools
