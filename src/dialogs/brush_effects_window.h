// The "Brush effects" window of the menu button of that name: every brush effect on one window.
#pragma once

namespace kelvra::dialogs {

// Any choice closes the window and lets the button go before the effect runs.
void brush_effects_window();

}  // namespace kelvra::dialogs
