// GIMP's palette file (palette-only): the line "GIMP Palette", optional "Name:" and "Columns:"
// lines, "#" comments, then a colour a line as three decimal components and an optional name.
#pragma once

#include <string>

namespace kelvra::files {

bool test_gpl(const std::string& path);
void read_gpl(const std::string& path);
void write_gpl(const std::string& path);

}  // namespace kelvra::files
