// The "Keyboard shortcuts settings" window: a list of every action with its key, where the user
// assigns a new key to an action or resets it to its default.
#pragma once

namespace kelvra::dialogs {

// The right click of the "Settings / Keyboard" button. "OK" keeps the changes; "Cancel" brings
// back the keys that were bound when the window opened.
void keyboard_shortcuts_window();

}  // namespace kelvra::dialogs
