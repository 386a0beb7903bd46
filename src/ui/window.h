// The open dialog window: controls and texts inside it are placed relative to its corner.
#pragma once

namespace kelvra::ui {

struct Windows {
    int window_x = 0;  // screen position of the open window's top-left corner
    int window_y = 0;
};

Windows& windows();
void reset_windows();

}  // namespace kelvra::ui
