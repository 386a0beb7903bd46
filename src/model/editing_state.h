// The pictures, the brush, the paintbrush and the values describing the current operation: the
// editing state that almost every other part of the program reads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/transparency.h"
#include "platform/platform.h"

namespace kelvra::model {

using Palette = platform::PaletteColours;

inline constexpr int png_format = 13;  // the format of a fresh page
inline constexpr std::size_t comment_capacity = 32;
inline constexpr int paintbrush_capacity = 127;  // the mask's row stride and largest size

// One picture with everything that is saved with it.
struct Page {
    std::unique_ptr<std::uint8_t[]> pixels;  // width * height palette indices, rows top to bottom
    int width = 0;
    int height = 0;
    Palette palette{};
    Transparency transparency;
    std::string comment;    // at most 32 characters
    std::string directory;  // where the picture came from or goes to
    std::string file_name;  // without directory
    std::uint8_t file_format = png_format;
    bool modified = false;  // changed since it was loaded or saved under file_name
};

// A square of a picture, tile_size pixels a side (less at the right and bottom edges), kept as it
// was in another page of the history.
struct PageTile {
    int index = 0;  // row by row across the picture
    std::unique_ptr<std::uint8_t[]> pixels;
};

// What tells two neighbouring pages of a history apart: the tiles where the farther one (from the
// current page) differs, in its own colours, or that page whole when its size differs or a
// whole-picture change made it so.
struct PageLink {
    std::vector<PageTile> tiles;  // sorted by index
    std::unique_ptr<std::uint8_t[]> whole;
    int whole_width = 0;
    int whole_height = 0;
    bool is_whole() const { return whole != nullptr; }
};

// The history of one page kind: pages[0] is the current page, older states follow, newest first.
// Only the current page keeps its pixels; the others are told by the links of a chain that orders
// the pages so that undo and redo walk it one link at a time. Slot i is the page at chain
// position (current + i) mod count; link j lies between chain positions j and j + 1.
struct PageList {
    int capacity = 0;
    int count = 0;
    std::unique_ptr<Page[]> pages;
    std::vector<PageLink> links;
    int current = 0;
    // The picture as it was when the current change began: the backup page, kept whole. Holds
    // the page at chain position before_page (-1: none) as it is stored.
    std::unique_ptr<std::uint8_t[]> before;
    std::int64_t before_pixels = 0;
    int before_page = -1;
    // A change of the current page under way: `before` holds it as it was when the change began,
    // and it may differ from that only inside the box below (inclusive, picture coordinates).
    bool changing = false;
    int changed_left = 0;
    int changed_top = 0;
    int changed_right = -1;
    int changed_bottom = -1;
};

// Tile buffers given back by the history, kept for its next steps.
struct TilePool {
    std::vector<std::unique_ptr<std::uint8_t[]>> free;
};

enum class PageKind { main, spare };

// A view of the working set of one page kind: the data of pages[0] of its list, as drawing,
// display and file code read and write it (main_pixels, main_width, ... or spare_pixels, ...).
struct WorkingSet {
    std::uint8_t*& pixels;  // the same buffer as pages[0].pixels
    int& width;
    int& height;
    Palette& palette;
    Transparency& transparency;
    std::string& comment;
    std::string& directory;
    std::string& file_name;
    std::uint8_t& file_format;
    bool& modified;
};

struct Brush {
    std::unique_ptr<std::uint8_t[]> pixels;  // width * height palette indices
    int width = 1;
    int height = 1;
    int handle_x = 0;
    int handle_y = 0;
    // File data of its own for the brush load and save windows.
    std::string directory;
    std::string file_name = "Untitled.png";
    std::string comment;
    std::uint8_t file_format = png_format;
    Transparency transparency;  // of the file it was loaded from
};

enum PaintbrushKind : std::uint8_t {
    paintbrush_disc = 0,
    paintbrush_square = 1,
    paintbrush_horizontal_bar = 2,
    paintbrush_vertical_bar = 3,
    paintbrush_slash = 4,
    paintbrush_backslash = 5,
    paintbrush_random_disc = 6,
    paintbrush_cross = 7,
    paintbrush_plus = 8,
    paintbrush_diamond = 9,
    paintbrush_sieved_disc = 10,
    paintbrush_sieved_square = 11,
    paintbrush_fixed_shape = 12,
    paintbrush_point = 13,
    paintbrush_colour_brush = 14,
    paintbrush_monochrome_brush = 15,
};

struct Paintbrush {
    std::uint8_t kind = paintbrush_disc;
    int width = 1;
    int height = 1;
    int offset_x = 0;
    int offset_y = 0;
    std::array<std::uint8_t, paintbrush_capacity * paintbrush_capacity> mask{};  // 1 = painted
};

struct OperationStack {
    std::array<std::int32_t, 16> values{};
    std::uint8_t size = 0;
};

struct EditingState {
    PageList main_pages;
    PageList spare_pages;
    TilePool tile_pool;
    // The working sets; main_palette is the palette on screen.
    std::uint8_t* main_pixels = nullptr;
    int main_width = 0;
    int main_height = 0;
    Palette main_palette{};
    Transparency main_transparency;
    std::string main_comment;
    std::string main_directory;
    std::string main_file_name;
    std::uint8_t main_file_format = png_format;
    bool main_modified = false;
    std::uint8_t* spare_pixels = nullptr;
    int spare_width = 0;
    int spare_height = 0;
    Palette spare_palette{};
    Transparency spare_transparency;
    std::string spare_comment;
    std::string spare_directory;
    std::string spare_file_name;
    std::uint8_t spare_file_format = png_format;
    bool spare_modified = false;
    std::uint8_t* backup_pixels = nullptr;  // the picture before the current operation, or main_pixels

