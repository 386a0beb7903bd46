// The menu commands that work on whole pages: clear, undo and redo, kill the current page.
#pragma once

#include <cstdint>

namespace kelvra::tools {

// A backup before a change of the main page; when no room can be had the user is told so and the
// caller abandons its change (false).
bool backup_page_or_warn();
// The "Not enough memory!" box, for the drawing tools that find no room for their own buffers.
void warn_not_enough_memory();

// Button 28: the whole page in colour 0 (left) or in the back colour (right), after a backup.
void clear_page();
void clear_page_with_back_colour();

// Button 30.
void undo_command();
void redo_command();

// Button 31: after a confirmation, back to the page before the current one; the last page cannot
// be deleted.
void kill_page_command();

}  // namespace kelvra::tools
