#include "tools/curve_operations.h"

#include <cstdlib>

#include "display/cursor.h"
#include "display/drawing_limits.h"
#include "display/menu_bar.h"
#include "display/point_functions.h"
#include "drawing/drawing_limits.h"
#include "drawing/geometry.h"
#include "drawing/lines.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

using steps::paintbrush_x;
using steps::paintbrush_y;
using steps::push_all;
using namespace steps::buttons;

constexpr std::uint8_t three_point = model::three_point_curve_operation;
constexpr std::uint8_t four_point = model::four_point_curve_operation;

// [colour, x0, y0, c1x, c1y, c2x, c2y, x3, y3], and for the 3-point curve the mouse point it was
// last bent through on top.
struct Curve {
    std::uint8_t colour;
    int x0, y0, x1, y1, x2, y2, x3, y3;
};

// The control points that make the curve from P0 to P3 pass through (mx, my) half-way.
struct CurveControls {
    int x1, y1, x2, y2;
};

CurveControls controls_through(int x0, int y0, int x3, int y3, int mx, int my) {
    // The apex of the control polygon lies 8/3 of the way from the chord's middle to the mouse,
    // in single precision.
    constexpr float apex_factor = 2.6666667f;
    const float px = static_cast<float>(x0 + x3) / 2.0f;
    const float py = static_cast<float>(y0 + y3) / 2.0f;
    const float ax = px + (static_cast<float>(mx) - px) * apex_factor;
    const float ay = py + (static_cast<float>(my) - py) * apex_factor;
    return {drawing::nearest_int((static_cast<float>(x0) + ax) / 2.0f),
            drawing::nearest_int((static_cast<float>(y0) + ay) / 2.0f),
            drawing::nearest_int((ax + static_cast<float>(x3)) / 2.0f),
            drawing::nearest_int((ay + static_cast<float>(y3)) / 2.0f)};
}

void push_curve(const Curve& c) {
    push_all({c.colour, c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3});
}

Curve pop_curve() {
    Curve c{};
    c.y3 = pop();
    c.x3 = pop();
    c.y2 = pop();
    c.x2 = pop();
    c.y1 = pop();
    c.x1 = pop();
    c.y0 = pop();
    c.x0 = pop();
    c.colour = static_cast<std::uint8_t>(pop());
    return c;
}

template <typename Point>
void draw(const Curve& c, Point&& point) {
    drawing::draw_curve(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.colour, point);
}

void bend_through(Curve& c, int mx, int my) {
    const CurveControls k = controls_through(c.x0, c.y0, c.x3, c.y3, mx, my);
    c.x1 = k.x1;
    c.y1 = k.y1;
    c.x2 = k.x2;
    c.y2 = k.y2;
}

void toggle_markers(const Curve& c) {
    drawing::draw_cross_marker(c.x1, c.y1, display::drawing_limits(), display::point_invert);
    drawing::draw_cross_marker(c.x2, c.y2, display::drawing_limits(), display::point_invert);
}

// Both curves begin as a rubber band from P0 to P3: [colour, x0, y0, x1, y1].
template <platform::MouseButton Button>
void start_curve() {
    if (!start_stroke(Button)) return;
    model::editing().hide_paintbrush_preview = true;
    const std::uint8_t colour = button_colour(Button);
    const int x = paintbrush_x(), y = paintbrush_y();
    display::point_preview(x, y, colour);
    show_relative_template();
    push_all({colour, x, y, x, y});
}

// The band takes the colour of the button held now; the curve keeps the one it began with.
template <platform::MouseButton Button>
void stretch_ends() {
    const int y1 = pop(), x1 = pop(), y0 = pop(), x0 = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (x != x1 || y != y1) {
        display::hide_cursor_and_preview();
        show_relative_coordinates(x0, y0);
        const std::uint8_t colour = button_colour(Button);
        drawing::draw_line(x0, y0, x1, y1, colour, display::point_erase);
        display::point_preview(x0, y0, colour);
        drawing::draw_line(x0, y0, x, y, colour, display::point_preview);
        display::show_cursor();
    }
    push_all({x0, y0, x, y});
}

// The ends as the band left them, P0 = (x0, y0) and P3 = (x3, y3); the band is erased.
Curve take_ends() {
    Curve c{};
    c.y3 = pop();
    c.x3 = pop();
    c.y0 = pop();
    c.x0 = pop();
    c.colour = static_cast<std::uint8_t>(pop());
    drawing::draw_line(c.x0, c.y0, c.x3, c.y3, c.colour, display::point_erase);
    return c;
}

