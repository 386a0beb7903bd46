// The page lists of the main and the spare page: allocation and the memory rules that decide
// when older pages are given up.
#pragma once

#include <cstdint>

#include "core/editing_state.h"

namespace kelvra::pages {

inline constexpr std::int64_t memory_reserve = 262144;  // always left free

// Bytes a page counts for in every memory estimate.
std::int64_t page_size(int width, int height);
std::int64_t list_total(const core::PageList& list);

// Whether a new current page of width x height for `list` fits beside the current page of `other`:
// both must fit twice in all the memory that giving up every older page could free.
bool page_fits(int width, int height, const core::PageList& list, const core::PageList& other);

// Puts `page` (whose pixels are still to be provided) in front of `list`, giving up older pages
// of `list` or `other` when the list is full or memory is short. False when no buffer could be had.
bool add_page(core::Page page, core::PageList& list, core::PageList& other);

// Both lists with `capacity` slots and one cleared page of width x height each; the working sets
// are loaded from them. False when the lists or the pages cannot be had.
bool allocate_page_lists(int capacity, int width, int height);

// A new, cleared current main page of width x height; the old one stays behind for undo. With
// `store` the working set is stored first. False when it does not fit (nothing else changes).
// Without `clear` the pixels are left as they come, for a caller that writes every one of them.
bool new_main_page(bool store, int width, int height, bool clear = true);

// Loads the main working set from pages[0] after a list operation: the title is renewed, the view
// is reset when the size changed, and the backup page is re-pointed.
void load_main_page();

// Frees every page of both lists and empties the working sets' pixel pointers.
void release_page_lists();

}  // namespace kelvra::pages
