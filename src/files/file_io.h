// The glue between the file formats and the program: the registry of formats, the shared error
// state, the pixel sinks and sources, buffered byte access, begin_picture, load_file and save_file.
// Readers never write into the picture themselves: they call begin_picture once they know the size
// and hand every pixel to the installed sink, so one reader serves the page, the brush and the
// previews; writers read pixels through a source, so one writer saves the page or the brush.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/transparency.h"
#include "files/colour_reduction.h"
#include "files/format_capacity.h"

namespace kelvra::files {

enum FileError : int {
    file_ok = 0,
    file_unusable = 1,    // cannot be opened or created, not this format, or cannot be written
    file_damaged = 2,     // ended early or inconsistent; part of the picture was delivered
    file_no_memory = 3,   // no memory for a brush of the file's size
};

// Where a reader's pixels go: the main page, the brush, the preview in the program's own file
// selector (drawn on screen, reduced), the preview bitmap of the system file dialog, a sink of
// the caller's own (the skin), or a picture of its own for a conversion: the main page's pixels
// point at it, and it has no history, brush or smear buffer beside it.
enum class LoadTarget { picture, brush, selector_preview, dialog_preview, custom, conversion };

inline constexpr int dialog_preview_width = 176;
inline constexpr int dialog_preview_height = 128;

using PixelSink = void (*)(int x, int y, std::uint8_t colour);
using PixelSource = std::uint8_t (*)(int x, int y);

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

inline constexpr int format_count = 13;
inline constexpr int png_format_number = 13;

// The registry in its fixed order; format number = index + 1.
const std::array<FileFormat, format_count>& file_formats();
// Whether format `format_number` takes a picture of width x height; a writer refuses any other.
bool format_holds_size(int format_number, int width, int height);

struct FileIo {
    int file_error = file_ok;
    LoadTarget target = LoadTarget::picture;
    PixelSink custom_sink = nullptr;  // the sink of the custom target
    PixelSource pixel_source = nullptr;
    int stored_screen_width = 0;   // the screen size recorded in the last file read
    int stored_screen_height = 0;
    int selector_format = 0;       // the format chosen in the file selector; 0 = all
    // Previews: every step_x-th column of every step_y-th row is shown, from the preview origin.
    int step_x = 1;
    int step_y = 1;
    int preview_x = 0;
    int preview_y = 0;
    std::array<std::uint8_t, dialog_preview_width * dialog_preview_height> dialog_preview{};
    // What begin_picture recorded of the file being read.
    int picture_width = 0;
    int picture_height = 0;
    long long picture_file_size = 0;
    // The pixels of a true-colour file while it is read; load_file reduces them into the target.
    TrueColourBuffer true_colour;
    bool needs_reduction = false;
    // The transparency of the file read, which load_file gives the page or the brush; while a
    // file is written, the transparency of the picture or brush being saved.
    core::Transparency transparency;
    // The pixels of a true-colour file that are fully transparent, one byte each (1 = clear),
    // empty when none is: the reduction gives them an entry of their own.
    std::vector<std::uint8_t> clear_pixels;
    // The bit depth of a grey file without a palette just read, 0 for any other file.
    int grey_depth = 0;
    // begin_picture made a new main page for the file being read, pushing the old one back.
    bool made_page = false;
    // The read or write under way was refused memory, and has told the user so.
    bool memory_refused = false;
    // The picture read for a conversion.
    std::unique_ptr<std::uint8_t[]> converted_pixels;
    // The error number of the first write that failed while a file was written; 0 when none did
    // (a writer that refuses a picture its format cannot hold writes nothing).
    int write_error = 0;
    // Why the last read could not be used, in words for the user ("9999 x 9999 is too large: ..."),
    // given by whoever found out; empty while nothing went wrong.
    std::string failure;
    // How far the last read got, for a damaged file: the rows begin_picture was given, and the rows
    // the reader delivered to their last pixel (counted by the sinks; a reader whose rows may
    // stop short of the right edge raises it to the rows it passed).
    int rows_expected = 0;
    int rows_read = 0;
};

FileIo& file_io();
void reset_file_io();

// Records the error number of a failed write of the file being saved; the first one counts.
void note_write_error(int error_number);
// Flushes and closes a file being written; false, with the cause noted, when either fails.
bool close_written_file(std::FILE* file);

// Hands one pixel to the installed target; coordinates outside the size given to begin_picture
// are ignored.
void pixel_sink(int x, int y, std::uint8_t colour);
// Hands pixels 0 .. width - 1 of row y to the installed target at once: the page and the brush
// take them with one copy instead of a call per pixel. What lies outside the picture is ignored.
void row_sink(int y, const std::uint8_t* pixels, int width);
// Hands one true-colour pixel to the installed target: stored for the reduction, or drawn at once
// through the 3-3-2 palette in a preview. Coordinates outside the picture are ignored.
void rgb_sink(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// R, G, B bytes of pixels 0 .. width - 1 of row y at once.
void rgb_row_sink(int y, const std::uint8_t* rgb, int width);
// Marks a true-colour pixel fully transparent; previews ignore it.
void clear_pixel_sink(int x, int y);
// The pixel to save; 0 outside the picture.
std::uint8_t picture_source(int x, int y);
std::uint8_t brush_source(int x, int y);
// Pixels 0 .. width - 1 of row y from the installed pixel source at once: the page and the brush
// give them with one copy instead of a call per pixel.
void source_row(int y, int width, std::uint8_t* out);

// What the user is told after a read into the page or the brush went wrong, naming the file:
// "FILE is damaged: N of M rows read" or "FILE cannot be read: why". Empty when the read worked,
// and when memory was refused (its own window has told the user).
std::string read_problem(const std::string& file_name);
// Ends a read or write for want of memory: "Not enough memory!" (once, and only where there is a
// screen), and file_error says what the target takes for it: file_no_memory for the brush and a
// conversion, file_unusable for the others.
void refuse_for_memory();
// n bytes for a reader or writer, when the memory the process may have holds them; empty otherwise
// (the caller refuses for memory).
std::unique_ptr<std::uint8_t[]> allocate_file_buffer(std::size_t n);
// Whether the installed pixel source keeps its rows `width` pixels long in memory (the page, the
// brush), so that a writer can take them where they are.
bool source_holds_rows(int width);
// Row y of `width` pixels from the pixel source: where the page or the brush holds it, otherwise
// copied into `scratch`, which then has room for `width` bytes.
const std::uint8_t* source_row_pointer(int y, int width, std::uint8_t* scratch);

// After a reader loaded a palette: a selector preview chooses menu colours that stay legible under
// it and translates the open window to them.
void preview_colour_step();

// Makes room for a picture of width x height in the installed target. Refuses, before anything
// is allocated, a size beyond the picture size limit, with file_unusable and the reason in
// `failure`. A new page or brush starts cleared unless the reader will deliver every pixel. A
// true-colour picture also gets its TrueColourBuffer (previews draw it at once instead); when
// memory is short for it, "Not enough memory!" is shown and nothing changes.
void begin_picture(int width, int height, long long file_size, int format_number, bool true_colour,
                   bool every_pixel_delivered = false);

// What a path names when it is there but is no regular file: "a folder", "a named pipe", "a
// device" or "a socket", links followed; empty for a file, and for nothing at all. No such path
// is opened as a picture: a pipe waits for a writer, a device may never end.
std::string not_a_file(const std::string& path);

// Reads a file through the formats' tests (the selector's format first, then all in registry
// order) into the installed target. With update_page set and the picture target, the caller has
// stored the working set into the current page before naming the new file in it: the page left
// behind for undo keeps its own directory, name and comment (the rest is stored as it is now). A
// failure before the new page is made gives back that page as it was; once it is made, the new
// page stays and a reader's failure counts as damage. Only that target takes the file's format
// and the modified flag. A path that is no regular file is refused unopened. Nothing is told
// here: why a read failed is kept in `failure` for the caller (read_problem).
int load_file(const std::string& path, bool update_page);
// What load_file does once it has found the format: reads `path` with `reader` as format number
// `format`.
int read_file_as(const std::string& path, bool update_page, int format, void (*reader)(const std::string& path));
// Writes the picture (or the brush) in main_file_format. The new file is written beside the old
// one and takes its place only once it is complete; with a backup path the old file moves there
// at that moment (replacing an older backup). A failed save leaves both as they were and tells
// the user why.
int save_file(const std::string& path, bool picture, const std::string& backup_path = {});
// main_directory, a "/" unless it ends with one, then main_file_name.
std::string full_path();
// Why a file that no format takes cannot be loaded, in the words of a message: the system's
// reason when it cannot be read ("it does not exist", "permission is denied"), else that it is
// in none of the formats.
std::string unreadable_cause(const std::string& path);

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

// The buffer of the buffered reader and writer: a large picture is read and written in a few
// hundred system calls, and no reader or writer makes one per byte.
inline constexpr std::size_t file_buffer_size = std::size_t{1} << 18;

// Byte-by-byte reading through a file_buffer_size buffer. A read past the end returns 0 and sets
// file_damaged; stale buffer bytes are never handed out.
class BufferedReader {
public:
    explicit BufferedReader(const std::string& path);
    ~BufferedReader();
    BufferedReader(const BufferedReader&) = delete;
    BufferedReader& operator=(const BufferedReader&) = delete;
    bool is_open() const { return file_ != nullptr; }
    // Inline while the buffer holds bytes: readers take most of their input a byte at a time.
    std::uint8_t read_byte() { return position_ < count_ ? buffer_[position_++] : refill_and_read(); }
    // The bytes already buffered and not yet read, for a decoder that takes many at a time: it
    // reads them where they are and then says how many it used. read_byte refills the buffer.
    std::size_t buffered() const { return count_ - position_; }
    const std::uint8_t* buffered_bytes() const { return buffer_.get() + position_; }
    void skip_buffered(std::size_t count) { position_ += count; }
    // `count` bytes where they lie in the buffer when it holds them all, else copied into
    // `scratch`; null (and file_damaged) when the file ends first.
    const std::uint8_t* read_in_place(std::uint8_t* scratch, std::size_t count) {
        if (count_ - position_ < count) return read_bytes(scratch, count) ? scratch : nullptr;
        const std::uint8_t* bytes = buffer_.get() + position_;
        position_ += count;
        return bytes;
    }
    // Reads `count` bytes, through the buffer; false (and file_damaged) when the file ends first.
    bool read_bytes(std::uint8_t* out, std::size_t count);
    long long file_size();
    // Goes to a byte offset of the file; the next read starts there. False when it cannot.
    bool seek(long long offset);

private:
    std::uint8_t refill_and_read();
    std::FILE* file_ = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t position_ = 0;
    std::size_t count_ = 0;
};

// Byte-by-byte writing through a file_buffer_size buffer; a short write sets file_unusable, and
// the writer goes on and reports the error at the end.
class BufferedWriter {
public:
    explicit BufferedWriter(const std::string& path);
    ~BufferedWriter();
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;
    bool is_open() const { return file_ != nullptr; }
    void write_byte(std::uint8_t byte) {
        if (count_ + 1 < file_buffer_size && file_) buffer_[count_++] = byte;
        else write_byte_and_flush(byte);
    }
    void write_bytes(const std::uint8_t* data, std::size_t count);
    // Writes what is buffered and closes the file; false when anything failed.
    bool close();

private:
    void write_byte_and_flush(std::uint8_t byte);
    void flush_buffer();
    std::FILE* file_ = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t count_ = 0;
    bool failed_ = false;
};

}  // namespace kelvra::files
