// The page lists of the main and the spare page: making them, resizing them, new current pages,
// and keeping the working sets and the backup page in step with them.
#pragma once

#include <cstdint>
#include <memory>

#include "model/editing_state.h"

namespace kelvra::pages {

// Both lists with `capacity` slots and one cleared page of width x height each; the working sets
// are loaded from them. False when the lists or the pages cannot be had.
bool allocate_page_lists(int capacity, int width, int height);

// Both lists to undo_pages + 1 slots; a smaller capacity gives up the oldest pages. False (and the
// lists as they were) when the new slots cannot be had.
bool resize_page_lists(int undo_pages);

// A new, cleared current main page of width x height; the old one stays behind for undo. With
// `store` the working set is stored first. False when it does not fit (nothing else changes).
// Without `clear` the pixels are left as they come, for a caller that writes every one of them.
bool new_main_page(bool store, int width, int height, bool clear = true);

// A new current spare page of width x height whose pixels the caller fills. False when it does not
// fit (nothing else changes).
bool new_spare_page(int width, int height);

// A buffer of n bytes for a picture being loaded, giving up older spare pages, then older main
// pages, as memory requires; empty, with none given up, when even all of them would not be enough.
std::unique_ptr<std::uint8_t[]> allocate_for_load(std::int64_t n);

// Loads the main working set from pages[0] after a list operation: the title is renewed, the view
// is reset when the size changed, and the backup page is re-pointed.
void load_main_page();

// backup_pixels after any change of the lists: the picture of main pages[1] when the history keeps
// one whole beside the current page (from the start of a change until the lists turn), otherwise
// the current page itself, so that it never points at a missing buffer or at a picture of another
// size.
void repoint_backup();

// Frees every page of both lists and empties the working sets' pixel pointers.
void release_page_lists();

}  // namespace kelvra::pages
