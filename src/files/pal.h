// The program's own palette file: the 256 entries exactly as the program holds them, R, G, B as
// 32-bit numbers from 0 to 255 (palette-only).
#pragma once

#include <string>

namespace kelvra::files {

bool test_pal(const std::string& path);
void read_pal(const std::string& path);
void write_pal(const std::string& path);

}  // namespace kelvra::files
