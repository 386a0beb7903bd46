#include "tools/freehand_operations.h"

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "drawing/lines.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

constexpr std::uint8_t continuous = model::continuous_freehand_operation;
constexpr std::uint8_t discontinuous = model::discontinuous_freehand_operation;
constexpr std::uint8_t dot = model::dot_freehand_operation;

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
};

}  // namespace

void register_freehand_operations(OperationTable& table) { add_steps(table, rows); }

}  // namespace kelvra::tools
