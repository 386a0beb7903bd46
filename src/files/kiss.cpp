/*
 * Reads and writes indexed picture cells and their palettes, each in a short form without a mark
 * and a form with a 32-byte header. The short forms are recognised by file size, the others by the
 * "KiSS" letters and a kind byte. Both writers choose the form by scanning the pixels: colours
 * below 16 throughout give the short form, others the one with a header. Pixels being saved pass
 * through a colour map that brings the clear colour to entry 0. Outcomes are left in the shared
 * file_error, set to unusable first and to file_ok once the input or output is accepted.
 */
#include "files/kiss.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "files/buffered_io.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/file_start.h"
#include "files/palette_files.h"
#include "model/editing_state.h"

namespace kelvra::files {

namespace {

constexpr int cel_format_number = 10;

constexpr std::size_t header_size = 32;
constexpr std::uint8_t cell_mark = 0x20;
constexpr std::uint8_t palette_mark = 0x10;
constexpr std::size_t old_cel_header_size = 4;
constexpr std::size_t old_kcf_size = 320;
// The short palette covers entries 16 to 175: 160 colours from entry 16, two bytes each, which
// makes the 320 bytes.
constexpr int old_kcf_first_entry = 16;
constexpr int old_kcf_colours = 160;

// Byte offsets in the 32-byte header. The palette fields reuse offsets 8 and 10, where a cell
// keeps its width and height, so the kind byte decides how they are read.
enum HeaderField : std::size_t { kind_at = 4, depth_at = 5, width_at = 8, height_at = 10, x_offset_at = 12, y_offset_at = 14 };
enum PaletteField : std::size_t { colours_at = 8, palettes_at = 10 };

// Two pixels share a byte and an odd last pixel takes one of its own: a width of 5 needs 3 bytes.
std::size_t old_cel_row_bytes(int width) { return (static_cast<std::size_t>(width) + 1) / 2; }

// The old form has no mark: a file is one when its size is that of the cell its first two words give.
bool is_old_cel(const FileStart& start) {
    // A file of just 4 bytes has to be ruled out: with a width or height of 0 the sum below would
    // be 4 as well and match.
    if (start.bytes.size() < old_cel_header_size || start.size <= static_cast<long long>(old_cel_header_size)) return false;
    const int width = little_endian_16(&start.bytes[0]), height = little_endian_16(&start.bytes[2]);
    // A 5 by 3 cell takes 3 * 3 + 4 = 13 bytes. The comparison uses the size of the whole file,
    // not the number of bytes read from its start.
    return start.size == static_cast<long long>(old_cel_row_bytes(width) * height + old_cel_header_size);
}

bool has_header(const FileStart& start, std::uint8_t kind) {
    // The length test comes first, so the letters and the kind byte are looked at only when they
    // were read.
    return start.bytes.size() >= header_size && std::memcmp(start.bytes.data(), "KiSS", 4) == 0 && start.bytes[kind_at] == kind;
}

// As much of a palette file as any colour in it can be used from: the header and 256 colours of
// 3 bytes, more than the 320 bytes of the old form.
constexpr std::size_t palette_file_reach = header_size + 256 * 3;

// 160 colours of two bytes, the second holding only green in its low nibble.
bool is_old_kcf(const FileStart& file) {
    if (file.size != static_cast<long long>(old_kcf_size) || file.bytes.size() != old_kcf_size) return false;
    for (std::size_t i = 1; i < old_kcf_size; i += 2)
        if (file.bytes[i] >> 4 != 0) return false;
    return true;
}

// Colour counts of the pixels being saved: whether any needs more than 4 bits.
using ColourMap = std::array<std::uint8_t, 256>;

ColourMap identity_map() {
    ColourMap map{};
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>(i);
    return map;
}

// Row y of the pixels being saved through the map: where the page or the brush holds it when the
// map changes nothing, otherwise in `scratch` (room for `width` bytes).
const std::uint8_t* mapped_row(int y, int width, const ColourMap& map, bool identity, std::uint8_t* scratch) {
    // The result may point at the picture itself, so callers must only read it. When it points at
    // scratch, the next call overwrites it.
    if (identity) return source_row_pointer(y, width, scratch);
    source_row(y, width, scratch);
    for (int x = 0; x < width; ++x) scratch[x] = map[scratch[x]];
    return scratch;
}

bool uses_high_colours(const ColourMap& map = identity_map()) {
    const model::EditingState& s = model::editing();
    // A negative width becomes 0, since it would turn into a huge buffer size when cast.
    const int width = std::max(s.main_width, 0);
    // The comparison is made once for all rows, which then skip the copy when the map changes
    // nothing.
    const bool identity = map == identity_map();
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(width));
    for (int y = 0; y < s.main_height; ++y) {
        const std::uint8_t* row = mapped_row(y, width, map, identity, scratch.data());
        // All bits above the low four of the whole row at once.
        std::uint8_t high = 0;
        // Joining with OR keeps every set bit: 3 and 12 give 15, which still fits 4 bits, while 3
        // and 16 give 19.
        for (int x = 0; x < width; ++x) high |= row[x];
        if (high >= 16) return true;
    }
    return false;
}

// KCF components go through the 6-bit scale of the program's own format.
int from_nibble(int nibble) { return nibble * 4 * 4; }
// The lowest two bits are dropped, so 255 becomes 252.
int from_byte(int byte) { return byte / 4 * 4; }
// Undoes from_nibble: 15 is read as 240, and 240 is written as 15 again. Values between steps are
// rounded down, so 255 gives 15 too.
int to_nibble(int value) { return clamp_component(value) / 4 / 4; }
int to_byte(int value) { return clamp_component(value) / 4 * 4; }

// The first byte holds red above blue, the second green in its low half. The bytes 5A 03 give red
// 5, green 3 and blue 10, scaled to 80, 48 and 160.
platform::RgbColour twelve_bit_colour(const std::uint8_t* bytes) {
    return {from_nibble(bytes[0] >> 4), from_nibble(bytes[1] & 15), from_nibble(bytes[0] & 15)};
}

// Pixels of 4 bits can only name entries 0 to 15, while 12-bit palettes are loaded from entry 16.
// The copy gives such pixels the colours of the first 16 loaded. It must run after loading.
void copy_first_palette_down(model::Palette& palette) {
    for (std::size_t i = 0; i < 16; ++i) palette[i] = palette[i + 16];
}

// The high half of each byte is the left pixel: 3A gives colours 3 and 10. The caller must have
// read past the 4 header bytes.
void read_old_cel(BufferedReader& in, int width, int height) {
    std::vector<std::uint8_t> bytes(old_cel_row_bytes(width)), pixels(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        if (!in.read_bytes(bytes.data(), bytes.size())) return;
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(
                x % 2 == 0 ? bytes[static_cast<std::size_t>(x) / 2] >> 4 : bytes[static_cast<std::size_t>(x) / 2] & 15);
        row_sink(y, pixels.data(), width);
    }
}

// The cell at (x_offset, y_offset); everything above and left of it is colour 0.
void read_cell(BufferedReader& in, int depth, int width, int height, int x_offset, int y_offset) {
    const std::size_t row_bytes = depth == 8 ? static_cast<std::size_t>(width) : old_cel_row_bytes(width);
    // The row buffer spans the margin and the cell and starts as zeros. Only the part from
    // x_offset on is ever overwritten, so the left margin stays colour 0 in every row.
    std::vector<std::uint8_t> bytes(row_bytes), pixels(static_cast<std::size_t>(x_offset) + width);
    // The rows above the cell have to be sent first, while the buffer is still all zeros.
    for (int y = 0; y < y_offset; ++y) row_sink(y, pixels.data(), x_offset + width);
    for (int y = 0; y < height; ++y) {
        if (!in.read_bytes(bytes.data(), row_bytes)) return;
        std::uint8_t* cell = pixels.data() + x_offset;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(x);
            cell[at] = depth == 8 ? bytes[at] : static_cast<std::uint8_t>(x % 2 == 0 ? bytes[at / 2] >> 4 : bytes[at / 2] & 15);
        }
        row_sink(y_offset + y, pixels.data(), x_offset + width);
    }
}

}  // namespace

