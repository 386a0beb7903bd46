// The keys that move the selection of a window's scrolled list: Up, Down, Page Up, Page Down,
// Home and End.
#pragma once

#include "platform/platform.h"

namespace kelvra::ui {

struct ListBounds {
    int lines;            // the lines the list shows
    int last_top;         // the highest entry the first line can show
    int page_down_below;  // Page Down scrolls a page while the first entry is below this, else to the end
};

// Moves the selected line and the entry on the first line for a list key; false, with nothing
// changed, for any other key.
bool move_list_selection(int& top, int& line, platform::KeyCode key, const ListBounds& list);

}  // namespace kelvra::ui
