// The spare page: a second picture with its own history and its own remembered view, exchanged
// with the main page as a whole.
#pragma once

namespace kelvra::pages {

// "Jump to spare page": both lists, both working sets' unsaved-changes flags and the two views
// change places; the screen then shows the other picture in its palette, with the menu colours
// chosen for it.
void exchange_pages();

}  // namespace kelvra::pages
