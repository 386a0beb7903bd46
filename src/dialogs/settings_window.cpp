#include "dialogs/settings_window.h"

#include <algorithm>
#include <string>

#include "colour/menu_colours.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/interface_colours.h"
#include "display/menu_bar.h"
#include "files/selector_state.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "pages/page_list.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "ui/message_boxes.h"
#include "display/number_text.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

constexpr int settings_button = 27;

enum Control {
    full_screen_button = 1,
    window_button,
    os_open_file_button,
    limits_button = 6,
    clear_palette_button,
    max_preview_button,
    backup_button,
    cursor_button,
    safety_colours_button,
    adjust_pick_button,
    separate_colours_button,
    auto_set_button,
    coordinates_button,
    reload_button,
    auto_save_button,
    save_button,
    close_button,
    x_scroller,
    y_scroller,
    undo_pages_field,
    window_scale_button,
};

// Controls 1 to 19. None has a key: Return closes the window wherever it is pressed.
constexpr ui::ButtonRow buttons[] = {
    {17, 28, 59, 14, "FullScr", 0, ui::no_key},
    {91, 28, 59, 14, "Window", 0, ui::no_key},
    {167, 28, 131, 14, "OS OpenFiles:   ", 0, ui::no_key},
    {167, 43, 131, 14, "----------------", 0, ui::no_key},
    {167, 58, 131, 14, "----------------", 0, ui::no_key},
    {9, 81, 107, 14, "Limits   :   ", 0, ui::no_key},
    {9, 96, 107, 14, "Clear pal:   ", 0, ui::no_key},
    {9, 111, 107, 14, "Max prev.:   ", 0, ui::no_key},
    {9, 126, 107, 14, "Backup   :   ", 0, ui::no_key},
    {9, 141, 107, 14, "Cursor:      ", 0, ui::no_key},
    {117, 81, 131, 14, "Safe. colors:   ", 0, ui::no_key},
    {117, 96, 131, 14, "AdjBrushPick:   ", 0, ui::no_key},
    {117, 111, 131, 14, "Separate col:   ", 0, ui::no_key},
    {117, 126, 131, 14, "Auto-set res:   ", 0, ui::no_key},
    {117, 141, 131, 14, "Coords:         ", 0, ui::no_key},
    {6, 163, 51, 14, "Reload", 0, ui::no_key},
    {73, 163, 107, 14, "Auto-save:   ", 0, ui::no_key},
    {183, 163, 51, 14, "Save", 0, ui::no_key},
    {250, 163, 51, 14, "Close", 0, ui::no_key},
};
static_assert(std::size(buttons) == close_button);

// Control 23, on a row of its own below the others: the window's scale, stepped up by the left
// button and down by the right one, from "fit" (the largest that fits the desktop) to 8 and round.
constexpr ui::ButtonRow window_scale_row{88, 179, 131, 14, "Window scale:   ", 0, ui::no_key};
constexpr int window_scale_value_x = 194, window_scale_value_y = 182;
constexpr int window_height = 198;

// The yes/no switches: the button that toggles the field, and where the label leaves room for
// its value.
struct Switch {
    int control;
    int settings::Settings::*field;
    int x, y;
};
constexpr Switch switches[] = {
    {os_open_file_button, &settings::Settings::os_open_file, 273, 31},
    {limits_button, &settings::Settings::draw_limits, 91, 84},
    {clear_palette_button, &settings::Settings::clear_palette, 91, 99},
    {max_preview_button, &settings::Settings::maximize_preview, 91, 114},
    {backup_button, &settings::Settings::backup, 91, 129},
    {safety_colours_button, &settings::Settings::safety_colors, 223, 84},
    {adjust_pick_button, &settings::Settings::adjust_brush_pick, 223, 99},
    {separate_colours_button, &settings::Settings::separate_colors, 223, 114},
    {auto_set_button, &settings::Settings::auto_set_resolution, 223, 129},
    {auto_save_button, &settings::Settings::auto_save, 155, 166},
};

