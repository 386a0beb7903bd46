/*
 * Asks what to copy to the spare page, gets the tags or the consent the choice needs, and then
 * copies. Each question can end the action before the spare page is touched, and the menu button
 * is released whichever way it ends.
 */
#include "dialogs/copy_to_spare_window.h"

#include "dialogs/colour_tag_window.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "pages/copy_to_spare.h"
#include "ui/message_boxes.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using model::spare_page_button;

// Controls 1 to 6, in the order of the choices.
constexpr ui::ButtonRow choice_buttons[] = {
    {10, 19, 148, 14, "Pixels + palette", 0, ui::vk_return},
    {10, 38, 148, 14, "Pixels only", 3, 'X'},
    {10, 57, 148, 14, "Palette only", 1, 'P'},
    {10, 76, 148, 14, "Some colors only", 6, 'C'},
    {10, 95, 148, 14, "Palette and remap", 13, 'R'},
    {10, 114, 148, 14, "Cancel", 0, ui::vk_escape},
};

pages::SpareCopy ask_choice() {
    ui::open_window(168, 137, "Copy to spare page");
    ui::add_buttons(choice_buttons);
    display::show_cursor();
    int event = 0;
    while (event <= 0) event = ui::wait_window_event();
    ui::close_window();
    display::show_cursor();
    // The cast needs SpareCopy to number its choices 1 to 6 in button order; reordering the
    // buttons alone would change what each one does.
    return static_cast<pages::SpareCopy>(event);
}

// An unsaved spare page is replaced only when the user agrees.
bool may_change_spare_page() {
    // The question appears only when the spare page has unsaved changes.
    return !model::editing().spare_modified || ui::confirm("Spare page was modified. Proceed?");
}

}  // namespace

void copy_to_spare_window() {
    const pages::SpareCopy what = ask_choice();
    if (what == pages::SpareCopy::some_colours) {
        // The window edits the stored tags directly, so tags confirmed with OK stay set even if
        // the user then refuses to replace the spare page.
        if (colour_tag_window("Tag colors to copy", pages::copy_to_spare_state().colours_to_copy) && may_change_spare_page())
            pages::copy_to_spare(what);
    } else if (what != pages::SpareCopy::cancel && may_change_spare_page()) {
        // Reached only after consent, so a false result here means the copy failed, not that the
        // user declined.
        if (!pages::copy_to_spare(what)) ui::not_enough_memory_window();
    }
    display::hide_cursor_and_preview();
    display::release_button(spare_page_button);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
