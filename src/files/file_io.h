// The glue between the file formats and the program: the shared error state, the pixel sinks and
// sources, begin_picture, load_file and save_file. The registry is in files/file_formats.h, the
// buffered byte access in files/buffered_io.h.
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

#include "files/colour_reduction.h"
#include "files/file_formats.h"
#include "model/transparency.h"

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
    model::Transparency transparency;
    // The pixels of a true-colour file that are fully transparent, one byte each (1 = clear),
    // empty when none is: the reduction gives them an entry of their own.
    std::vector<std::uint8_t> clear_pixels;
    // The bit depth of a grey file without a palette just read, 0 for any other file.
    int grey_depth = 0;
    // begin_picture made a new main page for the file being read, pushing the old one back.
    bool made_page = false;
    // The read or write under way was refused memory, and has told the user so.
    bool memory_refused = false;
    // While a file is written, the "Not enough memory!" window waits until the page's own size is
    // back in its fields (a brush is written at its size there, and the window redraws the views
    // when it closes); memory_window_due says it is to be shown then.
    bool writing = false;
    bool memory_window_due = false;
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
    // What the reader left out of a file it read ("only the first 256 of its 300 colours were
    // read"), for the status line or the converter's message; empty when nothing.
    std::string read_note;
};

FileIo& file_io();
void reset_file_io();

// Calls from the readers up to the windows, installed by the program; each may be left empty.
// They outlive reset_file_io, which clears only the state of the file being read.
struct FileHooks {
    // The "Not enough memory!" window in menu colours chosen for the page's palette, when a read
    // or write is refused memory with a screen to show it on.
    void (*tell_no_memory)() = nullptr;
    // Puts a pixel of the file selector's preview on screen, at its screen position.
    void (*show_preview_pixel)(int x, int y, std::uint8_t colour) = nullptr;
    // The file selector's preview, once begin_picture knows the size: the facts of the file
    // beside it, its black area, and the steps and origin of the preview in FileIo.
    void (*begin_selector_preview)(int width, int height, long long file_size, int format_number) = nullptr;
    // A reader put a new palette in main_palette while the selector's preview is drawn: the menu
    // colours are chosen again and the open window translated to them.
    void (*preview_palette_changed)() = nullptr;
    // A palette-only file was read into the selector's preview: the grid of its 256 colours.
    void (*show_palette_grid)() = nullptr;
};
FileHooks& file_hooks();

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
// After begin_picture, the rows of an indexed target that holds the picture itself at its whole
// size (the main page, a conversion's picture, the brush), one byte a pixel, `width` apart: a
// reader that must keep every row until the file is done may decode into them instead of a
// buffer of its own, and hand them to row_sink where they are. Nothing for the previews and the
// custom targets, and for a true-colour picture.
std::uint8_t* target_rows(int width, int height);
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
// it and translates the open window to them (FileHooks::preview_palette_changed).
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
// Writes the picture (or the brush, at its own size) in main_file_format. The new file is written
// beside the old one and takes its place only once it is complete; with a backup path the old
// file moves there at that moment (replacing an older backup). A failed save leaves both as they
// were and tells the user why.
int save_file(const std::string& path, bool picture, const std::string& backup_path = {});
// main_directory, a "/" unless it ends with one, then main_file_name.
std::string full_path();
// Why a file that no format takes cannot be loaded, in the words of a message: the system's
// reason when it cannot be read ("it does not exist", "permission is denied"), else that it is
// in none of the formats.
std::string unreadable_cause(const std::string& path);

}  // namespace kelvra::files
