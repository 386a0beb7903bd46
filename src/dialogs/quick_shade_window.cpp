/*
 * Edits the shared drawing modes in place rather than a copy, so a new step or mode counts while
 * the window is still open. The values found at opening are kept aside, and Cancel writes them
 * back. OK leaves the edits and switches the effect on if it was off.
 */
#include "dialogs/quick_shade_window.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "dialogs/number_field.h"
#include "display/cursor.h"
#include "effects/drawing_modes.h"
#include "effects/mode_switching.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using ui::ButtonRow;

// These follow the order in which the controls are added: three buttons, then the input box as 4.
enum Control { ok = 1, cancel, mode_button, step_field };

constexpr platform::KeyCode vk_tab = 0x09;

constexpr ButtonRow buttons[] = {
    {76, 36, 60, 14, "OK", 0, ui::vk_return},
    {6, 36, 60, 14, "Cancel", 0, ui::vk_escape},
    {76, 18, 60, 14, "Normal", 0, vk_tab},
};

constexpr int step_digits = 3;

// Draws over the mode button's label; 76 and 18 repeat that button's corner in `buttons`, so the
// two must move together.
void draw_mode(int mode) {
    const auto& c = colour::menu_colours();
    display::hide_cursor_and_preview();
    ui::window_text(76 + 6, 18 + 3, shade_mode_label(mode), c.menu_black, c.menu_light);
    display::show_cursor();
}

}  // namespace

// The labels are padded to six characters each, so that one drawn over another covers it.
const char* shade_mode_label(int mode) {
    switch (mode) {
    case effects::shade_loop: return " Loop ";
    case effects::shade_no_saturation: return "No sat";
    default: return "Normal";
    }
}

int limit_shade_step(int step) { return std::clamp(step, 1, 255); }

void quick_shade_menu() {
    effects::DrawingModes& m = effects::drawing_modes();
    const std::uint8_t step_at_opening = m.quick_shade_step, mode_at_opening = m.quick_shade_mode;
    const auto& c = colour::menu_colours();
    ui::open_window(142, 56, "Quick-shade");
    ui::add_buttons(buttons);
    ui::window_text(6, 21, "Step", c.menu_black, c.menu_light);
    ui::add_input_box(40, 19, step_digits);
    const ui::HitArea& box = *ui::find_area(step_field);
    show_number(box, m.quick_shade_step, step_digits);
    draw_mode(m.quick_shade_mode);
    display::show_cursor();

    int event = 0;
    while (event != ok && event != cancel) {
        event = ui::wait_window_event();
        if (event == mode_button) {
            // Steps through 0, 1 and 2, then wraps: from 2, (2 + 1) % 3 gives 0.
            m.quick_shade_mode = static_cast<std::uint8_t>((m.quick_shade_mode + 1) % 3);
            draw_mode(m.quick_shade_mode);
        } else if (event == step_field) {
            // Without a number the step stays as it was. Limiting comes before the cast to a byte:
            // 300 is kept as 255, where the cast alone would give 44.
            if (const auto typed = edit_number(box, m.quick_shade_step, step_digits))
                m.quick_shade_step = static_cast<std::uint8_t>(limit_shade_step(*typed));
            // Redrawn in either case, so the box shows the stored step and not the typed text.
            show_number(box, m.quick_shade_step, step_digits);
        }
    }
    ui::close_window();
    if (event == ok) {
        if (!m.quick_shade_on) effects::set_colour_effect(effects::ColourMode::quick_shade, true);
    } else {
        m.quick_shade_step = step_at_opening;
        m.quick_shade_mode = mode_at_opening;
    }
    display::show_cursor();
}

}  // namespace kelvra::dialogs
