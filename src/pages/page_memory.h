// The memory rules of the page lists: what a page counts for, whether a new page fits, and how a
// new page gets its buffer by giving up the oldest pages of either list.
#pragma once

#include <cstdint>
#include <memory>

#include "core/editing_state.h"

namespace kelvra::pages {

inline constexpr std::int64_t memory_reserve = 262144;  // always left free

// width x height, 0 for a negative or empty size.
std::int64_t pixel_count(int width, int height);
// Bytes a page counts for in every memory estimate.
std::int64_t page_size(int width, int height);
std::int64_t list_total(const core::PageList& list);
// The free physical memory, and what is free above the reserve (never negative).
std::int64_t free_memory_bytes();
std::int64_t available_memory();

// n bytes (none for a negative n), or nothing when they cannot be had.
std::unique_ptr<std::uint8_t[]> allocate_pixels(std::int64_t n);
// Frees the last page of a list that has one.
void drop_oldest(core::PageList& list);

// Whether a new current page of width x height for `list` fits beside the current page of `other`:
// both must fit twice in all the memory that giving up every older page could free.
bool page_fits(int width, int height, const core::PageList& list, const core::PageList& other);

// Puts `page` (whose pixels are still to be provided) in front of `list`. While the list is full or
// memory is short, the oldest pages of `list`, then of `other`, are given up; one of the new page's
// size hands over its buffer. The current pages (index 0) are never given up. When the room cannot
// be had, nothing is given up where that can be foreseen, and the answer is false.
bool add_page(core::Page page, core::PageList& list, core::PageList& other);

}  // namespace kelvra::pages