struct Label {
    int x, y;
    const char* text;
};
constexpr Label labels[] = {
    {69, 19, "Video Mode"}, {169, 19, "filelist config"}, {9, 52, "Nb of UNDO pages"}, {32, 70, "Miscellaneous"},
    {258, 80, "Mouse"},     {258, 88, "Sens."},           {256, 123, "X"},             {292, 123, "Y"},
};

constexpr const char* cursor_names[] = {" Solid", "Transp", "  Thin"};
constexpr int sensitivity_positions = 255;
// Three places, so that every count of pages the field accepts can be typed and shown; the box
// ends just short of the buttons beside it.
constexpr int undo_digits = 3;
constexpr int undo_box_x = 137, undo_box_y = 50;
constexpr int highest_undo_pages = 256;

void black_text(int x, int y, std::string_view text) {
    const auto& c = colour::menu_colours();
    ui::window_text(x, y, text, c.menu_black, c.menu_light);
}

void draw_frames_and_labels() {
    ui::draw_double_frame(4, 16, 160, 30);
    ui::draw_double_frame(164, 16, 138, 60);
    ui::draw_double_frame(4, 78, 248, 81);
    ui::draw_double_frame(253, 78, 49, 81);
    const auto& c = colour::menu_colours();
    for (const Label& label : labels) ui::window_text(label.x, label.y, label.text, c.menu_dark, c.menu_light);
}

void show_sensitivity(int scroller, int sensitivity) {
    ui::Scroller* bar = ui::find_scroller(scroller);
    if (!bar) return;
    bar->position = std::clamp(sensitivity - 1, 0, sensitivity_positions - 1);
    ui::draw_scroller_cursor(*bar);
}

void show_undo_pages(int pages) {
    if (const ui::HitArea* box = ui::find_area(undo_pages_field)) ui::print_in_box(*box, display::right_aligned(pages, undo_digits));
}

// Every value of the copy where the window shows it; the cursor is hidden.
void show_values(const settings::Settings& copy) {
    // The chosen display mode is framed by two pointers.
    for (int control : {full_screen_button, window_button}) {
        const ui::ButtonRow& b = buttons[control - 1];
        const bool chosen = (copy.full_screen != 0) == (control == full_screen_button);
        const auto& c = colour::menu_colours();
        ui::print_char_opaque(b.x - 9, b.y + 3, chosen ? 16 : ' ', c.menu_black, c.menu_light);
        ui::print_char_opaque(b.x + 61, b.y + 3, chosen ? 17 : ' ', c.menu_black, c.menu_light);
    }
    for (const Switch& s : switches) black_text(s.x, s.y, copy.*s.field ? "YES" : " NO");
    black_text(67, 144, cursor_names[std::clamp(copy.cursor_aspect, 0, 2)]);
    black_text(183, 144, copy.coordinates ? "Relative" : "Absolute");
    show_sensitivity(x_scroller, copy.x_sensitivity);
    show_sensitivity(y_scroller, copy.y_sensitivity);
    show_undo_pages(copy.undo_pages);
    black_text(window_scale_value_x, window_scale_value_y,
               copy.window_scale == platform::fitting_window_scale ? "fit" : display::right_aligned(copy.window_scale, 3));
}

// One step of the window scale: fit, 1 to 8, then fit again.
int next_window_scale(int scale, int step) {
    const int choices = platform::largest_window_scale + 1;
    return ((std::clamp(scale, 0, platform::largest_window_scale) + step) % choices + choices) % choices;
}

void read_undo_pages(settings::Settings& copy) {
    const ui::HitArea* box = ui::find_area(undo_pages_field);
    if (!box) return;
    std::string text = std::to_string(copy.undo_pages);
    ui::read_line(box->x + 2, box->y + 2, text, undo_digits, undo_digits, ui::FieldMode::number);
    copy.undo_pages = std::clamp(settings::parse_ini_int(text), 1, highest_undo_pages);
    show_undo_pages(copy.undo_pages);
}

