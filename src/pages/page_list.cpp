#include "pages/page_list.h"

#include <cstring>
#include <new>
#include <utility>

#include "display/view.h"
#include "platform/platform.h"

namespace kelvra::pages {

using core::Page;
using core::PageKind;
using core::PageList;

namespace {

std::int64_t pixel_count(const Page& page) { return static_cast<std::int64_t>(page.width) * page.height; }

std::int64_t available_memory() {
    return static_cast<std::int64_t>(platform::free_memory()) - memory_reserve;
}

bool allocate_pixels(Page& page) {
    page.pixels.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(pixel_count(page))]);
    return page.pixels != nullptr;
}

bool fresh_slots(PageList& list, int capacity) {
    list.pages.reset(new (std::nothrow) Page[static_cast<std::size_t>(capacity)]);
    list.capacity = list.pages ? capacity : 0;
    list.count = 0;
    return list.pages != nullptr;
}

// Makes the current page of a kind from its working set, at a new size.
Page page_from_working_set(PageKind kind, int width, int height) {
    Page page;
    core::copy_working_set_into(kind, page);
    page.width = width;
    page.height = height;
    return page;
}

void repoint_backup() {
    core::EditingState& s = core::editing();
    s.backup_pixels = s.main_pages.count >= 2 ? s.main_pages.pages[1].pixels.get() : nullptr;
}

}  // namespace

std::int64_t page_size(int width, int height) { return static_cast<std::int64_t>(width) * height + 3646; }

std::int64_t list_total(const PageList& list) {
    std::int64_t total = 16;
    for (int i = 0; i < list.count; ++i) total += page_size(list.pages[i].width, list.pages[i].height);
    return total;
}

bool page_fits(int width, int height, const PageList& list, const PageList& other) {
    const std::int64_t available = available_memory();
    const std::int64_t total = list_total(list) + list_total(other);
    const std::int64_t c = page_size(width, height);
    const std::int64_t d = other.count > 0 ? page_size(other.pages[0].width, other.pages[0].height) : 0;
    return total + available - d >= 2 * c && total + available - c >= 2 * d;
}

bool add_page(Page page, PageList& list, PageList& other) {
    if (list.capacity == 0) return false;
    const std::int64_t needed = pixel_count(page);
    // Give up the oldest pages, of this list first, while the list is full or memory is short; a
    // page of the same size hands over its buffer. A list's current page is never given up.
    while (!page.pixels && (list.count == list.capacity || available_memory() < needed)) {
        PageList* chosen = list.count >= 2 ? &list : other.count >= 2 ? &other : nullptr;
        if (!chosen) break;
        Page& oldest = chosen->pages[chosen->count - 1];
        if (pixel_count(oldest) == needed) page.pixels = std::move(oldest.pixels);
        oldest = Page{};
        --chosen->count;
    }
    if (!page.pixels) {
        if (available_memory() < needed) platform::signal_error();  // nothing older is left to give up
        if (!allocate_pixels(page)) return false;
    }
    for (int k = list.capacity - 1; k >= 1; --k) list.pages[k] = std::move(list.pages[k - 1]);
    list.pages[0] = std::move(page);
    if (list.count < list.capacity) ++list.count;
    return true;
}

bool allocate_page_lists(int capacity, int width, int height) {
    core::EditingState& s = core::editing();
    if (!fresh_slots(s.main_pages, capacity) || !fresh_slots(s.spare_pages, capacity)) return false;

    if (!page_fits(width, height, s.main_pages, s.spare_pages)) return false;
    if (!add_page(page_from_working_set(PageKind::main, width, height), s.main_pages, s.spare_pages)) return false;
    core::load_working_set(PageKind::main);
    repoint_backup();

    if (!page_fits(width, height, s.spare_pages, s.main_pages)) return false;
    if (!add_page(page_from_working_set(PageKind::spare, width, height), s.spare_pages, s.main_pages)) return false;
    core::load_working_set(PageKind::spare);

    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::memset(s.main_pixels, 0, size);
    std::memset(s.spare_pixels, 0, size);
    return true;
}

void load_main_page() {
    const bool size_changed = core::load_working_set(PageKind::main);
    platform::set_window_title(core::editing().main_file_name);
    if (size_changed) display::reset_view_for_new_picture();
    repoint_backup();
}

bool new_main_page(bool store, int width, int height, bool clear) {
    core::EditingState& s = core::editing();
    if (store) core::store_working_set(PageKind::main);
    if (!page_fits(width, height, s.main_pages, s.spare_pages)) return false;
    if (!add_page(page_from_working_set(PageKind::main, width, height), s.main_pages, s.spare_pages)) return false;
    load_main_page();
    if (clear) std::memset(s.main_pixels, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return true;
}

void release_page_lists() {
    core::EditingState& s = core::editing();
    s.main_pages = PageList{};
    s.spare_pages = PageList{};
    s.main_pixels = nullptr;
    s.spare_pixels = nullptr;
    s.backup_pixels = nullptr;
}

}  // namespace kelvra::pages
