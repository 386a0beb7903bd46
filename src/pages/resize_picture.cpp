/*
 * Carries the current picture over into a page of another size. new_main_page puts a cleared page
 * in front, and copy_block then fills in the area both sizes share.
 */
#include "pages/resize_picture.h"

#include <algorithm>

#include "core/editing_state.h"
#include "display/cursor.h"
#include "pages/page_list.h"
#include "pages/whole_page.h"
#include "ui/message_boxes.h"

namespace kelvra::pages {

bool resize_picture(int width, int height) {
    core::EditingState& s = core::editing();
    if (!new_main_page(true, width, height)) {
        display::show_cursor();
        ui::not_enough_memory_window();
        display::hide_cursor_and_preview();
        return false;
    }
    // The picture that was current is now the first page behind the new one.
    const core::PageList& list = s.main_pages;
    // A list of one slot keeps no older page; the new picture then stays cleared.
    if (list.count >= 2 && list.pages[1].pixels) {
        const core::Page& old = list.pages[1];
        // From 320 x 200 to 200 x 400, a block of 200 x 200 is copied.
        const Block block{0, 0, 0, 0, std::min(old.width, width), std::min(old.height, height)};
        copy_block(old.pixels.get(), old.width, s.main_pixels, width, block);
    }
    s.main_modified = true;
    return true;
}

}  // namespace kelvra::pages
