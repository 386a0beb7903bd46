// Adobe's colour table (palette-only): 256 colours of R, G, B bytes (768 bytes), optionally
// followed by a 16-bit big-endian count of the colours to use and the index of the transparent
// colour (772 bytes; 0xFFFF for none).
#pragma once

#include <string>

namespace kelvra::files {

bool test_act(const std::string& path);
void read_act(const std::string& path);
void write_act(const std::string& path);

}  // namespace kelvra::files
