// The "Picture & screen sizes" window: the list of screen modes, in which the user chooses the
// screen size and marks each mode with a status, and the new width and height of the picture.
#pragma once

#include <string>

#include "display/video_modes.h"

namespace kelvra::dialogs {

// The left click of the "Screen size / Safe. res." button.
void screen_sizes_window();

// One line of the mode list, 28 characters: width, height, kind, refresh and ratio.
std::string mode_list_text(const display::VideoMode& mode);
// Whether "OK" may switch to the mode: an entry the display offers that the user has not marked
// "Unsupported".
bool mode_can_be_chosen(int index);

}  // namespace kelvra::dialogs
