#include "model/page_memory.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "platform/platform.h"

namespace kelvra::model {

namespace {

std::int64_t page_pixels(const Page& page) { return pixel_count(page.width, page.height); }

}  // namespace

std::int64_t pixel_count(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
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
    return static_cast<std::int64_t>(std::min(free, largest));
}

std::int64_t available_memory() { return std::max<std::int64_t>(free_memory_bytes() - memory_reserve, 0); }

std::unique_ptr<std::uint8_t[]> allocate_pixels(std::int64_t n) {
    const auto size = static_cast<std::size_t>(std::max<std::int64_t>(n, 0));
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
    return total + available - d >= 2 * c && total + available - c >= 2 * d;
}

std::unique_ptr<std::uint8_t[]> room_giving_up_oldest(std::int64_t n, PageList& first, PageList& second,
                                                     bool ring_full, bool same_size_hands_over) {
    n = std::max<std::int64_t>(n, 0);
    const std::int64_t available = available_memory();
    // The plan first, on the figures alone: how many of the oldest pages of each list go, and
    // whether the last of them hands its buffer over.
    int given_up[2] = {0, 0};
    PageList* lists[2] = {&first, &second};
    std::int64_t freed = 0;
    bool hand_over = false;
    for (bool must = ring_full; must || available + freed < n; must = false) {
        const int k = first.count - given_up[0] >= 2 ? 0 : second.count - given_up[1] >= 2 ? 1 : -1;
        if (k < 0) break;
        const Page& oldest = lists[k]->pages[lists[k]->count - 1 - given_up[k]];
        ++given_up[k];
        if (same_size_hands_over && page_pixels(oldest) == n) {
            hand_over = true;
            break;
        }
        freed += page_pixels(oldest);
    }
    if (!hand_over && available + freed < n) return nullptr;

    std::unique_ptr<std::uint8_t[]> buffer;
    const int last = given_up[1] > 0 ? 1 : 0;  // the list of the last page given up
    const auto give_up = [&] {
        for (int k = 0; k < 2; ++k) {
            for (; given_up[k] > 0; --given_up[k]) {
                PageList& list = *lists[k];
                if (hand_over && k == last && given_up[k] == 1) buffer = std::move(list.pages[list.count - 1].pixels);
                drop_oldest(list);
            }
        }
    };
    if (hand_over) {
        give_up();
        return buffer;
    }
    // Asked for before anything is given up: the new block is not touched until the old pages
    // are gone, and a refusal here, with the figures saying there is room, tells that giving
    // pages up would not bring it either.
    buffer = allocate_pixels(n);
    if (!buffer && available >= n) return nullptr;
    give_up();
    if (!buffer) buffer = allocate_pixels(n);
    return buffer;
}

bool add_page(Page page, PageList& list, PageList& other) {
    if (list.capacity < 1 || !list.pages) return false;
    if (!page.pixels) {
        // A full list gives up its oldest page in any case; one of one slot has none to give up
        // and loses its current page when the new one takes the slot.
        const bool ring_full = list.count == list.capacity && list.count >= 2;
        page.pixels = room_giving_up_oldest(page_pixels(page), list, other, ring_full, true);
        if (!page.pixels) return false;
    }
    for (int k = list.capacity - 1; k >= 1; --k) list.pages[k] = std::move(list.pages[k - 1]);
    list.pages[0] = std::move(page);
    if (list.count < list.capacity) ++list.count;
    return true;
}

}  // namespace kelvra::model
