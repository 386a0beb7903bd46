// PKM, the program's own picture format: a 3084-byte header with the palette in 6-bit components
// stored as 32-bit numbers, tagged extension blocks (comment, screen size, back colour), then the
// pixels packed with two run markers chosen per file among the least-used colours.
#pragma once

#include <string>

namespace kelvra::files {

inline constexpr int pkm_format_number = 1;

bool test_pkm(const std::string& path);
void read_pkm(const std::string& path);
void write_pkm(const std::string& path);

}  // namespace kelvra::files