bool test_cel(const std::string& path) {
    const FileStart start = read_file_start(path, header_size);
    // The first 32 bytes serve both tests: the short form needs 4 of them and the file size, the
    // other form needs them all.
    return start.opened && (is_old_cel(start) || has_header(start, cell_mark));
}

void read_cel(const std::string& path) {
    FileIo& io = file_io();
    model::EditingState& s = model::editing();
    io.file_error = file_unusable;
    const FileStart start = read_file_start(path, header_size);
    // Only 4 bytes are asked for here, because a short cell may be smaller than the 32-byte
    // header. The full length is checked once that form is ruled out.
    if (!start.opened || start.bytes.size() < old_cel_header_size) return;
    BufferedReader in(path);
    if (!in.is_open()) return;
    if (is_old_cel(start)) {
        const int width = little_endian_16(&start.bytes[0]), height = little_endian_16(&start.bytes[2]);
        // The reader starts at the beginning of the file again, so the size words already taken
        // from the first bytes are passed over.
        std::uint8_t skipped[old_cel_header_size];
        if (!in.read_bytes(skipped, old_cel_header_size)) {
            io.file_error = file_unusable;
            return;
        }
        io.file_error = file_ok;
        // The file counts as whole without a further check: is_old_cel has just matched its size
        // exactly.
        begin_picture(width, height, start.size, cel_format_number, false, true);
        if (io.file_error != file_ok) return;
        s.main_width = io.stored_screen_width = width;
        s.main_height = io.stored_screen_height = height;
        // Set only after begin_picture has accepted the picture, as the sizes are.
        io.transparency = model::Transparency::with_clear_entry(0);
        read_old_cel(in, width, height);
        return;
    }
    if (start.bytes.size() < header_size) return;
    const int depth = start.bytes[depth_at];
    const int width = little_endian_16(&start.bytes[width_at]), height = little_endian_16(&start.bytes[height_at]);
    const int x_offset = little_endian_16(&start.bytes[x_offset_at]);
    const int y_offset = little_endian_16(&start.bytes[y_offset_at]);
    // A cell without pixels, or of a depth the format does not have, is no picture.
    if ((depth != 4 && depth != 8) || width == 0 || height == 0) return;
    std::uint8_t skipped[header_size];
    if (!in.read_bytes(skipped, header_size)) {
        io.file_error = file_unusable;
        return;
    }
    // The picture includes the margins: a cell 50 wide at offset 10 makes a picture 60 wide.
    const int picture_width = x_offset + width, picture_height = y_offset + height;
    const std::size_t row_bytes = depth == 8 ? static_cast<std::size_t>(width) : old_cel_row_bytes(width);
    io.file_error = file_ok;
    begin_picture(picture_width, picture_height, start.size, cel_format_number, false,
                  start.size >= static_cast<long long>(header_size + row_bytes * height));
    if (io.file_error != file_ok) return;
    s.main_width = io.stored_screen_width = picture_width;
    s.main_height = io.stored_screen_height = picture_height;
    io.transparency = model::Transparency::with_clear_entry(0);
    read_cell(in, depth, width, height, x_offset, y_offset);
}

