/*
 * Runs the rectangle, circle and ellipse tools as drags kept on the operation stack. A press
 * pushes a colour and two points, movement with a button held replaces the second point, and the
 * release pops all five values and draws the final shape. The step table ties each step to a stack
 * size, so every step has to leave exactly the count that the next phase expects. Circles and
 * ellipses show an outline during the drag, and the stacked end point is the only record of which
 * outline is on the screen. It must therefore change together with the redraw, and abandoning such
 * a drag has to erase that outline.
 */
#include "tools/shape_operations.h"

#include <cstdlib>

#include "display/cursor.h"
#include "display/drawing_limits.h"
#include "display/menu_bar.h"
#include "display/point_functions.h"
#include "drawing/drawing_limits.h"
#include "drawing/geometry.h"
#include "drawing/shapes.h"
#include "effects/plot_with_effects.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "tools/page_commands.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

using steps::paintbrush_x;
using steps::paintbrush_y;
using steps::push_all;
using namespace steps::buttons;

constexpr std::uint8_t empty_rectangle = model::empty_rectangle_operation;
constexpr std::uint8_t filled_rectangle = model::filled_rectangle_operation;
constexpr std::uint8_t empty_circle = model::empty_circle_operation;
constexpr std::uint8_t filled_circle = model::filled_circle_operation;
constexpr std::uint8_t empty_ellipse = model::empty_ellipse_operation;
constexpr std::uint8_t filled_ellipse = model::filled_ellipse_operation;

// The double arrows of the font (29 horizontal, 18 vertical) before the rectangle's size.
constexpr char size_template[] = {'\x1D', ':', ' ', ' ', ' ', '1', ' ', ' ', ' ', '\x12', ':', ' ', ' ', ' ', '1', '\0'};

// Rectangles: [colour, x0, y0, x1, y1]. Nothing is previewed: the cursor's lines across the view
// and the size in the status line guide the drag, and the backup waits for the release.
void start_rectangle() {
    const platform::MouseButton button = steps::held_button();
    start_stroke_in_view();
    if (relative_coordinates_shown()) steps::status(0, size_template);
    effects::begin_stroke(button);
    const int x = paintbrush_x(), y = paintbrush_y();
    // The second corner starts equal to the first, so size_rectangle does nothing until the
    // paintbrush leaves the press point.
    push_all({button_colour(button), x, y, x, y});
}

void size_rectangle() {
    const int x = paintbrush_x(), y = paintbrush_y();
    // The test comes before the pops, so a step without movement leaves all five values in place.
    if (!steps::moved_from(peek(1), peek(0))) return;
    pop();
    pop();
    // With the old second corner popped, the fixed corner is on top: peek(1) is x0 and peek(0) is
    // y0. Both end pixels count, hence the added one: x0 = 10 and x = 14 give 5, written into
    // columns 2 to 5 of the size template.
    if (relative_coordinates_shown()) {
        steps::status_number(2, std::abs(x - peek(1)) + 1);
        steps::status_number(11, std::abs(y - peek(0)) + 1);
    } else {
        display::show_coordinates();
    }
    // Brings the stack back to five values, which the next drag or release row needs.
    push_all({x, y});
}

template <bool Filled>
void finish_rectangle() {
    // The stacked second corner is dropped, because the rectangle ends where the paintbrush is at
    // the release.
    pop();
    pop();
    const int y0 = pop(), x0 = pop();
    const auto colour = static_cast<std::uint8_t>(pop());
    // All five values are off the stack by now, so a failed backup ends the operation with nothing
    // drawn. The backup has to come before the drawing, or it would already contain the rectangle.
    if (!backup_page_or_warn()) return;
    model::editing().main_modified = true;
    const int x = paintbrush_x(), y = paintbrush_y();
    if (Filled) drawing::fill_rectangle(x0, y0, x, y, colour, display::drawing_limits(), effects::plot_with_effects);
    else drawing::draw_rectangle_outline(x0, y0, x, y, colour, effects::stamp_paintbrush);
    const bool relative = relative_coordinates_shown();
    // The X and Y labels replace the size template before the coordinates are written between
    // them.
    if (relative) steps::status(0, "X:       Y:");
    if (!Filled || relative) display::show_coordinates();
}

