// The version window shown at start-up: the logo, a few words about the program, and OK.
#pragma once

namespace kelvra::dialogs {

// The version window with the logo, at start-up when the settings ask for it.
void title_window();

}  // namespace kelvra::dialogs
