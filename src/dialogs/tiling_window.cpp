/*
 * Edits two offsets in a local array and copies them to the drawing modes only after OK, which is
 * why Cancel needs no undo. Index 0 is the horizontal axis and 1 the vertical one, in the offsets,
 * the sizes and the field numbers alike.
 */
#include "dialogs/tiling_window.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "dialogs/number_field.h"
#include "display/cursor.h"
#include "effects/drawing_modes.h"
#include "effects/mode_switching.h"
#include "model/editing_state.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using ui::ButtonRow;

// The numbers follow the order in which the controls are added, starting at 1: the two buttons,
// then the two input boxes. A change of that order must be made here too.
enum Control { cancel = 1, ok, offset_x_field, offset_y_field };

constexpr ButtonRow buttons[] = {
    {13, 55, 51, 14, "Cancel", 0, ui::vk_escape},
    {74, 55, 51, 14, "OK", 0, ui::vk_return},
};

constexpr int digits = 4;

}  // namespace

int limit_tiling_offset(int offset, int brush_size) {
    // The inner max keeps the upper bound from falling below 0, which clamp does not allow. A size
    // of 16 turns 20 into 15; a size of 0 gives 0.
    return std::clamp(offset, 0, std::max(brush_size - 1, 0));
}

void tiling_window() {
    const model::Brush& brush = model::editing().brush;
    const effects::DrawingModes& m = effects::drawing_modes();
    // The stored offsets may date from a larger brush, so they are limited again on opening.
    int offset[2] = {limit_tiling_offset(m.tiling_offset_x, brush.width),
                     limit_tiling_offset(m.tiling_offset_y, brush.height)};
    const int sizes[2] = {brush.width, brush.height};
    const auto& c = colour::menu_colours();
    ui::open_window(138, 79, "Tiling");
    ui::add_buttons(buttons);
    ui::window_text(12, 23, "Offset X:", c.menu_black, c.menu_light);
    ui::window_text(12, 37, "Offset Y:", c.menu_black, c.menu_light);
    ui::add_input_box(91, 21, digits);
    ui::add_input_box(91, 35, digits);
    for (int axis = 0; axis < 2; ++axis) show_number(*ui::find_area(offset_x_field + axis), offset[axis], digits);
    display::show_cursor();

    int event = 0;
    while (event != ok && event != cancel) {
        event = ui::wait_window_event();
        if (event == offset_x_field || event == offset_y_field) {
            const int axis = event - offset_x_field;
            const ui::HitArea& box = *ui::find_area(event);
            // An edit that yields no value keeps the former offset. The field is redrawn either
            // way, since the limited number can differ from the typed one.
            if (const auto typed = edit_number(box, offset[axis], digits))
                offset[axis] = limit_tiling_offset(*typed, sizes[axis]);
            show_number(box, offset[axis], digits);
        }
    }
    ui::close_window();
    if (event == ok) {
        effects::DrawingModes& modes = effects::drawing_modes();
        modes.tiling_offset_x = offset[0];
        modes.tiling_offset_y = offset[1];
        effects::set_colour_effect(effects::ColourMode::tiling, true);
    }
    display::show_cursor();
}

}  // namespace kelvra::dialogs
