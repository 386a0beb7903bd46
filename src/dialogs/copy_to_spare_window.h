// The "Copy to spare page" window: what of the main page goes to the spare page.
#pragma once

namespace kelvra::dialogs {

// Button 24, right: the window, then the tags or the confirmation the choice needs, the copy, and
// the "Not enough memory!" window when it cannot be made.
void copy_to_spare_window();

}  // namespace kelvra::dialogs
