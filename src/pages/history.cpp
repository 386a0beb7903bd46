#include "pages/history.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "model/editing_state.h"
#include "model/page_memory.h"
#include "pages/page_list.h"

namespace kelvra::pages {

using model::Page;
using model::PageKind;
using model::PageList;

namespace {

void rotate_used(bool towards_older) {
    PageList& list = model::editing().main_pages;
    model::store_working_set(PageKind::main);
    if (list.count > 1) {
        Page* first = list.pages.get();
        Page* last = first + list.count;
        if (towards_older) std::rotate(first, first + 1, last);
        else std::rotate(first, last - 1, last);
    }
    load_main_page();
}

}  // namespace

bool backup_page() {
    model::EditingState& s = model::editing();
    PageList& list = s.main_pages;
    if (list.count == 0) return false;
    model::store_working_set(PageKind::main);
    if (list.capacity >= 2) {
        Page copy;
        model::copy_working_set_into(PageKind::main, copy);
        if (!add_page(std::move(copy), list, s.spare_pages)) {
            repoint_backup();  // older pages may have been given up on the way
            return false;
        }
        load_main_page();
        std::memcpy(s.main_pixels, s.backup_pixels, static_cast<std::size_t>(model::pixel_count(s.main_width, s.main_height)));
    } else {
        repoint_backup();
    }
    s.main_modified = true;
    return true;
}

void undo() { rotate_used(true); }

void redo() { rotate_used(false); }

void pages_of_file_changed(const std::string& directory, const std::string& file_name) {
    model::EditingState& s = model::editing();
    const auto names_file = [&](const Page& page) {
        return page.directory == directory && page.file_name == file_name;
    };
    for (int i = 1; i < s.main_pages.count; ++i)
        if (names_file(s.main_pages.pages[i])) s.main_pages.pages[i].modified = true;
    for (int i = 1; i < s.spare_pages.count; ++i)
        if (names_file(s.spare_pages.pages[i])) s.spare_pages.pages[i].modified = true;
    // The current spare page is its working set.
    if (s.spare_directory == directory && s.spare_file_name == file_name) s.spare_modified = true;
}

bool kill_page() {
    PageList& list = model::editing().main_pages;
    if (list.count <= 1) return false;
    model::store_working_set(PageKind::main);
    std::rotate(list.pages.get(), list.pages.get() + 1, list.pages.get() + list.count);
    drop_oldest(list);
    load_main_page();
    return true;
}

}  // namespace kelvra::pages
