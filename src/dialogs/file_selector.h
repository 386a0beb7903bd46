// The program's own window for choosing a file to load or save: the directories and files of one
// directory filtered by format, the drives, quick search by typing, delete, the name and comment
// fields, and a preview of the highlighted picture after a short pause. With OS_OpenFile on and
// the display in a window, the desktop's own chooser is asked first.
#pragma once

namespace kelvra::dialogs {

// Runs the chooser until the user confirms a file (true) or cancels (false). On true
// main_file_name holds the chosen name, main_directory its directory and, when saving,
// main_file_format the chosen format. Either way the palette, back colour, modified flag and size
// are as at entry; on cancel the comment too (the callers give back name, directory and format).
bool file_selector(bool save, bool picture);

// The program's own Window alone, whatever the settings say.
bool own_file_selector(bool save, bool picture);

// The milliseconds one unit of the Preview_delay setting stands for.
inline constexpr int preview_delay_unit_ms = 55;

}  // namespace kelvra::dialogs
