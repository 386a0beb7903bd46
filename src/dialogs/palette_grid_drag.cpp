/*
 * Shifts the mouse position by the window's origin, since the palette block is looked up in window
 * coordinates.
 */
#include "dialogs/palette_grid_drag.h"

#include "ui/window.h"

namespace kelvra::dialogs {

int palette_block_colour_under_mouse(int block) {
    const platform::Input& in = platform::input();
    const ui::Windows& w = ui::windows();
    // The block must exist in the open window, as the lookup's result is dereferenced at once.
    return ui::palette_block_colour(*ui::find_palette_block(block), in.mouse_x - w.window_x, in.mouse_y - w.window_y);
}

}  // namespace kelvra::dialogs
