// The pixels of a page history. Only the current page of a list is kept whole; every older page is
// told by the tiles where it differs from its neighbour in the history's chain, so that a step
// costs memory for what it changed, and undo or redo costs time for what the step changed.
// The picture as it was when the current change began (the backup) is one more whole buffer of
// the list, kept from one change to the next and brought up to date tile by tile.
#pragma once

#include <cstdint>
#include <vector>

#include "model/editing_state.h"

namespace kelvra::model {

inline constexpr int tile_size = 64;
inline constexpr std::int64_t tile_bytes = std::int64_t{tile_size} * tile_size;

// The bytes a list holds beside its current page: the backup and the links.
std::int64_t history_bytes(const PageList& list);

// The current page of `list` may have changed inside the box (inclusive picture coordinates).
// Counts only while a change is under way; anything that writes the current page outside the
// drawing limits during a change tells it here.
void note_change(PageList& list, int left, int top, int right, int bottom);
void note_whole_change(PageList& list);

// Ends the change under way: the tiles it changed go into the links beside the current page. It
// cannot fail: older pages are given up for room as the memory rules say, and when even that is
// not enough the list keeps its current page only.
void settle_change(PageList& list, PageList& other);

// A new step before a change of the current page: the page as it is stays behind as history and
// the backup holds it. False, with the lists as they were, when the backup buffer cannot be had.
// A list of one slot keeps no history and is changed in place.
bool begin_change_step(PageList& list, PageList& other);

// A change of the current page in place, without a step of its own: the older pages keep what
// they hold. When no backup buffer can be had, the older pages of the list are given up instead.
void begin_change_in_place(PageList& list, PageList& other);

// Puts a new current page of page.width x page.height in front, with the pixels it brings or a
// buffer made with room from the oldest pages of `list`, then of `other`; the old current page
// stays behind whole. A full list gives up its oldest page. False, with both lists as they were,
// when no room can be had.
bool add_page(Page page, PageList& list, PageList& other);

// Undo (towards the older pages) or redo: the ring of used slots turns one slot.
void turn_history(PageList& list, PageList& other, bool towards_older);

// Gives up the page in the last slot of a list of two pages or more.
void drop_oldest(PageList& list);

// The bytes giving up the `pages` oldest pages of a list would free.
std::int64_t bytes_freed_by_dropping(const PageList& list, int pages);

// The pixels of the page in `slot`, rebuilt from the current page and the links.
std::vector<std::uint8_t> page_pixels_at(const PageList& list, int slot);

// The pixels of the page in slot 1 when the history keeps it whole (as it does the page a new page
// was put in front of), else nothing.
const std::uint8_t* whole_page_behind(const PageList& list);

// The backup buffer when it holds the page in slot 1 at the current page's size, else nothing.
const std::uint8_t* backup_buffer(const PageList& list);

}  // namespace kelvra::model
