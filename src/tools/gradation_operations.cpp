/*
 * Draws a filled circle or ellipse in phases told apart by the operation stack's size: 0 before
 * the press, 6 while the shape is dragged, 8 while the light is placed. Press, drag and release
 * lead either to a plain fill or to the light phase, where a second press fills or cancels. The
 * stacked values are the one record of the shape between steps, so the outline can be erased and
 * the fill computed from the same numbers. Previews go to the screen through the display point
 * functions, while the final fill goes through plot_with_effects. The bool template parameter
 * picks the ellipse or the circle.
 */
#include "tools/gradation_operations.h"

#include <cstdlib>

#include "display/cursor.h"
#include "display/drawing_limits.h"
#include "display/menu_bar.h"
#include "display/point_functions.h"
#include "drawing/drawing_limits.h"
#include "drawing/geometry.h"
#include "drawing/gradation.h"
#include "drawing/lines.h"
#include "drawing/shapes.h"
#include "effects/plot_with_effects.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "settings/settings.h"
#include "tools/shape_operations.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

using steps::paintbrush_x;
using steps::paintbrush_y;
using steps::push_all;
using namespace steps::buttons;

constexpr std::uint8_t sphere = model::gradation_sphere_operation;
constexpr std::uint8_t ellipse = model::gradation_ellipse_operation;
constexpr std::uint8_t tool_cursor = 1;
constexpr std::uint8_t view_lines_cursor = 8;

// The stack is [b, colour, cx, cy, x1, y1] while the shape is dragged and
// [b, colour, cx, cy, x1, y1, x2, y2] while the light is placed, (x2, y2) its last position.
struct Shape {
    platform::MouseButton button;
    int cx, cy, x1, y1;
    std::uint8_t colour;
};

// Takes the six shape values off in the reverse of the order they were pushed. The pops stay
// separate statements because their order decides which field gets which value. With eight values
// on the stack, the light point must be popped first.
Shape pop_shape() {
    Shape s{};
    s.y1 = pop();
    s.x1 = pop();
    s.cy = pop();
    s.cx = pop();
    s.colour = static_cast<std::uint8_t>(pop());
    s.button = steps::unstacked(pop());
    return s;
}

// Ellipse radii are the distances dragged along each axis: centre (100, 80) and corner (130, 60)
// give 30 and 20. The fills use the same expressions, so outline and filled shape agree.
template <bool Ellipse, typename Point>
void outline(const Shape& s, Point&& point) {
    if (Ellipse) drawing::draw_ellipse_outline(s.cx, s.cy, std::abs(s.x1 - s.cx), std::abs(s.y1 - s.cy), s.colour, point);
    else drawing::draw_circle_outline(s.cx, s.cy, drawing::circle_limit(s.cx, s.cy, s.x1, s.y1), s.colour, point);
}

// Inverting the same points twice gives back what was there, so calls come in pairs:
// choose_light_or_fill puts the marker on, and draw_gradation or abandon_gradation takes it off at
// the same centre.
void toggle_marker(int x, int y) { drawing::draw_cross_marker(x, y, display::drawing_limits(), display::point_invert); }

// The preview drew the cursor without the paintbrush; what was in force before comes back.
void end_preview() {
    model::EditingState& s = model::editing();
    s.hide_paintbrush_preview = s.saved_hide_paintbrush_preview;
    s.cursor_shape = tool_cursor;
}

template <bool Ellipse>
void start_gradation() {
    const platform::MouseButton button = steps::held_button();
    // When the stroke is refused the stack stays empty and the preview flag is untouched, so the
    // next press starts afresh.
    if (!start_stroke(button)) return;
    model::EditingState& s = model::editing();
    const std::uint8_t colour = button_colour(button);
    s.saved_hide_paintbrush_preview = s.hide_paintbrush_preview;
    s.hide_paintbrush_preview = true;
    const int x = paintbrush_x(), y = paintbrush_y();
    display::point_preview(x, y, colour);
    if (Ellipse) show_relative_template();
    else if (relative_coordinates_shown()) steps::status(0, "Radius:   0    ");
    // The dragged point starts on the centre, giving a shape of no size. Six values on the stack
    // make the drag row the next one to run.
    push_all({steps::stacked(button), colour, x, y, x, y});
}

