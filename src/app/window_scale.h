// The window's whole-number scale: the setting shown at start-up, and the two keys that make the
// window larger and smaller while the user works.
#pragma once

namespace kelvra::app {

// Asks the display for the scale of the settings: called before the first window is made.
void use_window_scale_setting();

// Shows the window one scale larger (d = +1) or smaller (d = -1) than it is now, and the settings
// keep that scale. Nothing changes at 1, at the largest scale, or where a larger window would not
// fit the desktop; the status line tells the scale either way. The frame buffer stays as it is.
void step_window_scale(int d);
// "Window scale up" and "Window scale down".
void window_scale_up();
void window_scale_down();

}  // namespace kelvra::app
