/*
 * Sprays for as long as a mouse button is held. The press fires one burst and pushes the position
 * and the button, each further step pops these three values, fires again and pushes them back, and
 * the release empties the stack. The stack size, 0 or 3, separates starting from continuing.
 */
#include "tools/spray_operation.h"

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "drawing/spray.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

using model::spray_operation;
using namespace steps::buttons;

// The cursor is taken off the screen while the stamps are drawn, so that drawing and cursor do not
// overwrite each other.
void burst(platform::MouseButton button) {
    const model::EditingState& s = model::editing();
    display::hide_cursor_and_preview();
    drawing::spray(drawing::spray_settings(), button, s.paintbrush_x, s.paintbrush_y, s.fore_colour, s.back_colour,
                   effects::stamp_paintbrush, model::random_number);
    display::show_cursor();
}

// Spray: [x, y, b].
template <platform::MouseButton Button>
void start_spray() {
    if (!start_stroke(Button)) return;
    burst(Button);
    const model::EditingState& s = model::editing();
    for (int v : {s.paintbrush_x, s.paintbrush_y, steps::stacked(Button)}) push(v);
}

// The burst keeps the button that started the stroke.
void keep_spraying() {
    // The values come off in the reverse order of their pushing, so the button is first. The row
    // for this step accepts either button, and the stacked one keeps a change of button in
    // mid-stroke from switching the spray.
    const platform::MouseButton button = steps::unstacked(pop());
    const int y = pop(), x = pop();
    const model::EditingState& s = model::editing();
    // Movement matters only for refreshing the coordinates; the burst below happens even when the
    // mouse rests.
    if (display::menu_bar().menu_visible && (s.paintbrush_x != x || s.paintbrush_y != y)) {
        display::hide_cursor_and_preview();
        display::show_coordinates();
        display::show_cursor();
    }
    burst(button);
    for (int v : {s.paintbrush_x, s.paintbrush_y, steps::stacked(button)}) push(v);
}

// Emptying the stack lets the next press match a start row again.
void end_spray() { model::editing().operation_stack.size = 0; }

constexpr StepRow rows[] = {
    {spray_operation, left, 0, false, start_spray<left>},
    {spray_operation, right, 0, false, start_spray<right>},
    {spray_operation, both, 3, false, keep_spraying},
    {spray_operation, none, 3, false, end_spray},
};

}  // namespace

void register_spray_operation(OperationTable& table) { add_steps(table, rows); }

}  // namespace kelvra::tools