    Brush brush;
    std::unique_ptr<std::uint8_t[]> smear_buffer;
    int smear_width = paintbrush_capacity;
    int smear_height = paintbrush_capacity;
    Paintbrush paintbrush;

    std::uint8_t fore_colour = 15;
    std::uint8_t back_colour = 0;
    std::uint8_t current_operation = 0;
    std::uint8_t previous_operation = 0;
    OperationStack operation_stack;
    bool stroke_in_magnifier = false;
    std::uint8_t cursor_shape = 1;
    bool hide_paintbrush_preview = false;
    bool saved_hide_paintbrush_preview = false;  // what a gradation's preview replaced
    bool hide_cursor = false;
    int paintbrush_x = 0;
    int paintbrush_y = 0;
    // A brush rotation under way: the cursor turns the brush outline about this centre.
    bool rotation_in_progress = false;
    int rotation_centre_x = 0;
    int rotation_centre_y = 0;
    int colour_under_cursor = -1;
    bool quit_requested = false;

    std::uint8_t saved_paintbrush_kind = 0;
    std::uint8_t fill_paintbrush_kind = 0;
    std::uint8_t pipette_paintbrush_kind = 0;
    std::uint8_t lasso_paintbrush_kind = 0;
    std::uint8_t freehand_kind = 0;
    std::uint8_t line_kind = 3;
    std::uint8_t curve_kind = 18;

    Palette default_palette{};  // the skin's palette
    std::uint32_t random_seed = 1;
};

EditingState& editing();
void reset_editing();

WorkingSet working_set(PageKind kind);
PageList& page_list(PageKind kind);

// Copies everything the working set holds but the pixels into a page record.
void copy_working_set_into(PageKind kind, Page& page);
// Copies the working set into pages[0] of its list.
void store_working_set(PageKind kind);
// The same, but pages[0] keeps the directory, file name and comment it holds: a load names the
// new file in the working set before it reads it, and the page left behind keeps its own.
void store_working_set_but_file(PageKind kind);
// Copies pages[0] of its list into the working set; true when the width or height changed.
bool load_working_set(PageKind kind);

// Rebuilds the mask of the rule-based kinds after clamping the size to 1..127.
void set_paintbrush_size(int width, int height);
// A kind chosen for the paintbrush. While flood fill, replace colour or the pipette keeps the
// kind aside, the kind goes to their slot instead.
void set_paintbrush_kind(std::uint8_t kind);

// The C library's pseudo-random sequence (values 0..32767), used by the spray, the random disc
// paintbrush and the gradations.
int random_number();
void seed_random(std::uint32_t seed);

}  // namespace kelvra::model
