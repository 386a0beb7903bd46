#include "tools/polygon_operations.h"

#include <cstdint>

#include "display/cursor.h"
#include "display/drawing_limits.h"
#include "display/menu_bar.h"
#include "display/point_functions.h"
#include "display/view.h"
#include "drawing/drawing_limits.h"
#include "drawing/lines.h"
#include "drawing/polygon.h"
#include "effects/plot_with_effects.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "tools/line_operations.h"
#include "tools/tool_steps.h"
#include "tools/vertex_array.h"

namespace kelvra::tools {

namespace {

using steps::paintbrush_x;
using steps::paintbrush_y;
using steps::push_all;
using steps::stacked;
using steps::unstacked;
using namespace steps::buttons;

constexpr std::uint8_t empty_polygon = model::empty_polygon_operation;
constexpr std::uint8_t empty_polyform = model::empty_polyform_operation;
constexpr std::uint8_t filled_polygon = model::filled_polygon_operation;
constexpr std::uint8_t filled_polyform = model::filled_polyform_operation;
constexpr std::int32_t first_segment = 0x80;

void erase_line(int x0, int y0, int x1, int y1) { drawing::draw_line(x0, y0, x1, y1, 0, display::point_erase); }
// A line leaves out its start; the polyform previews its last point too, which the paintbrush
// stamp there need not have painted in that colour (a drawing mode may change or keep it).
void erase_band(int x0, int y0, int x1, int y1) {
    display::point_erase(x0, y0, 0);
    erase_line(x0, y0, x1, y1);
}
void invert_line(int x0, int y0, int x1, int y1) { drawing::draw_line(x0, y0, x1, y1, 0, display::point_invert); }

// The edges were inverted on screen; the redraw takes them all away before the fill.
void fill_collected_vertices(std::uint8_t colour) {
    display::redraw_views();
    drawing::fill_polygon(vertex_array().used(), colour, display::drawing_limits(), effects::plot_with_effects);
    free_vertex_array();
    model::editing().hide_paintbrush_preview = false;
}

// Empty polygon: [xf, yf] (the first vertex) below the knotted lines' values.
void start_empty_polygon() {
    const platform::MouseButton button = steps::held_button();
    if (!start_stroke(button)) return;
    force_point_paintbrush();
    const std::uint8_t colour = button_colour(button);
    const int x = paintbrush_x(), y = paintbrush_y();
    display::point_preview(x, y, colour);
    show_relative_template();
    push_all({x, y, stacked(button) | first_segment, colour, x, y, x, y});
}

// The starting button drags the next edge from the last vertex; the other one closes the polygon
// with the edge back to the first.
void next_edge_or_close() {
    const int y1 = pop(), x1 = pop(), y0 = pop(), x0 = pop();
    const auto colour = static_cast<std::uint8_t>(pop());
    const int button = pop();
    pop();
    if (steps::held_button() == unstacked(button)) {
        push_all({button, colour, x0, y0, x1, y1});
        return;
    }
    display::point_erase(x0, y0, 0);
    erase_line(x0, y0, x1, y1);
    const int yf = pop(), xf = pop();
    restore_paintbrush_kind();
    drawing::draw_line(x0, y0, xf, yf, colour, effects::stamp_paintbrush);
    force_point_paintbrush();
    display::show_cursor();
    platform::wait_button_change();
    display::hide_cursor_and_preview();
    show_plain_template();
    restore_paintbrush_kind();
}

void abandon_empty_polygon() {
    display::point_erase(peek(3), peek(2), 0);
    erase_line(peek(3), peek(2), peek(1), peek(0));
}

// Empty polyform: [xf, yf, colour, xl, yl, xc, yc, b]: the first point, the last point drawn, the
// end of the rubber band and the starting button.
void start_empty_polyform() {
    const platform::MouseButton button = steps::held_button();
    if (!start_stroke(button)) return;
    const std::uint8_t colour = button_colour(button);
    const int x = paintbrush_x(), y = paintbrush_y();
    effects::stamp_paintbrush(x, y, colour);
    display::point_preview(x, y, colour);
    push_all({x, y, colour, x, y, x, y, stacked(button)});
}

// Held, the starting button draws freehand from the last point; the other one closes the shape
// with a line back to the first point.
void draw_or_close_polyform() {
    const int button = pop();
    const int yc = pop(), xc = pop(), yl = pop(), xl = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (steps::held_button() == unstacked(button)) {
        if (x == xl && y == yl) {
            push_all({xl, yl, xc, yc, button});
            return;
        }
        const auto colour = static_cast<std::uint8_t>(peek(0));
        display::hide_cursor_and_preview();
        display::show_coordinates();
        erase_band(xl, yl, xc, yc);
        drawing::draw_line(xl, yl, x, y, colour, effects::stamp_paintbrush);
        display::point_preview(x, y, colour);
        display::show_cursor();
        push_all({x, y, x, y, button});
        return;
    }
    const auto colour = static_cast<std::uint8_t>(pop());
    const int yf = pop(), xf = pop();
    platform::wait_button_change();
    display::hide_cursor_and_preview();
    display::show_coordinates();
    erase_band(xl, yl, xc, yc);
    drawing::draw_line(xl, yl, xf, yf, colour, effects::stamp_paintbrush);
    display::show_cursor();
}

void stretch_polyform() {
    const int button = pop();
    int yc = pop(), xc = pop();
    if (steps::moved_from(xc, yc)) {
        const int yl = peek(0), xl = peek(1);
        display::hide_cursor_and_preview();
        display::show_coordinates();
        erase_band(xl, yl, xc, yc);
        xc = paintbrush_x();
        yc = paintbrush_y();
        drawing::draw_line(xl, yl, xc, yc, static_cast<std::uint8_t>(peek(2)), display::point_preview);
        display::show_cursor();
    }
    push_all({xc, yc, button});
}

void abandon_empty_polyform() { erase_band(peek(4), peek(3), peek(2), peek(1)); }

// Filled polygon: [xf, yf] below the knotted lines' values, the vertices in the vertex array and
// the edges inverted on screen.
void start_filled_polygon() {
    const platform::MouseButton button = steps::held_button();
    if (!take_vertex_array()) return;
    if (!start_stroke(button)) return free_vertex_array();
    model::editing().hide_paintbrush_preview = true;
    const std::uint8_t colour = button_colour(button);
    const int x = paintbrush_x(), y = paintbrush_y();
    append_vertex(x, y);
    display::point_invert(x, y, 0);
    show_relative_template();
    push_all({x, y, stacked(button) | first_segment, colour, x, y, x, y});
}

void stretch_edge() {
    int y1 = pop(), x1 = pop();
    if (steps::moved_from(x1, y1)) {
        const int y0 = peek(0), x0 = peek(1);
        display::hide_cursor_and_preview();
        show_relative_coordinates(x0, y0);
        invert_line(x0, y0, x1, y1);
        x1 = paintbrush_x();
        y1 = paintbrush_y();
        invert_line(x0, y0, x1, y1);
        display::show_cursor();
    }
    push_all({x1, y1});
}

// The new edge stays shown. A full array takes no more vertices: the next edge starts again from
// the last vertex taken.
void fix_vertex() {
    const int y1 = pop(), x1 = pop(), y0 = pop(), x0 = pop();
    const int colour = pop();
    const int button = pop() & ~first_segment;
    const int x = paintbrush_x(), y = paintbrush_y();
    show_relative_template();
    invert_line(x0, y0, x1, y1);
    push_all({button, button, colour});
    invert_line(x0, y0, x, y);
    if (append_vertex(x, y)) push_all({x, y, x, y});
    else push_all({x0, y0, x, y});
}

void next_edge_or_fill() {
    const int y1 = pop(), x1 = pop(), y0 = pop(), x0 = pop();
    const auto colour = static_cast<std::uint8_t>(pop());
    const int button = pop();
    pop();
    if (steps::held_button() == unstacked(button)) {
        push_all({button, colour, x0, y0, x1, y1});
        return;
    }
    invert_line(x0, y0, x1, y1);
    const int yf = pop(), xf = pop();
    invert_line(x0, y0, xf, yf);
    display::show_cursor();
    platform::wait_button_change();
    display::hide_cursor_and_preview();
    fill_collected_vertices(colour);
    show_plain_template();
}

// Filled polyform: [xf, yf, colour, xl, yl, xc, yc, b] as for the empty polyform.
void start_filled_polyform() {
    const platform::MouseButton button = steps::held_button();
    if (!take_vertex_array()) return;
    if (!start_stroke(button)) return free_vertex_array();
    model::editing().hide_paintbrush_preview = true;
    const std::uint8_t colour = button_colour(button);
    const int x = paintbrush_x(), y = paintbrush_y();
    append_vertex(x, y);
    display::point_invert(x, y, 0);
    push_all({x, y, colour, x, y, x, y, stacked(button)});
}

// Held, the starting button adds a vertex at every move; once the array is full only the rubber
// band follows. The other button fills the shape.
void add_vertex_or_fill() {
    const int button = pop();
    int yc = pop(), xc = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (steps::held_button() == unstacked(button)) {
        const int yl = peek(0), xl = peek(1);
        if (x == xl && y == yl) return push_all({xc, yc, button});
        const bool full = vertex_array().full();
        if (!full || x != xc || y != yc) {
            display::hide_cursor_and_preview();
            display::show_coordinates();
            invert_line(xl, yl, xc, yc);
            invert_line(xl, yl, x, y);
            display::show_cursor();
            xc = x;
            yc = y;
        }
        if (full) return push_all({xc, yc, button});
        append_vertex(x, y);
        pop();
        pop();
        return push_all({x, y, x, y, button});
    }
    const auto colour = static_cast<std::uint8_t>(peek(2));
    model::editing().operation_stack.size = 0;
    platform::wait_button_change();
    display::hide_cursor_and_preview();
    display::show_coordinates();
    fill_collected_vertices(colour);
    display::show_cursor();
}

void stretch_filled_polyform() {
    const int button = pop();
    int yc = pop(), xc = pop();
    if (steps::moved_from(xc, yc)) {
        const int yl = peek(0), xl = peek(1);
        display::hide_cursor_and_preview();
        display::show_coordinates();
        invert_line(xl, yl, xc, yc);
        xc = paintbrush_x();
        yc = paintbrush_y();
        invert_line(xl, yl, xc, yc);
        display::show_cursor();
    }
    push_all({xc, yc, button});
}


constexpr StepRow rows[] = {
    {empty_polygon, both, 0, true, start_empty_polygon},
    {empty_polygon, both, 8, false, stretch_knot},
    {empty_polygon, none, 8, true, fix_knot},
    {empty_polygon, none, 9, false, stretch_knot},
    {empty_polygon, both, 9, true, next_edge_or_close},
    {empty_polyform, both, 0, true, start_empty_polyform},
    {empty_polyform, both, 8, false, draw_or_close_polyform},
    {empty_polyform, none, 8, false, stretch_polyform},
    {filled_polygon, both, 0, true, start_filled_polygon},
    {filled_polygon, both, 8, false, stretch_edge},
    {filled_polygon, none, 8, true, fix_vertex},
    {filled_polygon, none, 9, false, stretch_edge},
    {filled_polygon, both, 9, true, next_edge_or_fill},
    {filled_polyform, both, 0, true, start_filled_polyform},
    {filled_polyform, both, 8, false, add_vertex_or_fill},
    {filled_polyform, none, 8, false, stretch_filled_polyform},
};

}  // namespace

void register_polygon_operations(OperationTable& table) {
    add_steps(table, rows);
    set_abandon_hook(empty_polygon, abandon_empty_polygon);
    set_abandon_hook(empty_polyform, abandon_empty_polyform);
    set_abandon_hook(filled_polygon, abandon_collected_vertices);
    set_abandon_hook(filled_polyform, abandon_collected_vertices);
}

}  // namespace kelvra::tools
