/*
 * Edits the grid's step and offset for both axes in a small modal window. grid_window works on two
 * local GridAxis values, and each typed number passes through with_grid_step or with_grid_offset,
 * which keep the step in 1..80 and the offset below the step. The drawing modes are written only
 * after OK.
 */
#include "dialogs/grid_window.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "dialogs/number_field.h"
#include "display/cursor.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "effects/grid.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using ui::ButtonRow;

// The numbers follow the order of creation, Cancel first. The X and Y field of each pair must stay
// neighbours, since the code adds the axis index to the X field's number.
enum Control { cancel = 1, ok, step_x_field, step_y_field, offset_x_field, offset_y_field };

constexpr ButtonRow buttons[] = {
    {12, 72, 51, 14, "Cancel", 0, ui::vk_escape},
    {70, 72, 51, 14, "OK", 0, ui::vk_return},
};

constexpr int digits = 2;
constexpr int largest_step = 80;

}  // namespace

GridAxis with_grid_step(GridAxis axis, int step) {
    axis.step = std::clamp(step, 1, largest_step);
    // Offset 7 with a new step of 4 becomes 3, and stays 3 if the step is raised again.
    if (axis.offset >= axis.step) axis.offset = axis.step - 1;
    return axis;
}

GridAxis with_grid_offset(GridAxis axis, int offset) {
    axis.offset = std::clamp(offset, 0, largest_step - 1);
    if (axis.offset >= axis.step) axis.offset = axis.step - 1;
    return axis;
}

void grid_window() {
    // The step goes in before the offset below: offset 15 with step 20 would shrink to 7 against
    // the default step of 8.
    const effects::DrawingModes& m = effects::drawing_modes();
    // Values set elsewhere are brought inside the window's limits as they are shown.
    GridAxis axes[2] = {with_grid_offset(with_grid_step({}, m.grid_step_x), m.grid_offset_x),
                        with_grid_offset(with_grid_step({}, m.grid_step_y), m.grid_offset_y)};
    const auto& c = colour::menu_colours();
    ui::open_window(133, 98, "Grid");
    ui::add_buttons(buttons);
    ui::window_text(18, 26, "X:", c.menu_black, c.menu_light);
    ui::window_text(18, 47, "Y:", c.menu_black, c.menu_light);
    ui::window_text(68, 26, "dX:", c.menu_black, c.menu_light);
    ui::window_text(68, 47, "dY:", c.menu_black, c.menu_light);
    ui::add_input_box(37, 24, digits);
    ui::add_input_box(37, 45, digits);
    ui::add_input_box(95, 24, digits);
    ui::add_input_box(95, 45, digits);
    const auto show = [&] {
        for (int axis = 0; axis < 2; ++axis) {
            show_number(*ui::find_area(step_x_field + axis), axes[axis].step, digits);
            show_number(*ui::find_area(offset_x_field + axis), axes[axis].offset, digits);
        }
    };
    show();
    display::show_cursor();

    int event = 0;
    while (event != ok && event != cancel) {
        event = ui::wait_window_event();
        if (event >= step_x_field && event <= offset_y_field) {
            const bool step = event <= step_y_field;
            // Event 4, the Y step, gives index 4 - 3 = 1; event 5, the X offset, gives 0.
            GridAxis& axis = axes[step ? event - step_x_field : event - offset_x_field];
            if (const auto typed = edit_number(*ui::find_area(event), step ? axis.step : axis.offset, digits))
                axis = step ? with_grid_step(axis, *typed) : with_grid_offset(axis, *typed);
            // Repainted even after Escape, so that the field shows the stored value again, and the
            // other field too when the step has cut the offset.
            show();
        }
    }
    ui::close_window();
    if (event == ok) {
        effects::set_grid(axes[0].step, axes[1].step, axes[0].offset, axes[1].offset);
        effects::drawing_modes().grid_on = true;
        display::update_paintbrush_position();
    }
    display::show_cursor();
}

}  // namespace kelvra::dialogs
