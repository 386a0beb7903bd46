/*
 * Builds and resizes the two page lists and puts new pages at their front, slot 0 being the
 * current page and higher slots older ones. A new page takes its record from a working set, gets
 * its buffer in add_page, and is then loaded as the working set. Adding to one list can give up
 * old pages of the other, so backup_pixels is pointed again wherever main pages may have gone, on
 * failing paths too.
 */
#include "pages/page_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "display/view.h"
#include "model/page_history.h"
#include "model/page_memory.h"
#include "platform/platform.h"

namespace kelvra::pages {

using model::Page;
using model::PageKind;
using model::PageList;

namespace {

// Load leaves a little more than the reserve: room for the two current page records.
constexpr std::int64_t load_margin = 269404;

// The nothrow form gives an empty pointer when memory is short, which the callers test. A negative
// capacity would turn into a huge size in the cast, so they pass at least 1.
std::unique_ptr<Page[]> new_slots(int capacity) {
    return std::unique_ptr<Page[]>(new (std::nothrow) Page[static_cast<std::size_t>(capacity)]);
}

bool fresh_slots(PageList& list, int capacity) {
    list.pages = new_slots(capacity);
    // A list without slots gets capacity 0, so it does not claim room it lacks.
    list.capacity = list.pages ? capacity : 0;
    list.count = 0;
    return list.pages != nullptr;
}

// Moves the newest pages into the new slots; the pages beyond the new capacity are given up.
void move_into(PageList& list, std::unique_ptr<Page[]> slots, int capacity) {
    while (list.count > capacity) model::drop_oldest(list);
    // Bounded by the smaller array: from 5 slots to 3, or from 3 to 5, slots 0 to 2 are moved.
    const int kept = std::min(capacity, list.capacity);
    for (int i = 0; i < kept; ++i) slots[i] = std::move(list.pages[i]);
    list.pages = std::move(slots);
    list.capacity = capacity;
    list.count = std::min(list.count, capacity);
}

// Makes the current page of a kind from its working set, at a new size.
Page page_from_working_set(PageKind kind, int width, int height) {
    Page page;
    model::copy_working_set_into(kind, page);
    // The new size must be in the record before add_page, which provides a buffer to match it.
    page.width = width;
    page.height = height;
    return page;
}

void clear_pixels(std::uint8_t* pixels, int width, int height) {
    std::memset(pixels, 0, static_cast<std::size_t>(model::pixel_count(width, height)));
}

// The current page is never given up, so allocate_for_load must not count its pixels as memory to
// be gained.
std::int64_t current_pixels(const PageList& list) {
    return list.count > 0 ? model::pixel_count(list.pages[0].width, list.pages[0].height) : 0;
}

}  // namespace

bool allocate_page_lists(int capacity, int width, int height) {
    model::EditingState& s = model::editing();
    if (capacity < 1 || !fresh_slots(s.main_pages, capacity) || !fresh_slots(s.spare_pages, capacity)) return false;

    if (!page_fits(width, height, s.main_pages, s.spare_pages)) return false;
    if (!add_page(page_from_working_set(PageKind::main, width, height), s.main_pages, s.spare_pages)) return false;
    // Comes before the spare page is made, since that page is copied from the main working set.
    model::load_working_set(PageKind::main);
    repoint_backup();

    // The spare page starts as the main page does, with its palette (the default one): the spare
    // working set holds nothing yet.
    if (!page_fits(width, height, s.spare_pages, s.main_pages)) return false;
    if (!add_page(page_from_working_set(PageKind::main, width, height), s.spare_pages, s.main_pages)) return false;
    model::load_working_set(PageKind::spare);

    // Buffers come from add_page with no promise about their content, and can be reached here only
    // after both working sets are loaded.
    clear_pixels(s.main_pixels, width, height);
    clear_pixels(s.spare_pixels, width, height);
    return true;
}

bool resize_page_lists(int undo_pages) {
    model::EditingState& s = model::editing();
    // One slot holds the current page: undo_pages of 4 gives 5 slots, and 0 or -3 gives 1.
    const int capacity = std::max(undo_pages, 0) + 1;
    // Both lists change, or neither.
    std::unique_ptr<Page[]> main_slots, spare_slots;
    // Slots still empty after these two tests mean that the list already has this capacity and is
    // skipped below. If the second allocation fails, main_slots frees itself on return.
    if (s.main_pages.capacity != capacity && !(main_slots = new_slots(capacity))) return false;
    if (s.spare_pages.capacity != capacity && !(spare_slots = new_slots(capacity))) return false;
    if (main_slots) move_into(s.main_pages, std::move(main_slots), capacity);
    if (spare_slots) move_into(s.spare_pages, std::move(spare_slots), capacity);
    // Going down to one slot gives up pages[1], which backup_pixels may have pointed to.
    repoint_backup();
    return true;
}

void load_main_page() {
    const bool size_changed = model::load_working_set(PageKind::main);
    platform::set_window_title(model::editing().main_file_name);
    // Between pages of equal size the view is left alone, so undo and redo do not shift it.
    if (size_changed) display::reset_view_for_new_picture();
    repoint_backup();
}

void repoint_backup() {
    model::EditingState& s = model::editing();
    const PageList& list = s.main_pages;
    const bool has_backup = list.count >= 2 && list.pages[1].width == list.pages[0].width &&
                            list.pages[1].height == list.pages[0].height;
    const std::uint8_t* backup = has_backup ? model::backup_buffer(list) : nullptr;
    // Falls back on main_pixels, so the working set must be loaded before this runs.
    s.backup_pixels = backup ? const_cast<std::uint8_t*>(backup) : s.main_pixels;
}

bool new_main_page(bool store, int width, int height, bool clear) {
    model::EditingState& s = model::editing();
    if (store) model::store_working_set(PageKind::main);
    // Both tests come before add_page, so a refusal here leaves the lists as they were.
    if (!display::make_line_buffer_room(width) || !page_fits(width, height, s.main_pages, s.spare_pages)) return false;
    if (!add_page(page_from_working_set(PageKind::main, width, height), s.main_pages, s.spare_pages)) {
        // add_page may have given up older main pages before it failed.
        repoint_backup();
        return false;
    }
    load_main_page();
    // Must follow load_main_page, which makes main_pixels the new buffer; any earlier, the old
    // picture would be erased.
    if (clear) clear_pixels(s.main_pixels, width, height);
    return true;
}

bool new_spare_page(int width, int height) {
    model::EditingState& s = model::editing();
    model::store_working_set(PageKind::spare);
    if (!display::make_line_buffer_room(width) || !page_fits(width, height, s.spare_pages, s.main_pages)) return false;
    const bool added =
        add_page(page_from_working_set(PageKind::spare, width, height), s.spare_pages, s.main_pages);
    repoint_backup();  // older main pages may have been given up
    if (added) model::load_working_set(PageKind::spare);
    return added;
}

std::unique_ptr<std::uint8_t[]> allocate_for_load(std::int64_t n) {
    model::EditingState& s = model::editing();
    n = std::max<std::int64_t>(n, 0);
    // What could be free once all older pages are gone. With totals of 1000000 and 500000, 2000000
    // free and current pages of 64000 pixels each, it is 3500000 - 128000 - 269404 = 3102596, and
    // a larger n is refused before a page is lost.
    const std::int64_t reachable = list_total(s.main_pages) + list_total(s.spare_pages) + model::free_memory_bytes() -
                                   current_pixels(s.main_pages) - current_pixels(s.spare_pages) - load_margin;
    if (reachable < n) return nullptr;
    const int main_count = s.main_pages.count;
    auto buffer = room_giving_up_oldest(n, s.spare_pages, s.main_pages, false);
    // Losing spare pages does not touch backup_pixels; only a changed main count calls for this.
    if (s.main_pages.count != main_count) repoint_backup();
    return buffer;
}

void release_page_lists() {
    model::EditingState& s = model::editing();
    s.main_pages = PageList{};
    s.spare_pages = PageList{};
    // These pointed into buffers freed with the lists. A null main_pixels makes main_page_pixels
    // return an empty span.
    s.main_pixels = nullptr;
    s.spare_pixels = nullptr;
    s.backup_pixels = nullptr;
}

}  // namespace kelvra::pages
