#include "app/program.h"

#include "app/menu_actions.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/keyboard_actions.h"
#include "app/load_save_flows.h"
#include "app/mode_shortcuts.h"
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

struct MainLoopState {
    int last_button = 0;
    bool was_in_menu = false;
    int status_mouse_x = -1;  // where the mouse was when the status text was last written
    int status_mouse_y = -1;
};

MainLoopState loop_state;

constexpr int special_action_count = settings::special_shortcut_count;
constexpr int no_special_action = special_action_count;

void toggle_cursor_visibility() {
    display::hide_cursor_and_preview();
    model::editing().hide_cursor = !model::editing().hide_cursor;
    display::show_cursor();
}

// The special actions that leave the picture on screen and the pages alone: a colour, the
// paintbrush size, the cursor, the sieve or a drawing mode changes and the operation under way
// goes on. Every other one (a scroll, a zoom, a window, a brush change) abandons it first, like a
// button pressed by its shortcut, so that no redraw wipes its previews and no backup comes mid-stroke.
bool keeps_operation(int index) {
    return (index >= 6 && index <= 11) || index == 28 || index == app::invert_sieve_shortcut ||
           app::switches_a_mode(index);
}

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

void install_platform_hooks() {
    platform::Hooks& h = platform::hooks();
    h.hide_cursor = display::hide_cursor_and_preview;
    h.show_cursor = display::show_cursor;
    h.update_paintbrush_position = display::update_paintbrush_position;
    display::cursor().invert_point = display::point_invert;
    h.constrain_mouse = constrain_mouse;
    h.movement_shortcuts = settings::keyboard_shortcuts().special_shortcuts.data();
    h.load_dropped_file = app::queue_dropped_file;
    h.refuse_dropped_files = app::refuse_dropped_files;
    h.show_error = ui::show_error;
    settings::keyboard_file_hooks() = {settings::read_keyboard_file, settings::write_keyboard_file};
    // Each page kind has its view; both snap to the grid.
    display::view().snap_to_grid = effects::snap_paintbrush_to_grid;
    display::spare_view().snap_to_grid = effects::snap_paintbrush_to_grid;
}

bool allocate_brush_buffers() {
    model::EditingState& s = model::editing();
    s.brush.pixels.reset(new (std::nothrow) std::uint8_t[1]());
    s.brush.width = s.brush.height = 1;
    s.smear_buffer.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(model::paintbrush_capacity) * model::paintbrush_capacity]());
    s.smear_width = s.smear_height = model::paintbrush_capacity;
    s.paintbrush.mask.fill(0);
    s.paintbrush.mask[0] = 1;
    s.paintbrush.width = s.paintbrush.height = 1;
    s.paintbrush.offset_x = s.paintbrush.offset_y = 0;
    return s.brush.pixels && s.smear_buffer;
}

void free_buffers() {
    model::EditingState& s = model::editing();
    s.brush.pixels.reset();
    s.smear_buffer.reset();
    pages::release_page_lists();
    display::skin().logo.reset();
}

// Cuts a text to `width` pixels of 8-pixel characters.
std::string fit(std::string text, int width) {
    const std::size_t characters = static_cast<std::size_t>(std::max(width, 0) / 8);
    if (text.size() > characters) text.resize(characters);
    return text;
}

void clear_status_area() {
    display::menu_bar().status_message_shown = false;
    display::fill_block(18, display::menu_bar().status_row, display::status_area_width(), 8,
                        colour::menu_colours().menu_light);
}

// Tells the user that the window system kept the program in a window of the mode's size. The
// message waits for the mouse to be over the picture, where no hover text takes its place.
void report_full_screen_refusal() {
    if (!display::menu_bar().menu_visible || !display::mouse_over_picture() || !platform::take_full_screen_refusal())
        return;
    display::hide_cursor_and_preview();
    display::show_status_message(full_screen_refused_message);
    display::show_cursor();
    // The line holds the message now, not a hover text for the coordinates to replace.
    loop_state.was_in_menu = false;
}

