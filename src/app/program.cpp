/*
 * Brings the program up, runs its main loop and takes it down again. program_main calls start_up,
 * which fills the shared editing, selector, settings and display state in an order where later
 * steps use what earlier ones made: skin, settings, menu colours, window, pages, first drawing.
 * When a step it cannot do without fails, start_up returns false and neither the loop nor
 * shut_down is run. reset_program_state puts the same shared state back to its defaults, so that
 * start_up can run again in one process.
 */
#include "app/program.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/hooks.h"
#include "app/load_save_flows.h"
#include "app/main_loop.h"
#include "app/menu_actions.h"
#include "app/mode_shortcuts.h"
#include "app/window_scale.h"
#include "colour/colour_matching.h"
#include "colour/menu_colours.h"
#include "dialogs/paintbrush_menu.h"
#include "dialogs/palette_editor.h"
#include "dialogs/title_window.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/interface_colours.h"
#include "display/menu_bar.h"
#include "display/point_functions.h"
#include "display/screen_driver.h"
#include "display/skin.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "display/view.h"
#include "drawing/gradation.h"
#include "drawing/spray.h"
#include "effects/drawing_modes.h"
#include "effects/grid.h"
#include "effects/sieve.h"
#include "files/file_io.h"
#include "files/selector_state.h"
#include "files/skin_file.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "pages/copy_to_spare.h"
#include "pages/page_list.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "settings/keyboard_file.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/settings.h"
#include "tools/brush_commands.h"
#include "tools/button_press.h"
#include "tools/operation_engine.h"
#include "tools/tool_state.h"
#include "tools/vertex_array.h"
#include "ui/message_boxes.h"
#include "ui/window.h"

