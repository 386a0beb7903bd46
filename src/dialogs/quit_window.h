// The Quit button and the "Quit ?" window it shows when the picture holds unsaved changes.
#pragma once

namespace kelvra::dialogs {

// True when the program may end: nothing unsaved on the main page, or the user chose to save it
// (and the save worked) or to discard it.
bool ask_quit();
// The Quit button: asks about both pages and asks the main loop to end.
void quit_action();

}  // namespace kelvra::dialogs
