// The program's small fixed windows: the yes/no confirmation and the warning every part asks
// with, the notices for what is not there yet and for memory running out, the title window shown
// at start-up, the about and statistics windows, and the quit dialog.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvra::ui {

// "Confirmation" with Yes and No; true for Yes (its button, Y or Return).
bool confirm(std::string_view text);
// "Warning!" with OK. Each "\n" in the text starts a line.
void warn(std::string_view text);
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
