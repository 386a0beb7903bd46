// Windows bitmaps with the 40-byte information header or the longer ones of versions 4 and 5:
// 1-, 4- and 8-bit pictures, uncompressed or run-length encoded (RLE8, RLE4), and 24- and 32-bit
// pictures, which go through the colour reduction. Pictures are written as uncompressed 8-bit files
// with a 256-colour table, at their own width, each row padded to whole 32-bit words.
#pragma once

#include <string>

namespace kelvra::files {

inline constexpr int bmp_format_number = 4;

bool test_bmp(const std::string& path);
void read_bmp(const std::string& path);
void write_bmp(const std::string& path);

}  // namespace kelvra::files
