// Portable Network Graphics: palette and grey pictures are read as one index per pixel, colour
// pictures (and grey ones with alpha) through the colour reduction, row by row, so that a cut or
// damaged file keeps the rows before the fault; pictures are written as 8-bit palette images with
// the 256-entry palette and the comment.
#pragma once

#include <string>

namespace kelvra::files {

bool test_png(const std::string& path);
void read_png(const std::string& path);
void write_png(const std::string& path);

}  // namespace kelvra::files