namespace kelvra::app {

namespace {

// Makes the one-pixel brush and the square smear buffer, both zero-filled, and a paintbrush of a
// single set point. A failed allocation gives null instead of an exception.
bool allocate_brush_buffers() {
    model::EditingState& s = model::editing();
    s.brush.pixels.reset(new (std::nothrow) std::uint8_t[1]());
    s.brush.width = s.brush.height = 1;
    s.smear_buffer.reset(new (std::nothrow)
                             std::uint8_t[static_cast<std::size_t>(model::paintbrush_capacity) * model::paintbrush_capacity]());
    s.smear_width = s.smear_height = model::paintbrush_capacity;
    s.paintbrush.mask.fill(0);
    s.paintbrush.mask[0] = 1;
    s.paintbrush.width = s.paintbrush.height = 1;
    s.paintbrush.offset_x = s.paintbrush.offset_y = 0;
    // Both are tested only here, so on false one of them may still be held; start_up then calls
    // free_buffers.
    return s.brush.pixels && s.smear_buffer;
}

// Serves both shut_down and a start-up that failed halfway: resetting a pointer that is already
// empty does nothing.
void free_buffers() {
    model::EditingState& s = model::editing();
    s.brush.pixels.reset();
    s.smear_buffer.reset();
    pages::release_page_lists();
    display::skin().logo.reset();
}

}  // namespace

void reset_program_state() {
    platform::Backend* backend = platform::backend();
    model::reset_editing();
    platform::reset_platform();
    // The backend was read before the platform's reset and is put back after it, so the program
    // keeps the window object that main or a test installed.
    platform::set_backend(backend);
    display::reset_view();
    effects::reset_drawing_modes();
    display::reset_menu_bar();
    display::reset_screen_driver();
    display::reset_cursor();
    display::reset_skin();
    display::reset_video_modes();
    colour::reset_menu_colours();
    colour::reset_colour_matching();
    dialogs::reset_palette_editor_state();
    settings::reset_settings();
    settings::reset_setting_cache();
    files::reset_selector_state();
    files::reset_file_io();
    reset_flow_state();
    settings::reset_keyboard_shortcuts();
    ui::reset_windows();
    drawing::reset_spray_settings();
    drawing::reset_gradation_settings();
    tools::reset_tool_state();
    tools::reset_vertex_array();
    pages::reset_copy_to_spare();
    main_loop_state() = MainLoopState{};
    // The hooks go in last, after the resets, so that none of those can clear them.
    install_program_hooks();
}

bool start_up() {
    model::EditingState& s = model::editing();
    files::SelectorState& selector = files::selector_state();
    selector.drives = platform::list_drives();
    // When the current directory cannot be read, the root directory stands in, and the pages, the
    // brush and the selector below all start from it.
    if (!platform::read_current_directory(selector.directory)) selector.directory.assign(1, '/');
    s.main_directory = s.spare_directory = s.brush.directory = selector.directory;
    selector.spare.directory = selector.brush.directory = selector.directory;
    s.main_file_name = s.spare_file_name = s.brush.file_name = "Untitled.png";
    s.main_file_format = s.spare_file_format = s.brush.file_format = model::png_format;
    s.main_comment.clear();
    s.spare_comment.clear();

    display::build_video_modes();
    model::build_button_table();
    install_button_actions(model::menu_buttons());
    tools::build_operation_table();
    install_platform_hooks();
    install_program_hooks();

    // Without its skin the program has no font, menu bar or cursor to show anything with: the
    // skin's loader has said why on standard error, and the program does not start.
    if (!files::load_skin()) return false;
    effects::drawing_modes().sieve_on = false;
    effects::load_sieve_preset(0);

    settings::Settings& prefs = settings::settings();
    // Read before the window scale, the undo page count and the opening message are used further
    // on.
    settings::load_settings(prefs);  // what the files cannot give keeps its default, and a notice says so

    colour::copy_menu_colour_targets();
    s.main_palette = s.default_palette;
    display::select_menu_colours(s.main_palette);

    // Must come before switch_video_mode, so that the first window already has the wanted scale.
    use_window_scale_setting();
    // The buffers are tried first, so no video mode is set when memory is already short.
    if (!allocate_brush_buffers() || !display::switch_video_mode(display::default_video_mode)) {
        platform::signal_error("Kelvra cannot start: there is not enough memory, or no window can be opened");
        free_buffers();
        platform::release_display();
        return false;
    }
    const platform::Display& screen = platform::display();
    // The pages take the size the display really has after the mode switch, so these lines cannot
    // move above it.
    s.main_width = s.spare_width = screen.screen_width;
    s.main_height = s.spare_height = screen.screen_height;
    // One page more than the undo steps, for the picture itself: 4 undo pages need 5, and 0 still
    // leaves one to draw on.
    if (!pages::allocate_page_lists(prefs.undo_pages + 1, screen.screen_width, screen.screen_height)) {
        platform::signal_error("Kelvra cannot start: there is not enough memory for the pictures");
        free_buffers();
        platform::release_display();
        return false;
    }

    // The layout and limits come before the paintbrush position and the drawing, which rely on
    // them; the cursor is shown last, over the finished screen.
    display::layout_views();
    display::compute_limits();
    display::update_paintbrush_position();
    display::redraw_views();
    display::draw_menu();
    display::draw_paintbrush_icon();
    display::show_cursor();

    s.main_modified = s.spare_modified = false;
    // The first tool is chosen through the same path as a click, which needs the button actions
    // and the operation table installed above.
    tools::press_button(model::freehand_button, platform::MouseButton::left);

    s.brush.width = s.brush.height = 1;
    // The brush is one pixel in size, so index 0 is the whole of it. Its colour is known only
    // after select_menu_colours.
    s.brush.pixels[0] = colour::menu_colours().menu_white;
    s.brush.handle_x = s.brush.handle_y = 0;
    return true;
}

bool shut_down() {
    // The settings are written while the window is still there, so that a file that cannot be
    // written, and where its settings went instead, is told in it.
    std::string message;
    // save_settings gives 0 on success. The message is shown on its own account, not only when
    // saving failed.
    const bool saved = settings::save_settings(settings::settings(), &message) == 0;
    if (!message.empty()) platform::signal_error(message);
    free_buffers();
    platform::release_display();
    settings::free_shortcut_texts();
    return saved;
}

int program_main(const std::string& picture) {
    // A failed start_up has already freed what it made, so shut_down must not follow it.
    if (!start_up()) return 1;
    if (!picture.empty()) load_start_up_picture(picture);
    if (settings::settings().opening_message) dialogs::title_window();
    // The title window is past, shown or not, so the logo's memory is given back before the main
    // loop; free_buffers may reset it again without harm.
    display::skin().logo.reset();
    ui::show_file_notices();
    main_loop();
    shut_down();
    return 0;
}

}  // namespace kelvra::app
