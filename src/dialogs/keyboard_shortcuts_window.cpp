/*
 * Lists the actions eight at a time with the key and description of the selected one, and lets the
 * user bind another key or return to the default. Changes are made at once in the live bindings;
 * current_bindings copies them at opening, Cancel writes that copy back, and OK merely leaves.
 * ListState tells which row is selected, and draw_shortcut_list repaints the list, the key box and
 * the description from it. It does not hide the mouse cursor itself, so the event loop does so
 * around each call.
 */
#include "dialogs/keyboard_shortcuts_window.h"

#include <algorithm>
#include <array>
#include <string>

#include "colour/menu_colours.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "model/menu_buttons.h"
#include "settings/keyboard_shortcuts.h"
#include "ui/list_keys.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

constexpr int settings_button = 27;
constexpr int list_lines = 8;
// The highest top row that still fills all eight lines, so that top + selected never passes the
// last row.
constexpr int last_top = settings::shortcut_row_count - list_lines;
constexpr ui::ListBounds list_bounds{list_lines, last_top, settings::shortcut_row_count - 23};
constexpr int name_characters = 31;
constexpr int key_characters = 16;  // what the key box holds on one line
constexpr int description_characters = 33;
constexpr int description_lines = 5;

enum Control { ok = 1, cancel = 2, list = 3, scroller = 4, assign = 5, reset = 6 };

// In creation order after OK and Cancel, which come first; the list and the scroller lie between
// them and Assign.
constexpr ui::ButtonRow ok_cancel[] = {
    {223, 18, 67, 14, "OK", 0, ui::vk_return},
    {223, 35, 67, 14, "Cancel", 0, ui::vk_escape},
};
constexpr ui::ButtonRow assign_reset[] = {
    {150, 18, 67, 14, "Assign", 0, 'A'},
    {150, 35, 67, 14, "Reset", 0, 'R'},
};

struct ListState {
    int top = 0;       // the row on the first line
    int selected = 0;  // the selected line, 0..7
    // Indexes both the table of rows and the texts of the shortcuts.
    int row() const { return top + selected; }
};

// Every key and text as it was when the window opened, for "Cancel".
struct Bindings {
    settings::KeyboardShortcuts shortcuts;
    std::array<platform::KeyCode, model::button_count> left{}, right{};
};

// The keys of the menu buttons are held in the buttons, apart from the shortcut settings, so both
// have to be copied.
Bindings current_bindings() {
    Bindings b{settings::keyboard_shortcuts(), {}, {}};
    for (int n = 0; n < model::button_count; ++n) {
        b.left[static_cast<std::size_t>(n)] = model::menu_buttons()[static_cast<std::size_t>(n)].left_shortcut;
        b.right[static_cast<std::size_t>(n)] = model::menu_buttons()[static_cast<std::size_t>(n)].right_shortcut;
    }
    return b;
}

// Both halves go back together; restoring only one would leave the texts in the list and the keys
// of the buttons telling different things.
void restore_bindings(const Bindings& b) {
    settings::keyboard_shortcuts() = b.shortcuts;
    for (int n = 0; n < model::button_count; ++n) {
        model::menu_buttons()[static_cast<std::size_t>(n)].left_shortcut = b.left[static_cast<std::size_t>(n)];
        model::menu_buttons()[static_cast<std::size_t>(n)].right_shortcut = b.right[static_cast<std::size_t>(n)];
    }
}

void dark_text(int x, int y, std::string_view text) {
    ui::window_text(x, y, text, colour::menu_colours().menu_dark, colour::menu_colours().menu_light);
}

// The result has exactly `length` characters, padded with spaces, so that drawing it wipes out a
// longer text from before. A start at or past the end gives only spaces, which also keeps substr
// from throwing.
std::string cut(std::string_view text, std::size_t from, std::size_t length) {
    if (from >= text.size()) return std::string(length, ' ');
    std::string piece(text.substr(from, length));
    piece.resize(length, ' ');
    return piece;
}

// The key text in the key box: on its last line, or on two lines when it is too long for one, so
// that it never runs over the buttons beside the box.
void show_key_text(std::string_view text) {
    // A text of 20 characters puts 16 on the upper line and 4 on the lower; what lies beyond 32 is
    // not shown. A short text blanks the upper line, where an earlier long one may have been.
    const bool long_text = text.size() > static_cast<std::size_t>(key_characters);
    dark_text(12, 29, long_text ? cut(text, 0, key_characters) : std::string(key_characters, ' '));
    dark_text(12, 37, cut(text, long_text ? key_characters : 0, key_characters));
}

