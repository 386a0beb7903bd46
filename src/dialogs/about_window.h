// The window of the help button's left click: what the program is and how its buttons work.
#pragma once

namespace kelvra::dialogs {

void about_window();

}  // namespace kelvra::dialogs
