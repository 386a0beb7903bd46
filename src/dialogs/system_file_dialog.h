// The desktop's own file chooser in place of the program's selector (setting OS_OpenFile, display
// in a window): what it is asked, and how its answer becomes the page's file state.
#pragma once

#include <string>

#include "platform/desktop_file_dialog.h"

namespace kelvra::dialogs {

enum class SystemDialogOutcome { confirmed, cancelled, unavailable };

// The title, start directory and filters the chooser is opened with.
platform::FileDialogRequest system_dialog_request(bool save, bool picture, const std::string& directory);

// Asks the desktop's chooser. Confirmed: main_directory and main_file_name hold the choice and,
// when saving, main_file_format the format to write (that of the name's extension when it has
// one of the registry's). Unavailable when no chooser could be run, so that the caller opens the
// program's own.
SystemDialogOutcome system_file_dialog(bool save, bool picture);

}  // namespace kelvra::dialogs
