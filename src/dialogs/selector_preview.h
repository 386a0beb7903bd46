// The file selector's preview as a reader draws it, reached through the readers' hooks
// (files::FileHooks): the facts of the file beside it, its black area, the window's colours under
// a palette just read, and the grid of a palette file's colours.
#pragma once

namespace kelvra::dialogs {

// The size (or "VERY BIG!"), the file size, the format when it is not the one chosen, and the
// comment; then the preview's black area and the steps and origin that the sinks draw it with.
void begin_selector_preview(int width, int height, long long file_size, int format_number);
// The menu colours chosen for the palette in main_palette, and the open window translated to them.
void preview_palette_changed();
// The 256 colours of the palette in 16 columns of 16 cells beside the preview.
void draw_palette_grid();

}  // namespace kelvra::dialogs
