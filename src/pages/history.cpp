/*
 * Moves the main page through its history by storing the working set into the list, changing the
 * list, and loading the page now in front. The store has to come first: the load takes the working
 * set from pages[0], and edits not yet stored would be lost.
 */
#include "pages/history.h"

#include "display/drawing_limits.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "pages/page_list.h"

namespace kelvra::pages {

using model::Page;
using model::PageKind;
using model::PageList;

namespace {

void turn(bool towards_older) {
    model::EditingState& s = model::editing();
    model::store_working_set(PageKind::main);
    model::turn_history(s.main_pages, s.spare_pages, towards_older);
    load_main_page();
}

}  // namespace

bool backup_page() {
    model::EditingState& s = model::editing();
    PageList& list = s.main_pages;
    if (list.count == 0) return false;
    model::store_working_set(PageKind::main);
    if (!model::begin_change_step(list, s.spare_pages)) {
        repoint_backup();  // older pages may have been given up on the way
        return false;
    }
    load_main_page();
    const drawing::DrawingLimits limits = display::drawing_limits();
    // Only the area within the drawing limits is noted here; main_page_pixels notes the whole
    // picture.
    model::note_change(list, limits.left, limits.top, limits.right, limits.bottom);
    s.main_modified = true;
    return true;
}

void undo() { turn(true); }

void redo() { turn(false); }

void pages_of_file_changed(const std::string& directory, const std::string& file_name) {
    model::EditingState& s = model::editing();
    const auto names_file = [&](const Page& page) {
        return page.directory == directory && page.file_name == file_name;
    };
    // Slot 0 is the page just saved.
    for (int i = 1; i < s.main_pages.count; ++i)
        if (names_file(s.main_pages.pages[i])) s.main_pages.pages[i].modified = true;
    // Slot 0 is skipped because its flag is kept in the working set, set below.
    for (int i = 1; i < s.spare_pages.count; ++i)
        if (names_file(s.spare_pages.pages[i])) s.spare_pages.pages[i].modified = true;
    // The current spare page is its working set.
    if (s.spare_directory == directory && s.spare_file_name == file_name) s.spare_modified = true;
}

bool kill_page() {
    PageList& list = model::editing().main_pages;
    if (list.count <= 1) return false;
    model::store_working_set(PageKind::main);
    // Turning puts the unwanted page last, where drop_oldest frees it: A, B, C becomes B, C, A and
    // then B, C.
    model::turn_history(list, model::editing().spare_pages, true);
    model::drop_oldest(list);
    load_main_page();
    return true;
}

}  // namespace kelvra::pages
