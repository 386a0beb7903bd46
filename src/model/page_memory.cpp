#include "model/page_memory.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "model/page_history.h"
#include "platform/platform.h"

namespace kelvra::model {

std::int64_t pixel_count(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<std::int64_t>(width) * height;
}

std::int64_t page_size(int width, int height) { return pixel_count(width, height) + 3646; }

std::int64_t list_total(const PageList& list) {
    if (list.count <= 0) return 16;
    return 16 + std::int64_t{list.count} * page_size(0, 0) + pixel_count(list.pages[0].width, list.pages[0].height) +
           history_bytes(list);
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

bool page_fits(int width, int height, const PageList& list, const PageList& other) {
    const std::int64_t available = available_memory();
    const std::int64_t total = list_total(list) + list_total(other);
    const std::int64_t c = page_size(width, height);
    const std::int64_t d = other.count > 0 ? page_size(other.pages[0].width, other.pages[0].height) : 0;
    return total + available - d >= 2 * c && total + available - c >= 2 * d;
}

std::unique_ptr<std::uint8_t[]> room_giving_up_oldest(std::int64_t n, PageList& first, PageList& second,
                                                     bool ring_full) {
    n = std::max<std::int64_t>(n, 0);
    const std::int64_t available = available_memory();
    // The plan first, on the figures alone: how many of the oldest pages of each list go.
    int given_up[2] = {0, 0};
    PageList* lists[2] = {&first, &second};
    std::int64_t freed = 0;
    for (bool must = ring_full; must || available + freed < n; must = false) {
        const int k = first.count - given_up[0] >= 2 ? 0 : second.count - given_up[1] >= 2 ? 1 : -1;
        if (k < 0) break;
        ++given_up[k];
        freed = bytes_freed_by_dropping(first, given_up[0]) + bytes_freed_by_dropping(second, given_up[1]);
    }
    if (available + freed < n) return nullptr;
    // Asked for before anything is given up: the new block is not touched until the old pages
    // are gone, and a refusal here, with the figures saying there is room, tells that giving
    // pages up would not bring it either.
    std::unique_ptr<std::uint8_t[]> buffer = allocate_pixels(n);
    if (!buffer && available >= n) return nullptr;
    for (int k = 0; k < 2; ++k)
        for (; given_up[k] > 0; --given_up[k]) drop_oldest(*lists[k]);
    if (!buffer) buffer = allocate_pixels(n);
    return buffer;
}

}  // namespace kelvra::model
