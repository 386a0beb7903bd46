// The memory rules of the page lists: what a page counts for, whether a new page fits, and how a
// new buffer is made room for by giving up the oldest pages of either list.
#pragma once

#include <cstdint>
#include <memory>

#include "model/editing_state.h"

namespace kelvra::model {

inline constexpr std::int64_t memory_reserve = 262144;  // always left free

// width x height, 0 for a negative or empty size.
std::int64_t pixel_count(int width, int height);
// Bytes a page counts for in every memory estimate.
std::int64_t page_size(int width, int height);
// A list counts its current page whole, every page's record, and what its history holds.
std::int64_t list_total(const PageList& list);
// The free physical memory, and what is free above the reserve (never negative).
std::int64_t free_memory_bytes();
std::int64_t available_memory();

// n bytes (none for a negative n), or nothing when they cannot be had.
std::unique_ptr<std::uint8_t[]> allocate_pixels(std::int64_t n);

// Whether a new current page of width x height for `list` fits beside the current page of `other`:
// both must fit twice in all the memory that giving up every older page could free.
bool page_fits(int width, int height, const PageList& list, const PageList& other);

// A buffer of n bytes, for which the oldest pages of `first`, then of `second`, are given up as far
// as the figures say memory is short (and, with `ring_full`, the oldest of `first` in any case).
// The current pages (index 0) are never given up. Pages are given up only when that makes the
// room by the figures; when it cannot, or when the system refuses memory the figures say is
// there, nothing is given up and the buffer is empty.
std::unique_ptr<std::uint8_t[]> room_giving_up_oldest(std::int64_t n, PageList& first, PageList& second,
                                                      bool ring_full);

}  // namespace kelvra::model
