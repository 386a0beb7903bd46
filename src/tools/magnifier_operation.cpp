/*
 * Opens the magnifier, either at once at the mouse or after a click that chooses the place.
 * Choosing is a temporary operation with a single step at stack size 0, so the engine remembers
 * what was current and magnify_here goes back to it. The button's press and unpress actions start
 * and leave that state.
 */
#include "tools/magnifier_operation.h"

#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "tools/button_press.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

constexpr std::uint8_t magnifier_area = model::magnifier_area_operation;

void magnify_here() {
    // The wait comes first so that the press is over before the earlier operation returns;
    // otherwise that operation could take the same press as its own. The mouse position is read
    // after the wait.
    platform::wait_button_change();
    const platform::Input& in = platform::input();
    display::magnifier_on_at(in.mouse_x, in.mouse_y);
    return_to_previous_operation();
}

constexpr StepRow rows[] = {
    {magnifier_area, steps::buttons::both, 0, true, magnify_here},
};

// From the zoom factors window the area is always chosen with a click.
void magnify_or_choose_area(bool from_window) {
    display::View& v = display::view();
    if (model::editing().current_operation == model::magnifier_area_operation || v.magnifier_on) {
        display::release_button(model::magnifier_button);
        return;
    }
    // The scroll position is saved before the magnifier can open or the choice begin, while the
    // view is still the unmagnified one.
    v.saved_scroll_x = v.scroll_x;
    v.saved_scroll_y = v.scroll_y;
    const platform::Input& in = platform::input();
    // Over the picture the button can only have been pressed with its shortcut.
    const bool over_picture = in.mouse_y < display::menu_bar().menu_top;
    display::hide_cursor_and_preview();
    if (settings::settings().fast_zoom && over_picture && !from_window)
        display::magnifier_on_at(in.mouse_x, in.mouse_y);
    else
        start_operation(model::magnifier_area_operation);
    display::show_cursor();
}

void choose_magnifier_area_from_window() { magnify_or_choose_area(true); }

}  // namespace

void register_magnifier_operation(OperationTable& table) { add_steps(table, rows); }

void magnifier_on_or_choose_area() { magnify_or_choose_area(false); }

void leave_magnifier() {
    // An unpress action runs while press_button has the cursor hidden.
    display::with_cursor_hidden([] {
        // If the area is still being chosen, the earlier operation comes back; if the magnifier is
        // already open, the current operation stays. magnifier_off is called in both cases.
        if (model::editing().current_operation == model::magnifier_area_operation) return_to_previous_operation();
        display::magnifier_off();
    });
}

void press_magnifier_button_from_window() { press_button_running(model::magnifier_button, choose_magnifier_area_from_window); }

}  // namespace kelvra::tools
