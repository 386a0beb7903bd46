// The program's small fixed windows: the yes/no confirmation and the warning every part asks
// with, the notices for what is not there yet and for memory running out, the title window shown
// at start-up, the about and statistics windows, and the quit dialog.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The version window with the logo, at start-up when the settings ask for it.
void title_window();
// The windows of the help button: left and right click.
void about_window();
void statistics_window();

// True when the program may end: nothing unsaved on the main page, or the user chose to save it
// (and the save worked) or to discard it.
bool ask_quit();
// The Quit button: asks about both pages and asks the main loop to end.
void quit_action();

// Free memory as the statistics window shows it: bytes, KBytes, MBytes or GBytes.
std::string format_free_memory(std::uint64_t bytes);

}  // namespace kelvra::ui
