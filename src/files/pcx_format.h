// PCX pictures: 1, 2, 4 and 8 bits per pixel in one or more planes, run-length encoded or raw,
// and 8-bit pictures of three planes (four with an alpha plane, which is not used), which go
// through the colour reduction. Pictures are written with 8 bits in one plane, run-length
// encoded, followed by the 256-colour palette that other programs look for at the end of the file.
#pragma once

#include <string>

namespace kelvra::files {

inline constexpr int pcx_format_number = 5;

bool test_pcx(const std::string& path);
void read_pcx(const std::string& path);
void write_pcx(const std::string& path);

}  // namespace kelvra::files