void write_cel(const std::string& path) {
    FileIo& io = file_io();
    const model::EditingState& s = model::editing();
    io.file_error = file_unusable;
    const int width = s.main_width, height = s.main_height;
    if (!io.pixel_source || !format_holds_size(cel_format_number, width, height)) return;
    // A cell's clear colour is 0: a picture whose clear colour is another entry has the two swapped.
    ColourMap map = identity_map();
    // An answer of 0 needs no swap, and a negative one means there is no clear colour.
    if (const int clear = io.transparency.first_clear_entry(); clear > 0)
        std::swap(map[0], map[static_cast<std::size_t>(clear)]);
    // Decided on the mapped values, since the swap can change the answer: with clear colour 200
    // and otherwise colours 1 to 15, the pixels of 200 become 0 and 4 bits are enough.
    const bool eight_bits = uses_high_colours(map);
    BufferedWriter out(path);
    if (!out.is_open()) return;
    io.file_error = file_ok;
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(width));
    const bool identity = map == identity_map();
    const auto read_row = [&](int y) { return mapped_row(y, width, map, identity, scratch.data()); };
    // This form has no offset fields, so the whole picture is written, margins included.
    if (!eight_bits) {
        write_little_endian_16(out, static_cast<std::uint32_t>(width));
        write_little_endian_16(out, static_cast<std::uint32_t>(height));
        std::vector<std::uint8_t> row(old_cel_row_bytes(width));
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* pixels = read_row(y);
            // Pixels are joined into the row with OR, so the last row's bits must be cleared
            // first. This also leaves the spare half byte of an odd width at 0.
            std::fill(row.begin(), row.end(), 0);
            for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? pixels[x] << 4 : pixels[x]);
            out.write_bytes(row.data(), row.size());
        }
    } else {
        // Colour 0 is transparent: the border of it above and left of the cell is left out.
        int top = height, left = width;
        // Finds the first row and the leftmost column with a colour other than 0. This branch is
        // reached only when some pixel is 16 or above, so one is always found and the cell cannot
        // be empty.
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* pixels = read_row(y);
            const std::uint8_t* first = std::find_if(pixels, pixels + width, [](std::uint8_t colour) { return colour != 0; });
            // A row of colour 0 alone must not take part, or it would pull top up to itself.
            if (first == pixels + width) continue;
            top = std::min(top, y);
            left = std::min(left, static_cast<int>(first - pixels));
        }
        std::array<std::uint8_t, header_size> header{};
        std::memcpy(header.data(), "KiSS", 4);
        header[kind_at] = cell_mark;
        header[depth_at] = 8;
        // With a width of 100 and 20 empty columns, the cell is 80 wide at offset 20, and read_cel
        // adds them up to 100 again. Empty columns on the right and rows below are kept.
        put_little_endian_16(&header[width_at], static_cast<std::uint32_t>(width - left));
        put_little_endian_16(&header[height_at], static_cast<std::uint32_t>(height - top));
        put_little_endian_16(&header[x_offset_at], static_cast<std::uint32_t>(left));
        put_little_endian_16(&header[y_offset_at], static_cast<std::uint32_t>(top));
        out.write_bytes(header.data(), header.size());
        for (int y = top; y < height; ++y)
            out.write_bytes(read_row(y) + left, static_cast<std::size_t>(width - left));
    }
    if (!out.close()) io.file_error = file_unusable;
}

