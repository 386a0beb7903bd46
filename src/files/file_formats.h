// The registry of the 17 formats in the order the program numbers them, and the file names a
// picture is saved under.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "files/format_capacity.h"

namespace kelvra::files {

struct FileFormat {
    const char* name;
    const char* extension;  // three lower-case characters; "?" matches any last letter
    bool is_picture;
    bool has_comment;
    bool (*test)(const std::string& path);
    void (*reader)(const std::string& path);
    void (*writer)(const std::string& path);
    FormatCapacity holds;
};

inline constexpr int format_count = 17;
inline constexpr int png_format_number = 13;

// The registry in its fixed order; format number = index + 1.
const std::array<FileFormat, format_count>& file_formats();
// Whether `number` is a format of the registry that holds a picture (not only a palette).
bool is_picture_format(int number);
// Whether format `format_number` takes a picture of width x height; a writer refuses any other.
bool format_holds_size(int format_number, int width, int height);

// A file name is any 1 to 255 bytes but "/" and NUL, kept as typed; with its folder it must fit
// the longest path the system takes. A longer one is refused, never cut short into the name of
// another file.
inline constexpr std::size_t max_file_name_length = 255;
inline constexpr std::size_t max_path_length = 4095;
// Why the name cannot be used in the folder ("a name cannot hold /"); empty when it can.
std::string file_name_problem(const std::string& directory, const std::string& name);
// The registry format whose extension the name ends in (without regard to case), or 0.
int format_of_name(std::string_view name);
// The name a picture is saved under and the format it is written in: a name whose extension is a
// format's keeps it and takes that format ("sprite.gif" is a GIF whatever was chosen); any other
// gets the chosen format's extension ("walk" and "walk." become "walk.png", "walk.v2" becomes
// "walk.v2.png").
struct SaveName {
    std::string name;
    int format;
};
SaveName name_for_saving(const std::string& name, int chosen_format);

}  // namespace kelvra::files
