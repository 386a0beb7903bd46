/*
 * Runs a small window that waits for one of two closing choices, then lets go of the button that
 * opened it. Best match leads on to the menu of excluded colours, opened only once this window is
 * closed.
 */
#include "dialogs/palettes_window.h"

#include "dialogs/tag_menus.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "model/menu_buttons.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using ui::ButtonRow;

using model::palette_editor_button;

enum Control { best_match = 1, colour_series, cancel };

constexpr ButtonRow best_match_row{8, 20, 184, 14, "Colors for best match", 1, 'C'};
constexpr ButtonRow colour_series_row{8, 38, 184, 14, "User's color series", 0, ui::no_key};
constexpr ButtonRow cancel_row{66, 58, 68, 14, "Cancel", 0, ui::vk_escape};

}  // namespace

void palettes_window() {
    ui::open_window(200, 80, "Palettes");
    ui::add_button(best_match_row);
    // The wait loop ends only on the other two rows, so an event from this one would keep it
    // waiting.
    ui::add_button(colour_series_row, false);
    ui::add_button(cancel_row);
    display::show_cursor();
    int event = 0;
    while (event != best_match && event != cancel) event = ui::wait_window_event();
    ui::close_window();
    if (event == best_match) {
        exclude_colours_menu();
        display::hide_cursor_and_preview();
    }
    // Both choices reach this, so Cancel releases the button too.
    display::release_button(palette_editor_button);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
