// Paint Shop Pro's palette file (palette-only): the lines "JASC-PAL", "0100" and the colour count,
// then one "R G B" line per colour, each line ending in CR LF. It shares the extension of the
// program's own PAL and is told apart by its first line.
#pragma once

#include <string>

namespace kelvra::files {

bool test_jasc_pal(const std::string& path);
void read_jasc_pal(const std::string& path);
void write_jasc_pal(const std::string& path);

}  // namespace kelvra::files
