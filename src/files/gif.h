// Graphics Interchange Format: the first image of a GIF87a or GIF89a file is read, interlaced or
// not, with its LZW decoder; pictures are written as one non-interlaced GIF87a image with a
// 256-colour global colour table.
#pragma once

#include <string>

namespace kelvra::files {

inline constexpr int gif_format_number = 3;

bool test_gif(const std::string& path);
void read_gif(const std::string& path);
void write_gif(const std::string& path);

}  // namespace kelvra::files