bool test_kcf(const std::string& path) {
    const FileStart file = read_file_start(path, palette_file_reach);
    // The two forms cannot be confused: the second byte of "KiSS" is 69 in hex, whose high half is
    // not 0, so is_old_kcf turns such a file down.
    return file.opened && (is_old_kcf(file) || has_header(file, palette_mark));
}

void read_kcf(const std::string& path) {
    FileIo& io = file_io();
    model::Palette& palette = model::editing().main_palette;
    io.file_error = file_unusable;
    const FileStart file = read_file_start(path, palette_file_reach);
    if (!file.opened) return;
    if (is_old_kcf(file)) {
        io.file_error = file_ok;
        // Clearing comes before the entries are filled; those outside the file's range are left as
        // this step leaves them.
        clear_palette_if_asked(palette);
        for (int i = 0; i < old_kcf_colours; ++i)
            palette[static_cast<std::size_t>(old_kcf_first_entry + i)] =
                twelve_bit_colour(&file.bytes[static_cast<std::size_t>(i) * 2]);
        copy_first_palette_down(palette);
        finish_palette_file();
        return;
    }
    if (!has_header(file, palette_mark)) return;
    const std::uint8_t* header = file.bytes.data();
    const int depth = header[depth_at];
    // Colours come in 12 or 24 bits; a file of another depth is not one this reader knows.
    if (depth != 12 && depth != 24) return;
    io.file_error = file_ok;
    // Ten palettes of 16 colours make 160. One factor is widened first because two 16-bit counts
    // can multiply past the range of an int.
    const long long colours =
        static_cast<long long>(little_endian_16(&header[colours_at])) * little_endian_16(&header[palettes_at]);
    // Colours go palette after palette into consecutive entries; those past the last entry are
    // not read. A file that ends early keeps the entries read before it.
    const std::size_t colour_bytes = depth == 12 ? 2 : 3;
    // As in the short form, 12-bit colours start at entry 16, while 24-bit colours start at 0.
    const long long first = depth == 12 ? 16 : 0;
    // With 160 colours of 12 bits the loop covers entries 16 to 175. The limit of 256 keeps larger
    // counts inside the palette.
    for (long long entry = first; entry < std::min(first + colours, 256LL); ++entry) {
        const std::size_t at = header_size + static_cast<std::size_t>(entry - first) * colour_bytes;
        // The whole colour must lie in the bytes read, so a colour cut in half is not used. After
        // the break, the entries already set are still completed and shown below.
        if (at + colour_bytes > file.bytes.size()) {
            io.file_error = file_damaged;
            break;
        }
        const std::uint8_t* colour = &file.bytes[at];
        palette[static_cast<std::size_t>(entry)] =
            depth == 12 ? twelve_bit_colour(colour)
                        : platform::RgbColour{from_byte(colour[0]), from_byte(colour[1]), from_byte(colour[2])};
    }
    if (depth == 12) copy_first_palette_down(palette);
    finish_palette_file();
}