// Circles and ellipses: [colour, cx, cy, x1, y1], previewed with the point paintbrush.
template <bool Ellipse>
void start_round_shape() {
    const platform::MouseButton button = steps::held_button();
    // Nothing has been pushed yet, so a refused stroke leaves the stack empty and no drag step
    // follows.
    if (!start_stroke(button)) return;
    // The finish steps undo this with restore_paintbrush_kind before they draw the final shape.
    force_point_paintbrush();
    push(button_colour(button));
    if (Ellipse) show_relative_template();
    else if (relative_coordinates_shown()) steps::status(0, "Radius:   0    ");
    const int x = paintbrush_x(), y = paintbrush_y();
    // Centre and end point start out equal; no outline is drawn until drag_circle or drag_ellipse
    // sees a movement.
    push_all({x, y, x, y});
}

template <bool Filled>
void finish_circle() {
    const int y1 = pop(), x1 = pop(), cy = pop(), cx = pop();
    const auto colour = static_cast<std::uint8_t>(pop());
    // The last previewed circle, not the release point: the release may come with a last move.
    const std::int64_t limit = drawing::circle_limit(cx, cy, x1, y1);
    // The erased and the final circle share one limit, so the shape lands exactly where the
    // preview stood. The erase goes first, and the paintbrush kind is restored before
    // stamp_paintbrush draws with it.
    drawing::draw_circle_outline(cx, cy, limit, colour, display::point_erase);
    restore_paintbrush_kind();
    if (Filled) drawing::fill_circle(cx, cy, limit, colour, display::drawing_limits(), effects::plot_with_effects);
    else drawing::draw_circle_outline(cx, cy, limit, colour, effects::stamp_paintbrush);
    if (relative_coordinates_shown()) {
        steps::status(0, "X:       Y:");
        display::show_coordinates();
    }
}

template <bool Filled>
void finish_ellipse() {
    const int y1 = pop(), x1 = pop(), cy = pop(), cx = pop();
    const auto colour = static_cast<std::uint8_t>(pop());
    // The radii are distances along each axis, so the drag may go in any direction: centre (50,
    // 40) and end point (80, 25) give rx = 30 and ry = 15.
    const int rx = std::abs(x1 - cx), ry = std::abs(y1 - cy);
    drawing::draw_ellipse_outline(cx, cy, rx, ry, colour, display::point_erase);
    restore_paintbrush_kind();
    if (Filled) drawing::fill_ellipse(cx, cy, rx, ry, colour, display::drawing_limits(), effects::plot_with_effects);
    else drawing::draw_ellipse_outline(cx, cy, rx, ry, colour, effects::stamp_paintbrush);
    show_plain_template();
}

void abandon_circle() {
    // The erase reads four values below the top without popping them, so it may run only when a
    // complete drag state is on the stack.
    if (model::editing().operation_stack.size == 5) erase_dragged_circle();
}

void abandon_ellipse() {
    if (model::editing().operation_stack.size == 5) erase_dragged_ellipse();
}