void draw_shortcut_list(const ListState& s) {
    const auto& c = colour::menu_colours();
    for (int i = 0; i < list_lines; ++i) {
        const int row = s.top + i;
        // Padding to 31 characters gives the selected line's background the same width whatever
        // the name's length.
        const std::string line = cut(settings::shortcut_rows()[static_cast<std::size_t>(row)].name, 0, name_characters);
        const bool selected = i == s.selected;
        ui::window_text(18, 69 + 8 * i, line, selected ? c.menu_white : c.menu_light,
                        selected ? c.menu_dark : c.menu_black);
    }
    const settings::ShortcutTexts& t = settings::keyboard_shortcuts().texts[static_cast<std::size_t>(s.row())];
    show_key_text(t.shortcut.value_or(std::string()));
    // The description in pieces of 33 characters, up to the first short piece or the fifth line.
    const std::string description = t.description.value_or(std::string());
    // The pieces below are not padded and may end early, so all five lines are blanked first.
    for (int j = 0; j < description_lines; ++j) dark_text(15, 139 + 8 * j, std::string(description_characters, ' '));
    for (int j = 0; j < description_lines; ++j) {
        // The start is held at the text's end, where substr gives an empty piece. 40 characters
        // make pieces of 33 and 7; exactly 33 make one full piece and an empty one, which ends the
        // loop.
        const std::size_t from = std::min(static_cast<std::size_t>(j) * description_characters, description.size());
        const std::string piece = description.substr(from, description_characters);
        dark_text(15, 139 + 8 * j, piece);
        if (piece.size() < static_cast<std::size_t>(description_characters)) break;
    }
}

// Waits for a key press and binds the selected row to it; any key is taken, Return and Escape too.
void assign_key(const ListState& s) {
    dark_text(12, 21, "Press New       ");
    dark_text(12, 29, std::string(key_characters, ' '));
    dark_text(12, 37, "Shortcut Key    ");
    ui::wait_window_event();
    platform::Input& in = platform::input();
    // A key that came with the event above is dropped, so only one read by the loop below is
    // bound.
    in.key_event = 0;
    platform::KeyCode key = 0;
    while ((key = platform::read_key()) == 0) {
    }
    // The window's loop hands key_event to move_list_selection right after this returns, so it is
    // cleared to keep the new shortcut, an arrow key for example, from moving the list too.
    in.key_event = 0;
    dark_text(12, 21, "Shortcut Key:   ");
    settings::assign_shortcut_key(s.row(), key);
}

void reset_to_default(int row) {
    // A missing default is treated like an empty one, and so is a text of nothing but spaces, tabs
    // and plus signs.
    const std::string text = settings::keyboard_shortcuts().texts[static_cast<std::size_t>(row)].default_shortcut.value_or("");
    // An empty default leaves the action without a key, rather than with the one it had.
    if (text.find_first_not_of(" \t+") == std::string::npos) settings::clear_shortcut(row);
    else settings::set_shortcut_text(row, text);
}


}  // namespace

void keyboard_shortcuts_window() {
    const Bindings at_open = current_bindings();
    ListState s;
    const auto& c = colour::menu_colours();
    ui::open_window(299, 190, "Keyboard shortcuts settings");
    ui::draw_double_frame(8, 17, 137, 33);
    ui::draw_double_frame(8, 56, 283, 126);
    ui::draw_sunken_frame(17, 68, 251, 66);
    ui::draw_double_frame(12, 137, 276, 43);
    ui::window_fill(18, 69, 249, 64, c.menu_black);
    dark_text(12, 21, "Shortcut Key:");
    dark_text(18, 60, "Shortcut Name");
    ui::add_buttons(ok_cancel);
    ui::add_area(18, 69, 249, 64);
    ui::add_scroller(271, 68, 66, settings::shortcut_row_count, list_lines, 0);
    add_buttons(assign_reset);
    draw_shortcut_list(s);
    display::show_cursor();

    int event = 0;
    do {
        event = ui::wait_window_event();
        switch (event) {
        case list: {
            const platform::Input& in = platform::input();
            const int line = std::clamp((in.mouse_y - ui::windows().window_y - 69) / 8, 0, list_lines - 1);
            if (line != s.selected) {
                display::hide_cursor_and_preview();
                s.selected = line;
                draw_shortcut_list(s);
                display::show_cursor();
            }
            // Goes on only when the button changes, so that one press makes one selection.
            platform::wait_button_change();
            break;
        }
        case scroller:
            s.top = std::clamp(ui::windows().scroller_value, 0, last_top);
            display::hide_cursor_and_preview();
            draw_shortcut_list(s);
            display::show_cursor();
            break;
        case assign:
            display::hide_cursor_and_preview();
            assign_key(s);
            draw_shortcut_list(s);
            display::show_cursor();
            break;
        case reset:
            display::hide_cursor_and_preview();
            reset_to_default(s.row());
            draw_shortcut_list(s);
            display::show_cursor();
            break;
        case cancel:
            // The loop's condition then ends the window. OK needs no case of its own, because the
            // changes are already in place.
            restore_bindings(at_open);
            break;
        default:
            break;
        }
        // Tried after each event, whatever control it came from, with the key that came with it.
        if (ui::move_list_selection(s.top, s.selected, platform::input().key_event, list_bounds)) {
            display::hide_cursor_and_preview();
            // The scroller is moved only when the list has scrolled, not when the selection moved
            // within the visible lines.
            if (ui::Scroller* bar = ui::find_scroller(scroller); bar && bar->position != s.top) {
                bar->position = s.top;
                ui::draw_scroller_cursor(*bar);
            }
            draw_shortcut_list(s);
            display::show_cursor();
        }
    } while (event != ok && event != cancel);

    ui::close_window();
    display::release_button(settings_button);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