// The left button goes on to the light point; the right one fills the plain shape in the back
// colour at once.
template <bool Ellipse>
void choose_light_or_fill() {
    // This pop empties the stack. The right button's path leaves it empty, which ends the
    // operation; the left button's path pushes the shape again with the light point on top, making
    // eight.
    const Shape shape = pop_shape();
    if (shape.button == left) {
        model::editing().cursor_shape = view_lines_cursor;
        push_all({steps::stacked(shape.button), shape.colour, shape.cx, shape.cy, shape.x1, shape.y1, paintbrush_x(), paintbrush_y()});
        toggle_marker(shape.cx, shape.cy);
        steps::status(0, settings::settings().coordinates != 0 ? "X:        Y:" : "X:       Y:             ");
        show_relative_coordinates(shape.cx, shape.cy);
        return;
    }
    // The outline is erased before the fill, so that erasing cannot disturb the newly painted
    // points on screen.
    outline<Ellipse>(shape, display::point_erase);
    end_preview();
    const std::uint8_t back = model::editing().back_colour;
    if (Ellipse)
        drawing::fill_ellipse(shape.cx, shape.cy, std::abs(shape.x1 - shape.cx), std::abs(shape.y1 - shape.cy), back,
                              display::drawing_limits(), effects::plot_with_effects);
    else
        drawing::fill_circle(shape.cx, shape.cy, drawing::circle_limit(shape.cx, shape.cy, shape.x1, shape.y1), back,
                             display::drawing_limits(), effects::plot_with_effects);
    show_plain_template();
}

void follow_light() {
    // Under the light point (0 and 1) and the dragged point (2 and 3) lie cy at 4 and cx at 5, so
    // the offsets shown are measured from the centre. Poking keeps the size at eight and with it
    // the phase.
    if (steps::moved_from(peek(1), peek(0))) show_relative_coordinates(peek(5), peek(4));
    poke(1, paintbrush_x());
    poke(0, paintbrush_y());
}

// The starting button fills the shape lit from the paintbrush; the other one cancels.
template <bool Ellipse>
void draw_gradation() {
    // The stacked light position is dropped; the fill reads the paintbrush position at the moment
    // of the press.
    pop();
    pop();
    const Shape shape = pop_shape();
    toggle_marker(shape.cx, shape.cy);
    outline<Ellipse>(shape, display::point_erase);
    end_preview();
    if (steps::held_button() == shape.button) {
        const drawing::Gradation& gradation = drawing::gradation_settings().current;
        const int x = paintbrush_x(), y = paintbrush_y();
        if (Ellipse)
            fill_gradation_ellipse(shape.cx, shape.cy, std::abs(shape.x1 - shape.cx), std::abs(shape.y1 - shape.cy), x,
                                   y, gradation, display::drawing_limits(), model::random_number, effects::plot_with_effects);
        else
            fill_gradation_circle(shape.cx, shape.cy, drawing::circle_limit(shape.cx, shape.cy, shape.x1, shape.y1), x, y,
                                  gradation, display::drawing_limits(), model::random_number, effects::plot_with_effects);
    }
    // With the stack now empty, a button still held would match the size 0 row and start another
    // shape.
    platform::wait_button_change();
    show_plain_template();
}

template <bool Ellipse>
void abandon_gradation() {
    const int size = model::editing().operation_stack.size;
    // In the light phase the marker is removed while the centre is still at 5 and 4. The two pops
    // then leave the six-value layout of the drag, so one erase call serves both phases.
    if (size == 8) {
        toggle_marker(peek(5), peek(4));
        pop();
        pop();
    }
    if (size == 6 || size == 8) {
        if (Ellipse) erase_dragged_ellipse();
        else erase_dragged_circle();
    }
    end_preview();
}


constexpr StepRow rows[] = {
    {sphere, both, 0, true, start_gradation<false>},
    {sphere, both, 6, false, drag_circle},
    {sphere, none, 6, true, choose_light_or_fill<false>},
    {sphere, none, 8, false, follow_light},
    {sphere, both, 8, true, draw_gradation<false>},
    {ellipse, both, 0, true, start_gradation<true>},
    {ellipse, both, 6, false, drag_ellipse},
    {ellipse, none, 6, true, choose_light_or_fill<true>},
    {ellipse, none, 8, false, follow_light},
    {ellipse, both, 8, true, draw_gradation<true>},
};

}  // namespace

void register_gradation_operations(OperationTable& table) {
    add_steps(table, rows);
    set_abandon_hook(sphere, abandon_gradation<false>);
    set_abandon_hook(ellipse, abandon_gradation<true>);
}

}  // namespace kelvra::tools