// The number is the stack size at which a row applies: 0 for the press, 5 for the drag and the
// release. Empty and filled variants share their start and drag steps, since the preview is an
// outline either way, and differ only at the release. The steps in rows marked true do not hide
// the cursor themselves, while drag_circle and drag_ellipse do.
constexpr StepRow rows[] = {
    {empty_rectangle, both, 0, true, start_rectangle},
    {empty_rectangle, both, 5, false, size_rectangle},
    {empty_rectangle, none, 5, true, finish_rectangle<false>},
    {filled_rectangle, both, 0, true, start_rectangle},
    {filled_rectangle, both, 5, false, size_rectangle},
    {filled_rectangle, none, 5, true, finish_rectangle<true>},
    {empty_circle, both, 0, true, start_round_shape<false>},
    {empty_circle, both, 5, false, drag_circle},
    {empty_circle, none, 5, true, finish_circle<false>},
    {filled_circle, both, 0, true, start_round_shape<false>},
    {filled_circle, both, 5, false, drag_circle},
    {filled_circle, none, 5, true, finish_circle<true>},
    {empty_ellipse, both, 0, true, start_round_shape<true>},
    {empty_ellipse, both, 5, false, drag_ellipse},
    {empty_ellipse, none, 5, true, finish_ellipse<false>},
    {filled_ellipse, both, 0, true, start_round_shape<true>},
    {filled_ellipse, both, 5, false, drag_ellipse},
    {filled_ellipse, none, 5, true, finish_ellipse<true>},
};

}  // namespace

// Takes all five values off and puts five back whether or not the paintbrush moved, so the stack
// size stays right for the next step.
void drag_circle() {
    const int y1 = pop(), x1 = pop(), cy = pop(), cx = pop();
    const auto colour = static_cast<std::uint8_t>(pop());
    const int x = paintbrush_x(), y = paintbrush_y();
    if (x != x1 || y != y1) {
        display::hide_cursor_and_preview();
        if (relative_coordinates_shown()) steps::status_number(7, drawing::distance(cx, cy, x, y));
        else display::show_coordinates();
        // The old outline is erased before the new one is drawn; the other way round, the erase
        // would punch holes in the new outline where the two cross.
        drawing::draw_circle_outline(cx, cy, drawing::circle_limit(cx, cy, x1, y1), colour, display::point_erase);
        drawing::draw_circle_outline(cx, cy, drawing::circle_limit(cx, cy, x, y), colour, display::point_preview);
        display::show_cursor();
    }
    // The point just previewed becomes the one to erase at the next movement.
    push_all({colour, cx, cy, x, y});
}

void drag_ellipse() {
    const int y1 = pop(), x1 = pop(), cy = pop(), cx = pop();
    const auto colour = static_cast<std::uint8_t>(pop());
    const int x = paintbrush_x(), y = paintbrush_y();
    if (x != x1 || y != y1) {
        display::hide_cursor_and_preview();
        show_relative_coordinates(cx, cy);
        // Both outlines share the centre, and their radii are worked out anew from the old and new
        // end points, so no radius has to be kept on the stack.
        drawing::draw_ellipse_outline(cx, cy, std::abs(x1 - cx), std::abs(y1 - cy), colour, display::point_erase);
        drawing::draw_ellipse_outline(cx, cy, std::abs(x - cx), std::abs(y - cy), colour, display::point_preview);
        display::show_cursor();
    }
    push_all({colour, cx, cy, x, y});
}

void erase_dragged_circle() {
    // Peeks instead of popping, so the caller still has the whole drag state. From the top down
    // the values are y1, x1, cy, cx, which makes peek(3) and peek(2) the centre.
    drawing::draw_circle_outline(peek(3), peek(2), drawing::circle_limit(peek(3), peek(2), peek(1), peek(0)), 0,
                                 display::point_erase);
}

void erase_dragged_ellipse() {
    drawing::draw_ellipse_outline(peek(3), peek(2), std::abs(peek(1) - peek(3)), std::abs(peek(0) - peek(2)), 0,
                                  display::point_erase);
}

void register_shape_operations(OperationTable& table) {
    add_steps(table, rows);
    // Only the previewed shapes get a hook; a rectangle drag leaves no outline to erase.
    for (std::uint8_t n : {empty_circle, filled_circle}) set_abandon_hook(n, abandon_circle);
    for (std::uint8_t n : {empty_ellipse, filled_ellipse}) set_abandon_hook(n, abandon_ellipse);
}

}  // namespace kelvra::tools