// The three file-list buttons start every remembered list of the file selector at its top again.
void reset_selector_lists() {
    files::SelectorState& selector = files::selector_state();
    selector.list_offset = selector.list_cursor = 0;
    for (files::SelectorPlace* place : {&selector.spare, &selector.brush}) place->list_offset = place->list_cursor = 0;
}

// What one control does to the copy; true when the values are to be shown again.
bool use_control(int control, settings::Settings& copy, bool& reloaded) {
    if (control >= os_open_file_button && control < limits_button) reset_selector_lists();
    for (const Switch& s : switches) {
        if (s.control != control) continue;
        copy.*s.field = copy.*s.field ? 0 : 1;
        return true;
    }
    switch (control) {
    case full_screen_button:
        copy.full_screen = 1;
        return true;
    case window_button:
        copy.full_screen = 0;
        return true;
    case cursor_button:
        copy.cursor_aspect = (std::clamp(copy.cursor_aspect, 0, 2) + 1) % 3;
        return true;
    case coordinates_button:
        copy.coordinates = copy.coordinates ? 0 : 1;
        return true;
    case reload_button:
        settings::load_settings(copy);
        reloaded = true;
        return true;
    case save_button: {
        std::string message;
        settings::save_settings(copy, &message);
        if (!message.empty()) platform::signal_error(message);
        return false;
    }
    case x_scroller:
        copy.x_sensitivity = ui::windows().scroller_value + 1;
        return false;
    case y_scroller:
        copy.y_sensitivity = ui::windows().scroller_value + 1;
        return false;
    case window_scale_button:
        copy.window_scale = next_window_scale(copy.window_scale, ui::windows().event_button == 2 ? -1 : +1);
        return true;
    case undo_pages_field:
        display::hide_cursor_and_preview();
        read_undo_pages(copy);
        display::show_cursor();
        return false;
    default:
        return false;
    }
}

}  // namespace

void settings_window() {
    settings::Settings copy = settings::settings();
    bool reloaded = false;
    ui::open_window(307, window_height, "Settings");
    draw_frames_and_labels();
    ui::add_buttons(buttons);
    ui::add_scroller(265, 99, 56, sensitivity_positions, 1, 0);
    ui::add_scroller(279, 99, 56, sensitivity_positions, 1, 0);
    ui::add_input_box(undo_box_x, undo_box_y, undo_digits);
    ui::add_buttons({&window_scale_row, 1});
    show_values(copy);
    display::show_cursor();

    for (;;) {
        const int event = ui::wait_window_event();
        if (event == close_button || (event == 0 && platform::input().key_event == ui::vk_return)) break;
        if (use_control(event, copy, reloaded)) {
            display::hide_cursor_and_preview();
            show_values(copy);
            display::show_cursor();
        }
    }

    settings::Settings& live = settings::settings();
    const int undo_pages_before = live.undo_pages;
    live = copy;
    if ((live.full_screen != 0) != platform::display().full_screen) platform::toggle_full_screen();
    // The window takes its new size at once (full screen keeps its own scale until it is left).
    if (live.window_scale != platform::display().window_scale) platform::set_window_scale(live.window_scale);
    if (reloaded) {
        colour::copy_menu_colour_targets();
        display::select_menu_colours(model::editing().main_palette);
    }
    ui::close_window();
    display::release_button(settings_button);
    display::draw_menu();
    const bool resized = pages::resize_page_lists(live.undo_pages);
    // The count the page lists keep is the one the settings keep, and the next save writes.
    if (!resized) live.undo_pages = undo_pages_before;
    display::show_cursor();
    if (!resized) ui::not_enough_memory_window();
    // What a reload found wrong in the files.
    ui::show_file_notices();
}

}  // namespace kelvra::dialogs
