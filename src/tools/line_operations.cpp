#include "tools/line_operations.h"

#include "display/cursor.h"
#include "display/point_functions.h"
#include "drawing/lines.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

constexpr std::uint8_t line = model::line_operation;
constexpr std::uint8_t knotted_lines = model::knotted_lines_operation;
constexpr std::uint8_t radial_lines = model::radial_lines_operation;
constexpr std::int32_t first_segment = 0x80;

using steps::moved_from;
using steps::paintbrush_x;
using steps::paintbrush_y;
using steps::stacked;
using steps::unstacked;
using namespace steps::buttons;

// The rubber band: its start point and the line from it, shown on screen only.
void preview_band(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    display::point_preview(x0, y0, colour);
    drawing::draw_line(x0, y0, x1, y1, colour, display::point_preview);
}

// Puts the picture back where preview_band drew.
void erase_band(int x0, int y0, int x1, int y1) {
    display::point_erase(x0, y0, 0);
    drawing::draw_line(x0, y0, x1, y1, 0, display::point_erase);
}

// The real line, its start point included.
void stamp_line(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    effects::stamp_paintbrush(x0, y0, colour);
    drawing::draw_line(x0, y0, x1, y1, colour, effects::stamp_paintbrush);
}

// Operations 3 and 4 keep the band as the last four values, operation 5 its centre and the end
// last previewed.
void erase_last_band() { erase_band(peek(3), peek(2), peek(1), peek(0)); }
void erase_radial_band() {
    if (model::editing().operation_stack.size == 7) erase_band(peek(5), peek(4), peek(1), peek(0));
}

// Line: [colour, x0, y0, x1, y1].
template <platform::MouseButton Button>
void start_line() {
    if (!start_stroke(Button)) return;
    force_point_paintbrush();
    const std::uint8_t colour = button_colour(Button);
    const int x = paintbrush_x(), y = paintbrush_y();
    display::point_preview(x, y, colour);
    push(colour);
    show_relative_template();
    for (int v : {x, y, x, y}) push(v);
}

// The band takes the colour of the button held now; the line drawn keeps the one it began with.
template <platform::MouseButton Button>
void stretch_line() {
    const int y1 = pop(), x1 = pop();
    if (moved_from(x1, y1)) {
        display::hide_cursor_and_preview();
        const int y0 = pop(), x0 = pop();
        show_relative_coordinates(x0, y0);
        drawing::draw_line(x0, y0, x1, y1, 0, display::point_erase);
        preview_band(x0, y0, paintbrush_x(), paintbrush_y(), button_colour(Button));
        push(x0);
        push(y0);
        display::show_cursor();
    }
    push(paintbrush_x());
    push(paintbrush_y());
}

void finish_line() {
    const int y1 = pop(), x1 = pop(), y0 = pop(), x0 = pop();
    const auto colour = static_cast<std::uint8_t>(pop());
    restore_paintbrush_kind();
    erase_band(x0, y0, x1, y1);
    stamp_line(x0, y0, paintbrush_x(), paintbrush_y(), colour);
    show_plain_template();
}

// Knotted lines: [b | first_segment or b, colour, x0, y0, x1, y1] while a segment is dragged,
// [b, b, colour, x0, y0, x1, y1] while the chain waits for the next press.
template <platform::MouseButton Button>
void start_knotted_lines() {
    if (!start_stroke(Button)) return;
    force_point_paintbrush();
    const std::uint8_t colour = button_colour(Button);
    const int x = paintbrush_x(), y = paintbrush_y();
    display::point_preview(x, y, colour);
    show_relative_template();
    for (int v : {stacked(Button) | first_segment, static_cast<int>(colour), x, y, x, y}) push(v);
}

}  // namespace

void stretch_knot() {
    const int y1 = pop(), x1 = pop();
    if (moved_from(x1, y1)) {
        display::hide_cursor_and_preview();
        const int y0 = peek(0), x0 = peek(1);
        const auto colour = static_cast<std::uint8_t>(peek(2));
        show_relative_coordinates(x0, y0);
        drawing::draw_line(x0, y0, x1, y1, 0, display::point_erase);
        preview_band(x0, y0, paintbrush_x(), paintbrush_y(), colour);
        display::show_cursor();
    }
    push(paintbrush_x());
    push(paintbrush_y());
}

// The first segment also stamps its start; every later one begins on the end of the last.
void fix_knot() {
    const int y1 = pop(), x1 = pop(), y0 = pop(), x0 = pop();
    const auto colour = static_cast<std::uint8_t>(pop());
    const int marked = pop();
    const int button = marked & ~first_segment;
    const int x = paintbrush_x(), y = paintbrush_y();
    show_relative_template();
    erase_band(x0, y0, x1, y1);
    restore_paintbrush_kind();
    if (marked & first_segment) effects::stamp_paintbrush(x0, y0, colour);
    drawing::draw_line(x0, y0, x, y, colour, effects::stamp_paintbrush);
    force_point_paintbrush();
    for (int v : {button, button, static_cast<int>(colour), x, y, x, y}) push(v);
}