void show_hover_text(int hovered) {
    const platform::Input& in = platform::input();
    const model::EditingState& s = model::editing();
    if (hovered != -1 && hovered != model::palette_button) {
        display::hide_cursor_and_preview();
        clear_status_area();
        const bool wide = platform::display().screen_width >= 640;
        display::status_text(0, fit(button_hover_text(hovered, wide), display::status_area_width()));
        display::show_cursor();
    } else if (hovered == model::palette_button &&
               (in.mouse_x != loop_state.status_mouse_x || in.mouse_y != loop_state.status_mouse_y)) {
        display::hide_cursor_and_preview();
        clear_status_area();
        const int c = display::palette_colour_at(in.mouse_x, in.mouse_y);
        if (c >= 0 && c <= 255) {
            char text[64];
            const platform::RgbColour& rgb = s.main_palette[static_cast<std::size_t>(c)];
            std::snprintf(text, sizeof text, "Color #%d (%d,%d,%d)", c, rgb.r, rgb.g, rgb.b);
            std::string line(text);
            line.resize(24, ' ');
            display::status_text(0, line);
        }
        display::show_cursor();
    }
    loop_state.status_mouse_x = in.mouse_x;
    loop_state.status_mouse_y = in.mouse_y;
    if (hovered == -1 && display::menu_bar().menu_visible) {
        display::hide_cursor_and_preview();
        clear_status_area();
        display::show_cursor();
    }
}

void handle_key(platform::KeyCode key) {
    const auto& special = settings::keyboard_shortcuts().special_shortcuts;
    int index = no_special_action;
    for (int i = 0; i < special_action_count; ++i) {
        if (special[static_cast<std::size_t>(i)] == key) {
            index = i;
            break;
        }
    }
    if (index <= 5) return;  // cursor movement and click simulation were applied by the poll
    if (index == no_special_action) {
        model::ButtonTable& buttons = model::menu_buttons();
        for (int n = 0; n < model::button_count; ++n) {
            // A field without a shortcut never matches, whatever the key.
            const auto matches = [key](platform::KeyCode field) { return field != model::no_shortcut && field == key; };
            const int click = matches(buttons[n].left_shortcut) ? 1 : matches(buttons[n].right_shortcut) ? 2 : 0;
            if (click != 0) {
                tools::press_button(n, click);
                loop_state.last_button = -1;
                return;
            }
        }
        return;
    }
    if (const model::Action action = special_action(index)) {
        if (!keeps_operation(index)) tools::abandon_operation();
        action();
    }
    if (index >= app::first_mode_shortcut && index <= app::last_mode_shortcut) {
        display::hide_cursor_and_preview();
        display::draw_button(model::drawing_modes_button, effects::any_mode_on(effects::drawing_modes()));
        display::show_cursor();
    }
}

// The close box asks to quit as the Quit button does; true when it was clicked. Further clicks on
// it while the question is open are answered by that question.
bool handle_close_request() {
    platform::Input& in = platform::input();
    if (!in.close_requested) return false;
    in.close_requested = false;
    tools::press_button(model::quit_button, 1);
    in.close_requested = false;
    return true;
}

void handle_menu_mouse() {
    const platform::Input& in = platform::input();
    const int hovered = display::button_at(in.mouse_x, in.mouse_y);
    if (hovered != loop_state.last_button || !loop_state.was_in_menu || loop_state.last_button == model::palette_button)
        show_hover_text(hovered);
    loop_state.last_button = hovered;
    if (in.mouse_buttons != 0) {
        if (in.mouse_y < display::menu_bar().menu_top) {
            if (display::view().magnifier_on) display::drag_separator();
        } else if (hovered >= 0) {
            tools::press_button(hovered, in.mouse_buttons);
            loop_state.last_button = -1;
        }
    }
}

void handle_picture_mouse() {
    // A message in the status line stays until the mouse goes to the menu bar or a button goes down.
    const bool message_ends = display::menu_bar().status_message_shown && platform::input().mouse_buttons != 0;
    if ((loop_state.was_in_menu || message_ends) && display::menu_bar().menu_visible) {
        display::hide_cursor_and_preview();
        // A hover text may be longer than the template.
        clear_status_area();
        display::draw_status_template();
        display::show_coordinates();
        display::show_cursor();
        // The coordinates replaced the last status text: back on the palette strip, even at the
        // same point, the colour text is written again.
        loop_state.status_mouse_x = platform::input().mouse_x;
        loop_state.status_mouse_y = platform::input().mouse_y;
    }
    tools::run_current_step();
}

}  // namespace

// Each part of the program adds its own special actions.
model::Action special_action(int index) {
    switch (index) {
    case 12: case 13: case 14: case 15: case 36: return ui::not_available_window;
    case 28: return toggle_cursor_visibility;
    case 29: return dialogs::single_pixel_paintbrush;
    default:
        if (const model::Action action = keyboard_action(index)) return action;
        if (const model::Action action = tools::brush_shortcut_action(index)) return action;
        return app::mode_shortcut_action(index);
    }
}

