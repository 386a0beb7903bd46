// The end the two windows of the help button share: their OK button, a wait for it or Return,
// and the window closed with the help button released.
#pragma once

namespace kelvra::dialogs {

// Adds the OK button to the open window, waits for OK (or Escape, its key) or Return, closes the
// window and releases the help button.
void end_help_window();

}  // namespace kelvra::dialogs
