// The main view of the picture and the magnifier beside it: their geometry, the picture point
// under the mouse, the drawing limits and the redraw of both views.
#pragma once

#include <array>

namespace kelvra::display {

inline constexpr std::array<int, 12> zoom_factors{2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20};
inline constexpr int separator_width = 6;

struct View {
    bool magnifier_on = false;
    int zoom = 4;
    int zoom_index = 2;
    float split_ratio = 0.3f;  // wanted left edge of the magnifier, as a fraction of the screen width
    int scroll_x = 0;          // picture point at the main view's top-left corner
    int scroll_y = 0;
    int magnifier_scroll_x = 0;
    int magnifier_scroll_y = 0;
    int magnifier_x = 0;       // first screen column of the magnifier
    int separator_x = 0;       // magnifier_x - 6: first column of the separator bar
    int magnifier_width = 0;   // picture columns the magnifier shows
    int magnifier_height = 0;  // picture rows, the last one maybe only partly
    int saved_scroll_x = 0;    // the main view's position when the magnifier was turned on
    int saved_scroll_y = 0;
    // The part of the picture the main view shows (inclusive); nothing is drawn outside it.
    int limit_left = 0;
    int limit_top = 0;
    int limit_right = 0;
    int limit_bottom = 0;
    // The magnifier's last picture column and row, cut to the picture.
    int magnifier_right = 0;
    int magnifier_bottom = 0;
    // Installed by the drawing modes: moves every new paintbrush position to the grid while Grid is on.
    void (*snap_to_grid)(int& x, int& y) = nullptr;
};

View& view();
// The view of the page kind that is not shown, exchanged with the live one with the pages.
View& spare_view();
void reset_view();

int main_view_width();
void place_magnifier();
void layout_views();
void centre_main_view();
void compute_limits();
void update_paintbrush_position();
void set_zoom(int index);
void magnifier_on_at(int x, int y);
void magnifier_off();
void drag_separator();
void redraw_views();
void draw_picture_limits();
// After the picture changed size: magnifier off, main view at (0, 0), views laid out again.
// The line buffer at least `width` wide, as every picture needs it; false, with the buffer as it
// was, when memory refuses it.
bool make_line_buffer_room(int width);
void reset_view_for_new_picture();

}  // namespace kelvra::display
