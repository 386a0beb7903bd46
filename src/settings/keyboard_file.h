// "KelvraKeyboard.ini": the shortcuts of every row of the shortcut table between runs, in the
// folder of the settings file. One section per row, with its description, info and key texts.
#pragma once

#include <string>

#include "settings/settings.h"

namespace kelvra::settings {

// Where the file is written (beside the settings file).
std::string keyboard_file_path();
// Reads every row's texts and binds its key; an empty shortcut leaves the row's keys as they were.
// Until the settings folder holds a keyboard file of its own, the one shipped with the program (in
// its data folder) is read. Whatever that file does not hold (all of it, when it is missing or
// cannot be read) comes from the shipped file built into the program, and the settings' file
// notices say so.
void read_keyboard_file();
// Writes every row's texts into the text of the file at `path`; the settings writer's flush puts
// it on disk. False when an earlier pending file could not be written.
bool write_keyboard_file(const std::string& path = keyboard_file_path());

}  // namespace kelvra::settings
