// Choosing a range on a palette grid or a row of cells of a window by dragging: a press picks
// what is under the mouse, and dragging spreads the choice from there.
#pragma once

#include <algorithm>

#include "platform/platform.h"

namespace kelvra::dialogs {

// The colour under the mouse in palette block `block` of the open window, or -1 off its cells.
int palette_block_colour_under_mouse(int block);

// `under()` gives the item under the mouse (-1 for none); `select(first, last)` takes the range
// from the pressed item to the one under the mouse, the smaller first, and `redraw()` shows it.
// Returns when the mouse buttons are let go.
template <typename Under, typename Select, typename Redraw>
void drag_select(Under under, Select select, Redraw redraw) {
    const int anchor = under();
    if (anchor < 0) return;
    int last = anchor;
    select(anchor, anchor);
    redraw();
    const platform::Input& in = platform::input();
    while (in.mouse_buttons.any()) {
        platform::poll_input();
        const int now = under();
        if (now < 0 || now == last) continue;
        last = now;
        select(std::min(anchor, now), std::max(anchor, now));
        redraw();
    }
}

}  // namespace kelvra::dialogs
