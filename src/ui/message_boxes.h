// The program's small fixed windows: the yes/no confirmation and the warning every part asks
// with, the error box, and the notices for what is not there yet and for memory running out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvra::ui {

// Every box here shows its text as message_lines breaks it to fit the screen (a line for each
// "\n", a long line broken at its spaces), as many lines as the screen has room for.
// "Confirmation" with Yes and No; true for Yes (its button, Y or Return).
bool confirm(std::string_view text);
// "Warning!" with OK; Return, Escape and O close it too.
void warn(std::string_view text);
// The same boxes over several lines of text, each line centred.
bool confirm_lines(const std::vector<std::string>& lines);
void warn_lines(const std::vector<std::string>& lines);
// A box of several lines under a title, with OK, the lines standing as one block.
void message_window(std::string_view title, std::string_view text);
// A failure's message in an "Error" box; false when there is nothing to show it with yet (no
// frame buffer, no font). The platform shows every failure through this.
bool show_error(const std::string& text);
// The lines of a message at most `columns` characters wide: each line of the text is broken at
// its last space that fits, and a word longer than a line is cut where the line ends.
std::vector<std::string> message_lines(std::string_view text, std::size_t columns);
// Tells, a box each, what reading the settings and keyboard files found wrong, then forgets it.
void show_file_notices();
void not_available_window();
void not_enough_memory_window();

}  // namespace kelvra::ui
