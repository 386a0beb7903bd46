// The brush effects as the user runs them, from the "Brush effects" window or their shortcuts: with
// the cursor and its brush preview out of the way while the brush changes, and the out-of-memory
// message when a new brush cannot be had.
#pragma once

namespace kelvra::tools {

void flip_brush_horizontally_command();
void flip_brush_vertically_command();
void rotate_brush_90_command();
void rotate_brush_180_command();
void outline_brush_command();
void nibble_brush_command();
void recolorize_brush_command();
// Asks first; the palette change can be undone.
void get_brush_colours();
void centre_brush_handle();
void top_left_brush_handle();
void top_right_brush_handle();
void bottom_left_brush_handle();
void bottom_right_brush_handle();
// The interactive transformations, which are operations of their own.
void start_brush_stretch();
void start_brush_rotation();
// The brush load and save flows, through the program's hooks (ToolHooks).
void load_brush_command();
void save_brush_command();

}  // namespace kelvra::tools
