/*
 * Decides whether a new page can be had and finds its buffer. In each list index 0 is the current
 * page and the oldest sits at count - 1, so giving up starts at the back and a new page enters at
 * the front. add_page takes a page through all of it: while room is lacking it drops old pages,
 * reuses a buffer of equal pixel count if it meets one, otherwise allocates, then shifts the list.
 * Estimates work on signed 64-bit counts, so subtracting the reserve cannot wrap around.
 */
#include "pages/page_memory.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "platform/platform.h"

namespace kelvra::pages {

using core::Page;
using core::PageList;

namespace {

std::int64_t page_pixels(const Page& page) { return pixel_count(page.width, page.height); }

// A full list makes room by giving up its oldest page; a list of one slot has none to give up and
// loses its current page when the new one takes the slot.
bool needs_room(const PageList& list, std::int64_t needed) {
    return (list.count == list.capacity && list.count >= 2) || available_memory() < needed;
}

// Whether giving up every older page of both lists could make the room: one of them has the new
// page's size, or their buffers together free enough memory.
bool room_possible(const PageList& list, const PageList& other, std::int64_t needed) {
    std::int64_t freed = available_memory();
    for (const PageList* l : {&list, &other}) {
        for (int i = 1; i < l->count; ++i) {
            const std::int64_t size = page_pixels(l->pages[i]);
            if (size == needed) return true;
            freed += size;
        }
    }
    return freed >= needed;
}

}  // namespace

std::int64_t pixel_count(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // Widened before multiplying: 50000 x 50000 is 2500000000, too much for a 32-bit int.
    return static_cast<std::int64_t>(width) * height;
}

std::int64_t page_size(int width, int height) { return pixel_count(width, height) + 3646; }

std::int64_t list_total(const PageList& list) {
    std::int64_t total = 16;
    for (int i = 0; i < list.count; ++i) total += page_size(list.pages[i].width, list.pages[i].height);
    return total;
}

std::int64_t free_memory_bytes() {
    const std::uint64_t free = platform::free_memory();
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Capped before the cast, as a larger unsigned value would turn negative.
    return static_cast<std::int64_t>(std::min(free, largest));
}

std::int64_t available_memory() { return std::max<std::int64_t>(free_memory_bytes() - memory_reserve, 0); }

std::unique_ptr<std::uint8_t[]> allocate_pixels(std::int64_t n) {
    const auto size = static_cast<std::size_t>(std::max<std::int64_t>(n, 0));
    // The bytes are uninitialised. Zero bytes still give a non-null pointer, so null means failure
    // alone.
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]);
}

void drop_oldest(PageList& list) {
    list.pages[list.count - 1] = Page{};
    --list.count;
}

bool page_fits(int width, int height, const PageList& list, const PageList& other) {
    const std::int64_t available = available_memory();
    const std::int64_t total = list_total(list) + list_total(other);
    const std::int64_t c = page_size(width, height);
    const std::int64_t d = other.count > 0 ? page_size(other.pages[0].width, other.pages[0].height) : 0;
    // With T = total + available, the two tests together ask for T >= c + d + max(c, d). A 100 x
    // 100 page has c = 13646; beside an empty list d is 0, so T must reach 27292.
    return total + available - d >= 2 * c && total + available - c >= 2 * d;
}

bool add_page(Page page, PageList& list, PageList& other) {
    if (list.capacity < 1 || !list.pages) return false;
    const std::int64_t needed = page_pixels(page);
    if (!page.pixels) {
        if (needs_room(list, needed) && !room_possible(list, other, needed)) return false;
        while (needs_room(list, needed)) {
            PageList* chosen = list.count >= 2 ? &list : other.count >= 2 ? &other : nullptr;
            // Both lists are down to one page at most; the memory check below decides.
            if (!chosen) break;
            Page& oldest = chosen->pages[chosen->count - 1];
            const bool same_size = page_pixels(oldest) == needed;
            // The buffer must be moved out before drop_oldest, which clears the slot and would
            // free it.
            if (same_size) page.pixels = std::move(oldest.pixels);
            drop_oldest(*chosen);
            if (same_size) break;
        }
        if (!page.pixels) {
            if (available_memory() < needed) return false;
            page.pixels = allocate_pixels(needed);
            if (!page.pixels) return false;
        }
    }
    // Runs from the back so that no page is overwritten before it has moved on. With one slot the
    // loop does nothing and the new page replaces the current one.
    for (int k = list.capacity - 1; k >= 1; --k) list.pages[k] = std::move(list.pages[k - 1]);
    list.pages[0] = std::move(page);
    if (list.count < list.capacity) ++list.count;
    return true;
}

}  // namespace kelvra::pages
