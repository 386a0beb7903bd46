// Converting one file to another format without a window: read through the registry as a load
// does, into a picture of its own (its pixels and palette, with no history, brush or smear
// buffer), and written as a picture is saved, so no page, screen or dialog is involved. A picture
// that does not fit in the memory the process may have is refused as such.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/file_io.h"
#include "model/picture_size.h"

namespace kelvra::app {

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

// A named pipe as the input is read once, into a temporary file: it may stay silent this long
// before it is given up, and bring at most this many bytes (a file of the largest picture in any
// format read, with room to spare).
struct PipeLimits {
    int wait_ms = 10000;
    std::int64_t largest_input = model::max_picture_pixels * 8 + (std::int64_t{1} << 20);
};

PipeLimits& pipe_limits();
void reset_pipe_limits();

// Reads `input` and writes `output` in the format named (or, when empty, that of its extension).
// `message` says in one line, naming the file, what went wrong, or what the output's format could
// not keep of the picture; it is empty when the whole picture was written.
int convert_file(const std::string& input, const std::string& output, const std::string& format_name,
                 std::string& message);

}  // namespace kelvra::app
