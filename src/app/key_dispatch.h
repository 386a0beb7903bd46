// What a key does in the main loop: the special action bound to it, or the click of the menu
// button whose shortcut it is.
#pragma once

#include "model/menu_buttons.h"
#include "platform/platform.h"

namespace kelvra::app {

// What the main loop runs for the special action at `index` (its place in settings::SpecialAction);
// null for the cursor movement and click keys, which the input poll applies itself.
model::Action special_action(int index);
// Runs the key's special action (abandoning an operation under way unless the action keeps it)
// or presses the button it is the shortcut of.
void handle_key(platform::KeyCode key);

}  // namespace kelvra::app
