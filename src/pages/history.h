// The history of the main page: a backup before every change, and undo, redo and kill walking the
// ring of older pages.
#pragma once

#include <string>

namespace kelvra::pages {

// Before any change of the main page: the current page is duplicated and the duplicate becomes
// the current page, the old one stays behind as history (backup_pixels). False, with the picture
// untouched, when no room could be had; the caller then abandons its change. With a list of one
// slot no history is kept and the page is changed in place.
[[nodiscard]] bool backup_page();

// The ring of used slots turns one way for undo and the other for redo; with one page nothing
// changes. The state undone last sits at the far end and is the first to be given up.
void undo();
void redo();

// After the current main page was saved over directory/file_name: every other page of either
// history that names the same file no longer matches what the file holds, and counts as modified.
void pages_of_file_changed(const std::string& directory, const std::string& file_name);

// Drops the current page and returns to the one before it; false (nothing changed) when it is the
// only page.
bool kill_page();

}  // namespace kelvra::pages
