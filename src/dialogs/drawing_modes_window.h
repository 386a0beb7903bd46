// The "Drawing modes (effects)" window: the ten modes with their state. A left click switches a
// mode; a right click opens the mode's own window instead (Smear, which has none, switches with
// either button).
#pragma once

namespace kelvra::dialogs {

inline constexpr int mode_count = 10;

// The modes in the window's order: Shade, Q-shade, Transp., Smooth, Smear, Stencil, Mask, Sieve,
// Grid, Tiling.
namespace window_modes {
enum Mode : int { shade, quick_shade, transparency, smooth, smear, stencil, mask, sieve, grid, tiling };
}  // namespace window_modes

bool mode_is_on(int mode);
// Switches the mode on or off; the Grid moves the paintbrush on or off the grid at once, and its
// preview follows.
void switch_mode(int mode);
// The window of the mode (none for Smear).
void open_mode_window(int mode);

// Button 19, both clicks: on leaving the button stays pressed while any mode is on.
void drawing_modes_window();

}  // namespace kelvra::dialogs
