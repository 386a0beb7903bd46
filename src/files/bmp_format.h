// Windows bitmaps with the 40-byte information header or the longer ones of versions 2 to 5, and
// OS/2 bitmaps with either of their headers: 1-, 4- and 8-bit pictures, uncompressed or run-length
// encoded (RLE8, RLE4), and 16-, 24- and 32-bit pictures (16 and 32 bits also with colour masks),
// which go through the colour reduction. Pictures are written as uncompressed 8-bit files with a
// 256-colour table, at their own width, each row padded to whole 32-bit words.
#pragma once

#include <string>

namespace kelvra::files {

inline constexpr int bmp_format_number = 4;

bool test_bmp(const std::string& path);
void read_bmp(const std::string& path);
void write_bmp(const std::string& path);

}  // namespace kelvra::files
