// The open dialog window: controls and texts inside it are placed relative to its corner.
#pragma once

namespace kelvra::ui {

struct Windows {
    int window_x = 0;  // screen position of the open window's top-left corner
    int window_y = 0;
    int window_width = 0;
    int window_height = 0;
    int menu_top_at_open = 0;        // where the menu bar began when the window opened
    bool menu_visible_at_open = false;
};

Windows& windows();
void reset_windows();

}  // namespace kelvra::ui