std::string button_hover_text(int button, bool wide_screen) {
    if (button < 0 || button >= model::button_count) return {};
    std::string text = model::menu_buttons()[static_cast<std::size_t>(button)].name;
    if (!wide_screen) return text;
    const auto [left, right] = settings::button_shortcut_texts(button);
    if (!left.empty() && !right.empty()) return text + " (" + left + "/" + right + ")";
    if (!left.empty()) return text + " (" + left + ")";
    if (!right.empty()) return text + " (" + right + ")";
    return text;
}

void forget_menu_hover() { loop_state.was_in_menu = false; }

void reset_program_state() {
    platform::Backend* backend = platform::backend();
    model::reset_editing();
    platform::reset_platform();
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
    app::reset_flow_state();
    settings::reset_keyboard_shortcuts();
    ui::reset_windows();
    drawing::reset_spray_settings();
    drawing::reset_gradation_settings();
    tools::reset_tool_state();
    tools::reset_vertex_array();
    pages::reset_copy_to_spare();
    loop_state = MainLoopState{};
}

bool start_up() {
    model::EditingState& s = model::editing();
    files::SelectorState& selector = files::selector_state();
    selector.drives = platform::list_drives();
    if (platform::read_current_directory(selector.directory)) selector.directory.assign(1, '/');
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

    // Without its skin the program has no font, menu bar or cursor to show anything with: the
    // skin's loader has said why on standard error, and the program does not start.
    if (!files::load_skin()) return false;
    effects::drawing_modes().sieve_on = false;
    effects::load_sieve_preset(0);

    settings::Settings& prefs = settings::settings();
    if (settings::load_settings(prefs) != 0) platform::signal_error("The settings cannot be read");

    colour::copy_menu_colour_targets();
    s.main_palette = s.default_palette;
    display::select_menu_colours(s.main_palette);

    if (!allocate_brush_buffers() || !display::switch_video_mode(display::default_video_mode)) {
        platform::signal_error("Kelvra cannot start: there is not enough memory, or no window can be opened");
        free_buffers();
        platform::release_display();
        return false;
    }
    const platform::Display& screen = platform::display();
    s.main_width = s.spare_width = screen.screen_width;
    s.main_height = s.spare_height = screen.screen_height;
    if (!pages::allocate_page_lists(prefs.undo_pages + 1, screen.screen_width, screen.screen_height)) {
        platform::signal_error("Kelvra cannot start: there is not enough memory for the pictures");
        free_buffers();
        platform::release_display();
        return false;
    }

    display::layout_views();
    display::compute_limits();
    display::update_paintbrush_position();
    display::redraw_views();
    display::draw_menu();
    display::draw_paintbrush_icon();
    display::show_cursor();

    s.main_modified = s.spare_modified = false;
    tools::press_button(model::freehand_button, 1);

    s.brush.width = s.brush.height = 1;
    s.brush.pixels[0] = colour::menu_colours().menu_white;
    s.brush.handle_x = s.brush.handle_y = 0;
    return true;
}

void main_loop() {
    model::EditingState& s = model::editing();
    do {
        platform::poll_input();
        app::load_queued_dropped_file();
        const platform::Input& in = platform::input();
        // Once the user has agreed to quit, nothing else of this poll is done.
        if (handle_close_request() && s.quit_requested) break;
        if (in.key_event != 0) handle_key(in.key_event);
        const bool in_menu = !display::mouse_over_picture();
        if (in_menu) handle_menu_mouse();
        else handle_picture_mouse();
        loop_state.was_in_menu = in_menu;
        report_full_screen_refusal();
    } while (!s.quit_requested);
}

bool shut_down() {
    // The settings are written while the window is still there, so that a file that cannot be
    // written, and where its settings went instead, is told in it.
    std::string message;
    const bool saved = settings::save_settings(settings::settings(), &message) == 0;
    if (!message.empty()) platform::signal_error(message);
    free_buffers();
    platform::release_display();
    settings::free_shortcut_texts();
    return saved;
}

int program_main(const std::string& picture) {
    if (!start_up()) return 1;
    if (!picture.empty()) app::load_start_up_picture(picture);
    if (settings::settings().opening_message) dialogs::title_window();
    display::skin().logo.reset();
    ui::show_file_notices();
    main_loop();
    shut_down();
    return 0;
}

}  // namespace kelvra::app
