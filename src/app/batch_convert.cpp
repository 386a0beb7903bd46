/*
 * Converts one file into another format through the program's own loader and writer, and turns
 * each outcome into a result code and a one-line message. The output format is settled first, a
 * named pipe is copied to a temporary file, and the load then fills the editing state and FileIo
 * that the rest of the program also uses. From there the loss note is worked out and the picture
 * saved. Because that state is shared, conversions must run one after another, and the pixels are
 * released once the save is done.
 */
#include "app/batch_convert.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <new>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/file_io.h"
#include "files/file_list.h"
#include "model/editing_state.h"
#include "platform/platform.h"

namespace kelvra::app {

namespace {

// Equal lengths are required first, so one index is valid in both views. The casts matter because
// tolower is undefined for a negative char, which a byte above 127 can be.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An errno of 0 means no system call left a reason, and strerror would then describe success in
// the middle of a failure message.
std::string cause(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

PipeLimits limits;

// Whether two paths name one file, through links and other names alike.
bool same_file(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    // stat follows links, and device and inode together identify a file. When either path does not
    // exist the answer is false, so an output still to be created never counts as the input.
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// write may take fewer bytes than it is given, so the loop moves on by what was taken until
// nothing is left. An interrupted call is tried again; a result of 0 counts as failure, since
// repeating it could loop without end.
bool write_all(int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// A pipe can be read only once, and the formats' tests each open their file anew: its bytes go
// to a temporary file, which is read in its place and removed with this object. A pipe waits
// for its writer without a time limit, so every wait here has one.
class PipeCopy {
public:
    PipeCopy() = default;
    // Two objects holding one path would both remove the file, the first while the other still
    // needed it.
    PipeCopy(const PipeCopy&) = delete;
    PipeCopy& operator=(const PipeCopy&) = delete;
    ~PipeCopy() {
        if (!path_.empty()) std::remove(path_.c_str());
    }
    const std::string& path() const { return path_; }

    // Empty when the whole of the pipe was copied, else why not.
    std::string copy(const std::string& pipe) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        // mkstemp replaces the X's inside path_ itself, so afterwards path_ holds the name of the
        // file really created.
        path_ = ((error ? std::filesystem::path("/tmp") : folder) / "kelvra-pipe-XXXXXX").string();
        const int temporary = mkstemp(path_.data());
        if (temporary < 0) {
            // Saved at once, before later calls can change errno. Clearing path_ then tells the
            // destructor there is no file to remove.
            const int why = errno;
            path_.clear();
            return "no temporary file for what comes through it (" + cause(why) + ")";
        }
        // Opened without waiting for a writer: the wait is poll's, with its time limit.
        const int source = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        std::string failure = source < 0 ? "cannot be opened (" + cause(errno) + ")" : read_into(source, temporary);
        if (source >= 0) close(source);
        // Closing can report a write error that was held back until now. An earlier failure is
        // kept, being nearer the cause.
        if (close(temporary) != 0 && failure.empty())
            failure = "the temporary copy cannot be written (" + cause(errno) + ")";
        return failure;
    }

private:
    // Copies until the writers have closed the pipe, giving an empty string then and a reason
    // otherwise. The time limit applies to each wait for data, not to the whole copy: a slow pipe
    // that keeps sending is accepted, and only the size limit bounds it.
    std::string read_into(int source, int temporary) {
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[buffer_size]);
        if (!buffer) return "too big for the memory there is";
        std::int64_t total = 0;
        for (;;) {
            pollfd waiting{source, POLLIN, 0};
            // A read from a pipe that no writer has opened yet returns 0, just like the end of the
            // data. Waiting here first keeps that from passing for an empty input.
            const int ready = poll(&waiting, 1, limits.wait_ms);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return "cannot be read (" + cause(errno) + ")";
            // Milliseconds are rounded up to whole seconds: a limit of 1500 gives (1500 + 999) /
            // 1000 = 2, and a short limit is not reported as 0 s.
            if (ready == 0)
                return "a named pipe that sent nothing for " + std::to_string((limits.wait_ms + 999) / 1000) + " s";
            const ssize_t count = read(source, buffer.get(), buffer_size);
            if (count < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (count < 0) return "cannot be read (" + cause(errno) + ")";
            if (count == 0) return {};
            total += count;
            // Tested before the block is written, so the temporary file never grows past the
            // limit. An input of exactly the limit is accepted.
            if (total > limits.largest_input)
                return "a named pipe that sent more than " + std::to_string(limits.largest_input >> 20) +
                       " MB, more than any picture's file";
            if (!write_all(temporary, buffer.get(), static_cast<std::size_t>(count)))
                return "the temporary copy cannot be written (" + cause(errno) + ")";
        }
    }

    static constexpr std::size_t buffer_size = 65536;
    std::string path_;
};

// The output's format keeps only part of the picture: what it keeps, in one line.
std::string loss_note(const files::FileFormat& format, const model::EditingState& s) {
    // Reads the pixels through main_pixels, so it has to run before they are released.
    const std::vector<std::string> lost =
        files::loss_phrases(format.holds,
                     files::picture_loss(format.holds, {s.main_pixels, s.main_width, s.main_height, s.main_transparency}),
                     s.main_width, s.main_height);
    if (lost.empty()) return {};
    std::string note = std::string(format.name) + " keeps only part of the picture: ";
    for (std::size_t i = 0; i < lost.size(); ++i) note += (i > 0 ? ", " : "") + lost[i];
    return note;
}

// A palette written as a picture: 16 x 16 pixels, each entry once, entry i in column i / 16 and
// row i % 16 as the file selector shows a palette file.
bool make_palette_grid() {
    constexpr int side = 16;
    files::FileIo& io = files::file_io();
    // FileIo owns the grid and main_pixels only borrows it, so both must be cleared together.
    // Entry 35, for example, goes to column 2, row 3, which is index 3 * 16 + 2 = 50.
    io.converted_pixels = files::allocate_file_buffer(side * side);
    if (!io.converted_pixels) return false;
    for (int i = 0; i < side * side; ++i)
        io.converted_pixels[static_cast<std::size_t>(i % side * side + i / side)] = static_cast<std::uint8_t>(i);
    model::EditingState& s = model::editing();
    s.main_pixels = io.converted_pixels.get();
    s.main_width = s.main_height = side;
    return true;
}

}  // namespace

// Handed out by reference: a change made by the caller applies to the pipe copies that follow.
PipeLimits& pipe_limits() { return limits; }
void reset_pipe_limits() { limits = PipeLimits{}; }

// Format numbers count from 1, one more than the table index, which leaves 0 for "no such format".
// Name and extension are tested together, so the earliest entry matching by either wins.
int format_named(std::string_view name) {
    for (int n = 1; n <= files::format_count; ++n) {
        const files::FileFormat& f = files::file_formats()[static_cast<std::size_t>(n - 1)];
        if (same_ignoring_case(name, f.name) || same_ignoring_case(name, f.extension)) return n;
    }
    // Other spellings of the "sc?" extension are looked up again as "SCx". The table must hold a
    // format of that name for the inner call to end in the loop above.
    return files::extension_matches(std::string(".") + std::string(name), "sc?") ? format_named("SCx") : 0;
}

int format_of_path(std::string_view path) {
    // Only the part after the last slash is examined, so a dot in a folder's name is not taken for
    // an extension.
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (int n = 1; n <= files::format_count; ++n)
        if (files::extension_matches(name, files::file_formats()[static_cast<std::size_t>(n - 1)].extension)) return n;
    return 0;
}

// The message can be filled on success too, with notes on what was lost or how the input was read;
// only the returned code tells success from failure.
int convert_file(const std::string& input, const std::string& output, const std::string& format_name,
                 std::string& message) {
    message.clear();
    if (const std::string output_kind = files::not_a_file(output); !output_kind.empty()) {
        message = output + ": is " + output_kind + ", not a file that can be written";
        return output_failed;
    }
    // A format named by the caller wins over the output's extension: "bmp" with an output of
    // out.png writes a BMP under that name.
    const int format = format_name.empty() ? format_of_path(output) : format_named(format_name);
    if (format == 0) {
        message = format_name.empty() ? output + ": no format has this extension; name one with --format"
                                      : format_name + ": no such format";
        return unknown_format;
    }
    const files::FileFormat& out_format = files::file_formats()[static_cast<std::size_t>(format - 1)];

    // Declared at this level so that the temporary file lasts through the load and is removed on
    // every return.
    PipeCopy piped;
    const std::string input_kind = files::not_a_file(input);
    if (input_kind == "a named pipe") {
        if (const std::string failure = piped.copy(input); !failure.empty()) {
            message = input + ": " + failure;
            return input_unreadable;
        }
    } else if (!input_kind.empty()) {
        message = input + ": is " + input_kind + ", not a picture file";
        return input_unreadable;
    }
    // Only reading uses the temporary path; messages go on naming the input the caller gave.
    const std::string& read_path = piped.path().empty() ? input : piped.path();
    if (std::FILE* f = std::fopen(read_path.c_str(), "rb")) {
        std::fclose(f);
    } else {
        message = input + ": cannot be opened (" + cause(errno) + ")";
        return input_unreadable;
    }
    model::EditingState& s = model::editing();
    files::FileIo& io = files::file_io();
    // A picture of its own: its pixels and its palette, and nothing a painting needs beside them.
    io.target = files::LoadTarget::conversion;
    io.selector_format = 0;
    const int read = files::load_file(read_path, false);
    // Put back before any of the returns below, so that a later load does not run as a conversion.
    io.target = files::LoadTarget::picture;
    const auto release = [&] {
        io.converted_pixels.reset();
        s.main_pixels = nullptr;
    };
    // Tested ahead of the general failure so that a lack of memory is not reported as an unknown
    // format.
    if (io.memory_refused) {
        release();
        message = input + ": too big for the memory this process may have (" +
                  std::to_string(platform::free_memory() >> 20) + " MB by the system's free memory and the process's limits)";
        return input_unreadable;
    }
    if (read == files::file_unusable) {
        release();
        message = input + ": " + (io.failure.empty() ? "not a picture in a format this program reads" : io.failure);
        return input_unreadable;
    }
    const std::string read_note = io.read_note;
    // No pixels after a successful load means the input held only a palette. A picture format
    // needs the grid; a palette format is written without one.
    if (!io.converted_pixels && out_format.is_picture && !make_palette_grid()) {
        message = input + ": too big for the memory this process may have";
        return input_unreadable;
    }

    // No palette is in force here for a grey file without one: each of its bytes is its grey.
    if (io.grey_depth > 0)
        for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = {i, i, i};
    // What was read of a damaged file never takes the place of the file itself.
    if (read == files::file_damaged && same_file(input, output)) {
        release();
        message = input + ": damaged or cut short; kept as it is, not replaced by what could be read";
        return input_damaged;
    }
    if (out_format.is_picture) {
        if (const std::string refusal = files::size_refusal(out_format.name, out_format.holds, s.main_width, s.main_height);
            !refusal.empty()) {
            release();
            message = input + ": " + refusal;
            return output_failed;
        }
    }
    // The writer is chosen through the editing state, by the same number counted from 1.
    s.main_file_format = static_cast<std::uint8_t>(format);
    const std::size_t slash = output.rfind('/');
    s.main_file_name = slash == std::string::npos ? output : output.substr(slash + 1);
    const std::string note = out_format.is_picture ? loss_note(out_format, s) : std::string();
    // Cleared so that a save failing without a system error reports "unknown error", not a reason
    // left over from an earlier call.
    errno = 0;
    const int written = files::save_file(output, true);
    release();
    if (written != files::file_ok) {
        message = output + ": cannot be written (" + cause(errno) + ")";
        return output_failed;
    }
    // The output has been written here, although the code returned is not the one for success.
    if (read == files::file_damaged) {
        message = input + ": damaged or cut short; what could be read was written to " + output;
        if (!note.empty()) message += "; " + note;
        return input_damaged;
    }
    if (!note.empty()) message = output + ": " + note;
    // The input's note goes first and the output's follows, as in "a.png: read note; b.bmp: loss
    // note". With no loss note the message is still empty and nothing is appended.
    if (!read_note.empty()) message = input + ": " + read_note + (note.empty() ? "" : "; " + message);
    return converted;
}

}  // namespace kelvra::app