void set_three_point_ends() {
    Curve c = take_ends();
    const int x = paintbrush_x(), y = paintbrush_y();
    bend_through(c, x, y);
    draw(c, display::point_preview);
    show_plain_template();
    push_curve(c);
    push_all({x, y});
}

void bend() {
    const int my = pop(), mx = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (x != mx || y != my) {
        Curve c = pop_curve();
        display::hide_cursor_and_preview();
        display::show_coordinates();
        draw(c, display::point_erase);
        bend_through(c, x, y);
        draw(c, display::point_preview);
        display::show_cursor();
        push_curve(c);
    }
    push_all({x, y});
}

void draw_three_point_curve() {
    pop();
    pop();
    Curve c = pop_curve();
    model::editing().hide_paintbrush_preview = false;
    draw(c, display::point_erase);
    bend_through(c, paintbrush_x(), paintbrush_y());
    draw(c, effects::stamp_paintbrush);
    platform::wait_button_change();
}

// The control points start a third of the way along each axis, plus a pixel, from their end.
void set_four_point_ends() {
    Curve c = take_ends();
    const int bx = std::abs(c.x3 - c.x0) / 3 + 1;
    const int by = std::abs(c.y3 - c.y0) / 3 + 1;
    const bool rightwards = c.x0 < c.x3;
    const bool downwards = c.y0 < c.y3;
    c.x1 = rightwards ? c.x0 + bx : c.x0 - bx;
    c.y1 = downwards ? c.y0 + by : c.y0 - by;
    c.x2 = rightwards ? c.x3 - bx : c.x3 + bx;
    c.y2 = downwards ? c.y3 - by : c.y3 + by;
    draw(c, display::point_preview);
    toggle_markers(c);
    // The cursor shows while the control points are dragged, even when the user has hidden it.
    override_hide_cursor(false);
    push_curve(c);
    show_plain_template();
}

// The nearer control point follows the mouse; on a tie the second one.
void move_control_point() {
    Curve c = pop_curve();
    const int x = paintbrush_x(), y = paintbrush_y();
    const bool first = drawing::distance(c.x1, c.y1, x, y) < drawing::distance(c.x2, c.y2, x, y);
    int& px = first ? c.x1 : c.x2;
    int& py = first ? c.y1 : c.y2;
    if (px != x || py != y) {
        display::hide_cursor_and_preview();
        display::show_coordinates();
        toggle_markers(c);
        draw(c, display::point_erase);
        px = x;
        py = y;
        draw(c, display::point_preview);
        toggle_markers(c);
        display::show_cursor();
    }
    push_curve(c);
}

void draw_four_point_curve() {
    const Curve c = pop_curve();
    toggle_markers(c);
    restore_hide_cursor();
    model::editing().hide_paintbrush_preview = false;
    draw(c, display::point_erase);
    draw(c, effects::stamp_paintbrush);
    platform::wait_button_change();
}

// What an abandoned curve shows: the band, the curve, and for the 4-point curve its markers.
void abandon_curve() {
    switch (model::editing().operation_stack.size) {
    case 5:
        display::point_erase(peek(3), peek(2), 0);
        drawing::draw_line(peek(3), peek(2), peek(1), peek(0), 0, display::point_erase);
        break;
    case 9: {
        const Curve c = pop_curve();
        toggle_markers(c);
        draw(c, display::point_erase);
        break;
    }
    case 11:
        pop();
        pop();
        draw(pop_curve(), display::point_erase);
        break;
    default:
        break;
    }
}

constexpr StepRow rows[] = {
    {three_point, left, 0, true, start_curve<left>},
    {three_point, right, 0, true, start_curve<right>},
    {three_point, left, 5, false, stretch_ends<left>},
    {three_point, right, 5, false, stretch_ends<right>},
    {three_point, none, 5, true, set_three_point_ends},
    {three_point, none, 11, false, bend},
    {three_point, both, 11, true, draw_three_point_curve},
    {four_point, left, 0, true, start_curve<left>},
    {four_point, right, 0, true, start_curve<right>},
    {four_point, left, 5, false, stretch_ends<left>},
    {four_point, right, 5, false, stretch_ends<right>},
    {four_point, none, 5, true, set_four_point_ends},
    {four_point, left, 9, false, move_control_point},
    {four_point, right, 9, true, draw_four_point_curve},
};

}  // namespace

void register_curve_operations(OperationTable& table) {
    add_steps(table, rows);
    set_abandon_hook(three_point, abandon_curve);
    set_abandon_hook(four_point, abandon_curve);
}

}  // namespace kelvra::tools
