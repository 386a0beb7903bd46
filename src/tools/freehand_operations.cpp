#include "tools/freehand_operations.h"

#include <cstdlib>

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "drawing/lines.h"
#include "effects/mirror_painting.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

constexpr std::uint8_t continuous = model::continuous_freehand_operation;
constexpr std::uint8_t discontinuous = model::discontinuous_freehand_operation;
constexpr std::uint8_t dot = model::dot_freehand_operation;
constexpr std::uint8_t pixel_perfect = model::pixel_perfect_freehand_operation;

using steps::paintbrush_x;
using steps::paintbrush_y;
using namespace steps::buttons;

// The press: the backup that undo returns to, then a stamp where the stroke begins.
template <platform::MouseButton Button, bool ShowCoordinates>
void start_freehand() {
    if (!start_stroke(Button)) return;
    const int x = paintbrush_x(), y = paintbrush_y();
    effects::stamp_paintbrush(x, y, button_colour(Button));
    if (ShowCoordinates) display::show_coordinates();
    push(x);
    push(y);
}

// The colour follows the button held now, so switching buttons during a stroke switches it.
template <platform::MouseButton Button>
void continue_line() {
    const int y0 = pop(), x0 = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (x != x0 || y != y0) {
        display::hide_cursor_and_preview();
        display::show_coordinates();
        drawing::draw_line(x0, y0, x, y, button_colour(Button), effects::stamp_paintbrush);
        display::show_cursor();
    }
    push(x);
    push(y);
}

template <platform::MouseButton Button>
void continue_dots() {
    const int y0 = pop(), x0 = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (x != x0 || y != y0) {
        display::hide_cursor_and_preview();
        effects::stamp_paintbrush(x, y, button_colour(Button));
        display::show_coordinates();
        display::show_cursor();
    }
    push(x);
    push(y);
}

void end_stroke() { model::editing().operation_stack.size = 0; }

template <platform::MouseButton Button>
void stamp_dot() {
    if (!start_stroke(Button)) return;
    effects::stamp_paintbrush(paintbrush_x(), paintbrush_y(), button_colour(Button));
    push(0);
}

void end_dot() { pop(); }

// Pixel-perfect freehand draws as continuous freehand, but with a paintbrush of one pixel it takes
// away the corner of every L-shaped step as the stroke goes on: of three points in a row where
// the middle one touches both others by a side and the outer two touch diagonally, the middle one
// gets back what it held before the stroke. Stack: [ax, ay, bx, by], the last two points kept,
// b the newest.
bool one_pixel_paintbrush() {
    const model::Paintbrush& p = model::editing().paintbrush;
    return p.kind < model::paintbrush_point && p.width == 1 && p.height == 1;
}

bool touch_by_side(int x0, int y0, int x1, int y1) { return std::abs(x0 - x1) + std::abs(y0 - y1) == 1; }

bool l_corner(int ax, int ay, int bx, int by, int cx, int cy) {
    return std::abs(ax - cx) == 1 && std::abs(ay - cy) == 1 && touch_by_side(ax, ay, bx, by) &&
           touch_by_side(bx, by, cx, cy);
}

template <platform::MouseButton Button>
void start_pixel_perfect() {
    if (!start_stroke(Button)) return;
    const int x = paintbrush_x(), y = paintbrush_y();
    effects::stamp_paintbrush(x, y, button_colour(Button));
    steps::push_all({x, y, x, y});
}

template <platform::MouseButton Button>
void continue_pixel_perfect() {
    int by = pop(), bx = pop(), ay = pop(), ax = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (x != bx || y != by) {
        display::hide_cursor_and_preview();
        display::show_coordinates();
        const model::EditingState& s = model::editing();
        // Without a page behind the current one there is nothing to give the corner back from.
        const std::uint8_t* before = s.backup_pixels != s.main_pixels ? s.backup_pixels : nullptr;
        drawing::draw_line(bx, by, x, y, button_colour(Button), [&](int px, int py, std::uint8_t colour) {
            if (before && one_pixel_paintbrush() && l_corner(ax, ay, bx, by, px, py)) {
                effects::restore_point_and_images(before, bx, by, ax, ay);
            } else {
                ax = bx;
                ay = by;
            }
            bx = px;
            by = py;
            effects::stamp_paintbrush(px, py, colour);
        });
        display::show_cursor();
    }
    steps::push_all({ax, ay, bx, by});
}

constexpr StepRow rows[] = {
    {continuous, left, 0, true, start_freehand<left, false>},
    {continuous, right, 0, true, start_freehand<right, false>},
    {continuous, left, 2, false, continue_line<left>},
    {continuous, right, 2, false, continue_line<right>},
    {continuous, none, 2, false, end_stroke},
    {discontinuous, left, 0, true, start_freehand<left, true>},
    {discontinuous, right, 0, true, start_freehand<right, true>},
    {discontinuous, left, 2, false, continue_dots<left>},
    {discontinuous, right, 2, false, continue_dots<right>},
    {discontinuous, none, 2, false, end_stroke},
    {dot, left, 0, true, stamp_dot<left>},
    {dot, right, 0, true, stamp_dot<right>},
    {dot, none, 1, false, end_dot},
    {pixel_perfect, left, 0, true, start_pixel_perfect<left>},
    {pixel_perfect, right, 0, true, start_pixel_perfect<right>},
    {pixel_perfect, left, 4, false, continue_pixel_perfect<left>},
    {pixel_perfect, right, 4, false, continue_pixel_perfect<right>},
    {pixel_perfect, none, 4, false, end_stroke},
};

}  // namespace

void register_freehand_operations(OperationTable& table) { add_steps(table, rows); }

}  // namespace kelvra::tools
