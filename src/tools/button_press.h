// Pressing a menu button, by a click or its shortcut: what a drag showed goes first, the buttons
// of its family pop out, and its action runs.
#pragma once

#include "model/menu_buttons.h"

namespace kelvra::tools {

// With the left button the button's left action runs, with any other its right action.
void press_button(int n, platform::MouseButton click);
// The same press, running `action` in place of the button's own.
void press_button_running(int n, model::Action action);

}  // namespace kelvra::tools
