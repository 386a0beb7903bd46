// The paper-doll formats: CEL cells (4 or 8 bits per pixel, colour 0 transparent) and KCF palettes
// (palette-only), each in an older headerless form and a form with a 32-byte "KiSS" header.
#pragma once

#include <string>

namespace kelvra::files {

bool test_cel(const std::string& path);
void read_cel(const std::string& path);
void write_cel(const std::string& path);

bool test_kcf(const std::string& path);
void read_kcf(const std::string& path);
void write_kcf(const std::string& path);

}  // namespace kelvra::files
