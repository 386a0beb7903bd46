#include "app/hooks.h"

#include <algorithm>

#include "app/load_save_flows.h"
#include "app/main_loop.h"
#include "dialogs/selector_preview.h"
#include "display/cursor.h"
#include "display/interface_colours.h"
#include "display/menu_bar.h"
#include "display/point_functions.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "effects/grid.h"
#include "effects/mirror_painting.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/keyboard_file.h"
#include "settings/keyboard_shortcuts.h"
#include "tools/operation_engine.h"
#include "tools/tool_hooks.h"
#include "ui/message_boxes.h"
#include "ui/window.h"

namespace kelvra::app {

namespace {

// Keeps a running operation's mouse in the view where it started and out of the menu bar.
void constrain_mouse(int& x, int& y) {
    const model::EditingState& s = model::editing();
    if (s.operation_stack.size == 0) return;
    const display::View& v = display::view();
    y = std::min(y, display::menu_bar().menu_top - 1);
    if (v.magnifier_on) {
        if (s.stroke_in_magnifier) x = std::max(x, v.magnifier_x);
        else x = std::min(x, v.separator_x - 1);
    }
}

// A window opened between two steps of an operation (by a shortcut) gives back the picture when
// it closes, which takes away the operation's previews and markers.
void leave_operation_for_window() {
    if (!tools::step_running()) tools::abandon_operation();
}

// The memory window over a read or a write, in menu colours that stay legible under the page's
// palette.
void tell_no_memory() {
    display::select_menu_colours(model::editing().main_palette);
    ui::not_enough_memory_window();
}

// The axes the cursor marks: those of the mirrors that are on, for the current picture.
void mirror_axes_in_force(int& sum_x, int& sum_y) {
    const effects::DrawingModes& m = effects::drawing_modes();
    const model::EditingState& s = model::editing();
    sum_x = m.mirror_horizontal_on ? effects::mirror_sum_x(m, s.main_width) : display::no_axis;
    sum_y = m.mirror_vertical_on ? effects::mirror_sum_y(m, s.main_height) : display::no_axis;
}

}  // namespace

void install_platform_hooks() {
    platform::Hooks& h = platform::hooks();
    h.hide_cursor = display::hide_cursor_and_preview;
    h.show_cursor = display::show_cursor;
    h.update_paintbrush_position = display::update_paintbrush_position;
    display::cursor().invert_point = display::point_invert;
    display::cursor().mirror_axes = mirror_axes_in_force;
    h.constrain_mouse = constrain_mouse;
    h.movement_shortcuts = settings::keyboard_shortcuts().special_shortcuts.data();
    h.load_dropped_file = queue_dropped_file;
    h.refuse_dropped_files = refuse_dropped_files;
    h.show_error = ui::show_error;
    settings::keyboard_file_hooks() = {settings::read_keyboard_file, settings::write_keyboard_file};
    // Each page kind has its view; both snap to the grid.
    display::view().snap_to_grid = effects::snap_paintbrush_to_grid;
    display::spare_view().snap_to_grid = effects::snap_paintbrush_to_grid;
}

void install_program_hooks() {
    ui::window_hooks() = {leave_operation_for_window, forget_menu_hover};
    files::file_hooks() = {tell_no_memory, display::put_screen_pixel, dialogs::begin_selector_preview,
                           dialogs::preview_palette_changed, dialogs::draw_palette_grid};
    tools::tool_hooks() = {load_brush, save_brush};
}

}  // namespace kelvra::app
