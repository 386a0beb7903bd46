// Interchange File Format pictures: FORM ILBM (bit planes, up to 8, with an optional mask plane,
// extra half-brite and hold-and-modify when the CAMG chunk says so, or 24 planes of red, green and
// blue) and FORM PBM (one byte per pixel), uncompressed or packed with ByteRun1. Hold-and-modify
// and 24-plane pictures are true colour, brought to the palette by the colour reduction. Pictures
// are written as 8-bit packed FORM PBM.
#pragma once

#include <string>

namespace kelvra::files {

inline constexpr int lbm_format_number = 2;

bool test_lbm(const std::string& path);
void read_lbm(const std::string& path);
void write_lbm(const std::string& path);

}  // namespace kelvra::files
