/*
 * Converts a file by loading it into the brush of the shared editing state, giving the main
 * picture its size and saving in the chosen format. The format is settled first, so an unknown one
 * leaves input and state untouched. A damaged input is reported only after its readable part has
 * been saved.
 */
#include "files/batch_convert.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/editing_state.h"
#include "files/file_io.h"
#include "files/file_list.h"

namespace kelvra::files {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string cause(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

}  // namespace

int format_named(std::string_view name) {
    for (int n = 1; n <= format_count; ++n) {
        const FileFormat& f = file_formats()[static_cast<std::size_t>(n - 1)];
        if (same_ignoring_case(name, f.name) || same_ignoring_case(name, f.extension)) return n;
    }
    // A name such as scf that equals no entry but fits the pattern is looked up again as SCx,
    // which the loop above must find for the recursion to end.
    return extension_matches(std::string(".") + std::string(name), "sc?") ? format_named("SCx") : 0;
}

int format_of_path(std::string_view path) {
    // The directory is cut off first, so a.png/b is judged as b.
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (int n = 1; n <= format_count; ++n)
        if (extension_matches(name, file_formats()[static_cast<std::size_t>(n - 1)].extension)) return n;
    return 0;
}

int convert_file(const std::string& input, const std::string& output, const std::string& format_name,
                 std::string& message) {
    message.clear();
    const int format = format_name.empty() ? format_of_path(output) : format_named(format_name);
    if (format == 0) {
        message = format_name.empty() ? output + ": no format has this extension; name one with --format"
                                      : format_name + ": no such format";
        return unknown_format;
    }
    const FileFormat& out_format = file_formats()[static_cast<std::size_t>(format - 1)];

    // This trial opening serves to get a cause from errno for the message.
    if (std::FILE* f = std::fopen(input.c_str(), "rb")) {
        std::fclose(f);
    } else {
        message = input + ": cannot be opened (" + cause(errno) + ")";
        return input_unreadable;
    }
    core::EditingState& s = core::editing();
    FileIo& io = file_io();
    io.target = LoadTarget::brush;
    io.selector_format = 0;
    const int read = load_file(input, false);
    // Set back before the checks below, so that no return leaves later loads aimed at the brush.
    io.target = LoadTarget::picture;
    if (read == file_unusable) {
        message = input + ": " + (io.failure.empty() ? std::string("cannot be read") : io.failure);
        return input_unreadable;
    }
    if (read == file_no_memory) {
        message = input + ": too big for the memory there is";
        return input_unreadable;
    }
    // An input without pixels may still go to a format that holds no picture.
    if (!s.brush.pixels && out_format.is_picture) {
        message = input + ": holds a palette and no picture";
        return input_unreadable;
    }

    // No palette is in force here for a grey file without one: each of its bytes is its grey.
    if (io.grey_depth > 0)
        for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = {i, i, i};
    // Writers such as write_bmp take the size from the main picture, but the load went to the
    // brush.
    s.main_width = s.brush.width;
    s.main_height = s.brush.height;
    s.main_file_format = static_cast<std::uint8_t>(format);
    const std::size_t slash = output.rfind('/');
    s.main_file_name = slash == std::string::npos ? output : output.substr(slash + 1);
    // Cleared so that a failure that sets no errno reads as unknown error, not as an earlier
    // cause.
    errno = 0;
    if (save_file(output, false) != file_ok) {
        message = output + ": cannot be written (" + cause(errno) + ")";
        return output_failed;
    }
    if (read == file_damaged) {
        message = input + ": damaged or cut short; what could be read was written to " + output;
        return input_damaged;
    }
    return converted;
}

}  // namespace kelvra::files
