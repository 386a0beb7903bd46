#include "display/mirror_axis_marks.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "platform/platform.h"

namespace kelvra::display {

namespace {

// A dot on every other screen pixel along the line, white and black by turns.
std::uint8_t dot_colour(int along) {
    const auto& c = colour::menu_colours();
    return along % 4 == 0 ? c.menu_white : c.menu_black;
}

void dot(int x, int y, std::uint8_t colour, std::vector<AxisDot>& dots) {
    dots.push_back({x, y, read_screen_pixel(x, y)});
    put_screen_pixel(x, y, colour);
}

// A vertical line down screen column x from row 0 to row `end` (exclusive).
void dotted_column(int x, int end, std::vector<AxisDot>& dots) {
    for (int y = 0; y < end; y += 2) dot(x, y, dot_colour(y), dots);
    if (end > 0) platform::mark_rows_dirty(x, 0, 1, end);
}

// A horizontal line along screen row y from column `first` to column `end` (exclusive).
void dotted_row(int y, int first, int end, std::vector<AxisDot>& dots) {
    for (int x = first; x < end; x += 2) dot(x, y, dot_colour(x - first), dots);
    if (end > first) platform::mark_rows_dirty(first, y, end - first, 1);
}

// The picture columns (or rows) the axis of `sum` runs along: one, or the two it lies between.
int first_line(int sum) { return sum / 2; }
int last_line(int sum) { return (sum + 1) / 2; }

void column_axis(int sum, std::vector<AxisDot>& dots) {
    const View& v = view();
    const int menu = menu_bar().menu_top;
    const int rows = std::min(v.limit_bottom - v.scroll_y + 1, menu);
    for (int px = first_line(sum); px <= last_line(sum); ++px) {
        if (px < v.limit_left || px > v.limit_right) continue;
        const int sx = px - v.scroll_x;
        if (sx >= 0 && sx < main_view_width()) dotted_column(sx, rows, dots);
        if (v.magnifier_on && px >= v.magnifier_scroll_x && px <= v.magnifier_right)
            dotted_column(v.magnifier_x + (px - v.magnifier_scroll_x) * v.zoom + v.zoom / 2,
                          std::min(v.zoom * (v.magnifier_bottom - v.magnifier_scroll_y + 1), menu), dots);
    }
}

void row_axis(int sum, std::vector<AxisDot>& dots) {
    const View& v = view();
    const int menu = menu_bar().menu_top;
    for (int py = first_line(sum); py <= last_line(sum); ++py) {
        if (py < v.limit_top || py > v.limit_bottom) continue;
        const int sy = py - v.scroll_y;
        if (sy >= 0 && sy < menu)
            dotted_row(sy, 0, std::min(v.limit_right - v.scroll_x + 1, main_view_width()), dots);
        if (v.magnifier_on && py >= v.magnifier_scroll_y && py <= v.magnifier_bottom) {
            const int row = (py - v.magnifier_scroll_y) * v.zoom + v.zoom / 2;
            if (row < menu)
                dotted_row(row, v.magnifier_x,
                           v.magnifier_x + v.zoom * (v.magnifier_right - v.magnifier_scroll_x + 1), dots);
        }
    }
}

}  // namespace

void draw_mirror_axes(int sum_x, int sum_y, std::vector<AxisDot>& dots) {
    dots.clear();
    if (sum_x != no_axis) column_axis(sum_x, dots);
    if (sum_y != no_axis) row_axis(sum_y, dots);
}

void take_mirror_axes_away(std::vector<AxisDot>& dots) {
    for (auto dot = dots.rbegin(); dot != dots.rend(); ++dot) {
        put_screen_pixel(dot->x, dot->y, dot->under);
        platform::mark_rows_dirty(dot->x, dot->y, 1, 1);
    }
    dots.clear();
}

}  // namespace kelvra::display
