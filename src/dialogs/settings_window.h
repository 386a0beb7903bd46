// The "Settings" window: the user's preferences on a copy of the record, which can be reloaded from
// and saved to the settings file, and which replaces the record when the window closes.
#pragma once

namespace kelvra::dialogs {

// The left click of the "Settings / Keyboard" button.
void settings_window();

}  // namespace kelvra::dialogs