namespace {

// The starting button drags the next segment from the last end; the other one ends the chain.
void next_knot_or_end() {
    const int y1 = pop(), x1 = pop(), y0 = pop(), x0 = pop();
    const int colour = pop();
    const int button = pop();
    pop();
    if (steps::held_button() == unstacked(button)) {
        for (int v : {button, colour, x0, y0, x1, y1}) push(v);
        return;
    }
    erase_band(x0, y0, x1, y1);
    display::show_cursor();
    platform::wait_button_change();
    display::hide_cursor_and_preview();
    restore_paintbrush_kind();
    show_plain_template();
}

// Radial lines: [b, cx, cy] while the centre is placed, then [b, cx, cy, px, py, qx, qy] with
// the end last drawn and the end last previewed.
template <platform::MouseButton Button>
void start_radial_lines() {
    if (!start_stroke(Button)) return;
    show_relative_template();
    for (int v : {stacked(Button), paintbrush_x(), paintbrush_y()}) push(v);
}

void move_centre() {
    poke(1, paintbrush_x());
    poke(0, paintbrush_y());
}

void fix_centre() {
    pop();
    pop();
    const int button = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    display::point_preview(x, y, button_colour(unstacked(button)));
    force_point_paintbrush();
    for (int v : {button, x, y, x, y, x, y}) push(v);
}

void stretch_ray() {
    const int qy = pop(), qx = pop(), py = pop(), px = pop();
    if (moved_from(qx, qy)) {
        display::hide_cursor_and_preview();
        const int cy = peek(0), cx = peek(1), button = peek(2);
        show_relative_coordinates(cx, cy);
        drawing::draw_line(cx, cy, qx, qy, 0, display::point_erase);
        preview_band(cx, cy, paintbrush_x(), paintbrush_y(), button_colour(unstacked(button)));
        display::show_cursor();
    }
    for (int v : {px, py, paintbrush_x(), paintbrush_y()}) push(v);
}

// Holding the starting button draws a line from the centre to every new position; the other
// button ends the operation.
void draw_ray_or_end() {
    const int qy = pop(), qx = pop(), py = pop(), px = pop(), cy = pop(), cx = pop();
    const int button = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (steps::held_button() != unstacked(button)) {
        display::hide_cursor_and_preview();
        restore_paintbrush_kind();
        erase_band(cx, cy, qx, qy);
        show_plain_template();
        display::show_cursor();
        platform::wait_button_change();
        return;
    }
    if (x != px || y != py || x != qx || y != qy) {
        const std::uint8_t colour = button_colour(unstacked(button));
        display::hide_cursor_and_preview();
        restore_paintbrush_kind();
        erase_band(cx, cy, qx, qy);
        effects::restart_smear();
        stamp_line(cx, cy, x, y, colour);
        force_point_paintbrush();
        display::point_preview(x, y, colour);
        drawing::draw_line(cx, cy, x, y, colour, display::point_preview);
        display::show_cursor();
    }
    for (int v : {button, cx, cy, x, y, x, y}) push(v);
}


constexpr StepRow rows[] = {
    {line, left, 0, true, start_line<left>},
    {line, right, 0, true, start_line<right>},
    {line, left, 5, false, stretch_line<left>},
    {line, right, 5, false, stretch_line<right>},
    {line, none, 5, true, finish_line},
    {knotted_lines, left, 0, true, start_knotted_lines<left>},
    {knotted_lines, right, 0, true, start_knotted_lines<right>},
    {knotted_lines, both, 6, false, stretch_knot},
    {knotted_lines, none, 6, true, fix_knot},
    {knotted_lines, none, 7, false, stretch_knot},
    {knotted_lines, both, 7, true, next_knot_or_end},
    {radial_lines, left, 0, true, start_radial_lines<left>},
    {radial_lines, right, 0, true, start_radial_lines<right>},
    {radial_lines, both, 3, false, move_centre},
    {radial_lines, none, 3, true, fix_centre},
    {radial_lines, none, 7, false, stretch_ray},
    {radial_lines, both, 7, false, draw_ray_or_end},
};

}  // namespace

void register_line_operations(OperationTable& table) {
    add_steps(table, rows);
    set_abandon_hook(line, erase_last_band);
    set_abandon_hook(knotted_lines, erase_last_band);
    set_abandon_hook(radial_lines, erase_radial_band);
}

}  // namespace kelvra::tools
