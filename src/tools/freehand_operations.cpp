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

// The press: the backup that undo returns to, then a stamp where the stroke begins.
template <int Button, bool ShowCoordinates>
void start_freehand() {
    if (!start_stroke(Button)) return;
    const int x = paintbrush_x(), y = paintbrush_y();
    effects::stamp_paintbrush(x, y, button_colour(Button));
    if (ShowCoordinates) display::show_coordinates();
    push(x);
    push(y);
}

// The colour follows the button held now, so switching buttons during a stroke switches it.
template <int Button>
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

template <int Button>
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

template <int Button>
void stamp_dot() {
    if (!start_stroke(Button)) return;
    effects::stamp_paintbrush(paintbrush_x(), paintbrush_y(), button_colour(Button));
    push(0);
}

void end_dot() { pop(); }

constexpr StepRow rows[] = {
    {continuous, 1, 0, true, start_freehand<1, false>},
    {continuous, 2, 0, true, start_freehand<2, false>},
    {continuous, 1, 2, false, continue_line<1>},
    {continuous, 2, 2, false, continue_line<2>},
    {continuous, 0, 2, false, end_stroke},
    {discontinuous, 1, 0, true, start_freehand<1, true>},
    {discontinuous, 2, 0, true, start_freehand<2, true>},
    {discontinuous, 1, 2, false, continue_dots<1>},
    {discontinuous, 2, 2, false, continue_dots<2>},
    {discontinuous, 0, 2, false, end_stroke},
    {dot, 1, 0, true, stamp_dot<1>},
    {dot, 2, 0, true, stamp_dot<2>},
    {dot, 0, 1, false, end_dot},
};

}  // namespace

void register_freehand_operations(OperationTable& table) { add_steps(table, rows); }

}  // namespace kelvra::tools
