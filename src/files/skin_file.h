// Reading the skin picture into the display's skin (display/skin.h), pixel by pixel.
#pragma once

#include <string>

namespace kelvra::files {

// Loads "Skin/Default.png" from the program's data folder. Only an 8-bit-or-less palette PNG of
// the skin's size, without transparency, is taken: any other picture would fill the interface
// with the wrong indices. False when the file is missing, cannot be read, is not such a picture
// or is damaged: the skin's `problem` then says which, the message is told (on standard error, as no font
// can show it), and the graphics may be incomplete. On success the picture's palette becomes the
// default palette.
bool load_skin();
std::string skin_path();

}  // namespace kelvra::files
