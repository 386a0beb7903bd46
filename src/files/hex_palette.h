// A list of hex colours (palette-only): one colour a line as six hex digits rrggbb, in either
// case, with an optional leading "#"; blank lines are skipped.
#pragma once

#include <string>

namespace kelvra::files {

bool test_hex_palette(const std::string& path);
void read_hex_palette(const std::string& path);
void write_hex_palette(const std::string& path);

}  // namespace kelvra::files
