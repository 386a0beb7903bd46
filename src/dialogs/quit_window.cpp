/*
 * Settles whether the program may end, one page at a time. The question looks only at the main
 * page's modified flag, so for unsaved changes on the spare page the pages are swapped first and
 * the same question is asked again. Staying, declining to overwrite or a failed save all count as
 * a refusal.
 */
#include "dialogs/quit_window.h"

#include <filesystem>

#include "dialogs/save_question.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "ui/message_boxes.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

// An index into the menu button table, whose left action is called to swap pages; it must follow
// that table's order.
constexpr int go_to_spare_button = 24;
constexpr int quit_button = 32;
constexpr std::uint8_t busy_cursor_shape = 3;

enum Choice { stay = 1, save_and_quit = 2, discard = 3 };

constexpr ui::ButtonRow quit_buttons[] = {
    {20, 20, 120, 14, "Stay", 0, ui::vk_escape},
    {20, 40, 120, 14, "Save & quit", 1, 'S'},
    {20, 60, 120, 14, "Discard (Quit)", 1, 'D'},
};

// The cursor is hidden around the change so that the old shape is gone before the new one is
// shown.
void set_cursor_shape(std::uint8_t shape) {
    display::hide_cursor_and_preview();
    model::editing().cursor_shape = shape;
    display::show_cursor();
}

// Saves the picture under its own name and format; true when the file was written.
bool save_picture() {
    const std::string path = files::full_path();
    std::error_code error;
    if (!format_may_take(true)) return false;
    if (std::filesystem::exists(path, error) && !ui::confirm("Erase old file ?")) return false;
    // Kept so that the cursor gets its shape back whether or not the save works.
    const std::uint8_t shape = model::editing().cursor_shape;
    set_cursor_shape(busy_cursor_shape);
    const bool saved = files::save_file(path, true) == files::file_ok;
    set_cursor_shape(shape);
    return saved;
}

}  // namespace

bool ask_quit() {
    if (!model::editing().main_modified) return true;
    ui::open_window(160, 84, "Quit ?");
    ui::add_buttons(quit_buttons);
    display::show_cursor();
    int choice = 0;
    while (choice <= 0) choice = ui::wait_window_event();
    platform::wait_button_change();
    ui::close_window();
    display::show_cursor();
    if (choice == save_and_quit) return save_picture();
    // Saving has already returned above, so here Discard gives true and Stay gives false.
    return choice == discard;
}

void quit_action() {
    model::EditingState& s = model::editing();
    if (ask_quit()) {
        if (s.spare_modified) {
            // The question about the spare page is asked while it is on screen.
            if (const model::Action jump = model::menu_buttons()[go_to_spare_button].left_action) jump();
            // A refusal here stores false, even though the first page was already settled.
            s.quit_requested = ask_quit();
        } else {
            s.quit_requested = true;
        }
    }
    // Done whatever the answers were, so the button is also released when the user stays.
    display::hide_cursor_and_preview();
    display::release_button(quit_button);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
