// The "Drawing modes (effects)" window: the ten modes and the two mirror switches with their
// state. A left click switches a mode; a right click opens the mode's own window instead (Smear,
// and the mirrors, which have none, switch with either button).
#pragma once

namespace kelvra::dialogs {

inline constexpr int mode_count = 10;
// The mirror switches below the ten modes, H-mirr. on the left and V-mirr. on the right.
inline constexpr int mirror_count = 2;
inline constexpr int window_switch_count = mode_count + mirror_count;

// The modes in the window's order: Shade, Q-shade, Transp., Smooth, Smear, Stencil, Mask, Sieve,
// Grid, Tiling; then the horizontal and vertical mirrors.
namespace window_modes {
enum Mode : int {
    shade, quick_shade, transparency, smooth, smear, stencil, mask, sieve, grid, tiling,
    horizontal_mirror, vertical_mirror
};
}  // namespace window_modes

bool mode_is_on(int mode);
// Switches the mode on or off; the Grid moves the paintbrush on or off the grid at once, and its
// preview follows.
void switch_mode(int mode);
// The window of the mode (none for Smear).
void open_mode_window(int mode);
// Switches the mirror on with its axis through the paintbrush position, a column for the
// horizontal mirror and a row for the vertical one.
void mirror_through_paintbrush(int mirror);

// Button 19, both clicks: on leaving the button stays pressed while any mode is on.
void drawing_modes_window();

}  // namespace kelvra::dialogs
