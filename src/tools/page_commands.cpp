/*
 * Runs the clear, undo, redo and kill commands, each of which ends by updating the screen between
 * hiding and showing the cursor. Clearing needs a backup first and leaves the pixels alone without
 * one, while undo and redo step through the history and make no backup here. Warnings and the
 * confirmation come before the cursor is hidden.
 */
#include "tools/page_commands.h"

#include "colour/menu_colours.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/interface_colours.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/page_memory.h"
#include "pages/current_page.h"
#include "pages/history.h"
#include "pages/whole_page.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/message_boxes.h"

namespace kelvra::tools {

namespace {

using model::clear_button;
using model::undo_button;
using model::kill_button;

// With the stencil on (and the setting that lets it take part), the colours it protects stay.
void clear_with(std::uint8_t colour) {
    const bool changed = backup_page_or_warn();
    display::hide_cursor_and_preview();
    if (changed) {
        const effects::DrawingModes& modes = effects::drawing_modes();
        if (modes.stencil_on && settings::settings().clear_with_stencil != 0) {
            pages::TagTable unprotected{};
            // The tag is the inverse of the stencil entry: an entry of 5 gives 0 and that colour
            // keeps its pixels, an entry of 0 gives 1 and it is replaced.
            for (std::size_t c = 0; c < unprotected.size(); ++c) unprotected[c] = modes.stencil_table[c] != 0 ? 0 : 1;
            pages::replace_tagged_colours(pages::main_page_pixels(), colour, unprotected);
        } else {
            pages::fill_page(pages::main_page_pixels(), colour);
        }
        display::redraw_views();
    }
    // Reached after a failed backup too, so that the button is released and the cursor comes back
    // in either case.
    display::release_button(clear_button);
    display::show_cursor();
}

void after_history_step() {
    display::hide_cursor_and_preview();
    pages::show_new_current_page(undo_button);
    display::show_cursor();
}

}  // namespace

bool backup_page_or_warn() {
    if (pages::backup_page()) return true;
    warn_not_enough_memory();
    return false;
}

void warn_not_enough_memory() { ui::not_enough_memory_window(); }

void clear_page() { clear_with(0); }

void clear_page_with_back_colour() { clear_with(model::editing().back_colour); }

void undo_command() {
    pages::undo();
    after_history_step();
}

void redo_command() {
    pages::redo();
    after_history_step();
}

void kill_page_command() {
    if (model::editing().main_pages.count <= 1) {
        ui::warn("You can't delete the last page.");
    } else if (ui::confirm("Delete the current page?")) {
        display::hide_cursor_and_preview();
        pages::kill_page();
        pages::show_new_current_page(kill_button);
        display::show_cursor();
        // The button was handed to show_new_current_page, so this path skips the release below,
        // which serves a refused confirmation and the last page.
        return;
    }
    display::hide_cursor_and_preview();
    display::release_button(kill_button);
    display::show_cursor();
}

}  // namespace kelvra::tools