void write_kcf(const std::string& path) {
    FileIo& io = file_io();
    const model::Palette& palette = model::editing().main_palette;
    io.file_error = file_unusable;
    // The pixels can be scanned only when there is a pixel source. Without one the short form is
    // written.
    const bool full_palette = io.pixel_source && uses_high_colours();
    BufferedWriter out(path);
    if (!out.is_open()) return;
    io.file_error = file_ok;
    // Entries 16 to 175 are stored and the others are not; on reading, entries 0 to 15 are filled
    // from 16 to 31.
    if (!full_palette) {
        for (int i = 0; i < old_kcf_colours; ++i) {
            const platform::RgbColour& c = palette[static_cast<std::size_t>(old_kcf_first_entry + i)];
            // The same byte order as twelve_bit_colour reads: red 80 and blue 160 give the byte
            // 5A.
            out.write_byte(static_cast<std::uint8_t>(to_nibble(c.r) << 4 | to_nibble(c.b)));
            out.write_byte(static_cast<std::uint8_t>(to_nibble(c.g)));
        }
    } else {
        std::array<std::uint8_t, header_size> header{};
        std::memcpy(header.data(), "KiSS", 4);
        header[kind_at] = palette_mark;
        header[depth_at] = 24;
        // One palette of 256 colours, so the product read_kcf forms covers every entry.
        put_little_endian_16(&header[colours_at], 256);
        put_little_endian_16(&header[palettes_at], 1);
        out.write_bytes(header.data(), header.size());
        for (const platform::RgbColour& c : palette) {
            out.write_byte(static_cast<std::uint8_t>(to_byte(c.r)));
            out.write_byte(static_cast<std::uint8_t>(to_byte(c.g)));
            out.write_byte(static_cast<std::uint8_t>(to_byte(c.b)));
        }
    }
    // A failed close replaces file_ok, so a file that could not be completed is not reported as
    // written.
    if (!out.close()) io.file_error = file_unusable;
}

}  // namespace kelvra::files
