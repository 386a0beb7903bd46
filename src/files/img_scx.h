// Two plain 256-colour formats that keep the palette as the program holds it: IMG, and SCx (the
// "RIX" files), whose extension's last letter tells the picture width. The SCx reader also takes
// pictures of 1 to 8 bit planes.
#pragma once

#include <string>

namespace kelvra::files {

bool test_img(const std::string& path);
void read_img(const std::string& path);
void write_img(const std::string& path);

bool test_scx(const std::string& path);
void read_scx(const std::string& path);
void write_scx(const std::string& path);

// A name ending in "?" (the "sc?" extension) with its last character replaced by the letter of the
// width: "I" up to 320, "Q" up to 360, "F" up to 640, "N" up to 800, "O" above; any other name is
// given back as it is.
std::string scx_file_name(const std::string& name, int width);

}  // namespace kelvra::files
