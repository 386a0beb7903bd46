// Converting one file to another format without a window: read through the registry as a load
// does, into a picture of its own (its pixels and palette, with no history, brush or smear
// buffer), and written as a picture is saved, so no page, screen or dialog is involved. A picture
// that does not fit in the memory the process may have is refused as such.
#pragma once

#include <string>
#include <string_view>

namespace kelvra::files {

enum ConvertResult : int {
    converted = 0,
    input_unreadable = 1,
    input_damaged = 2,  // what could be read was written
    output_failed = 3,
    unknown_format = 64,
};

// The registry format a name means: its name or extension in any case ("png", "SCx", "scf"), 0
// for none.
int format_named(std::string_view name);
// The format of a path's extension, 0 for none.
int format_of_path(std::string_view path);

// Reads `input` and writes `output` in the format named (or, when empty, that of its extension).
// `message` says what went wrong in one line naming the file, empty on success.
int convert_file(const std::string& input, const std::string& output, const std::string& format_name,
                 std::string& message);

}  // namespace kelvra::files
