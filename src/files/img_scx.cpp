/*
 * Recognises, reads and writes two uncompressed picture formats whose header and palette come
 * before the rows. Each reader checks the header, lets begin_picture accept the size, then loads
 * the palette and sends rows to the row sink through deliver_rows. The writers build the header
 * and palette in one zero-filled block and copy rows from the pixel source. Results travel through
 * the shared file_error, which starts as unusable, so an early return already reports failure. It
 * must be set to file_ok before begin_picture, whose verdict is read from it.
 */
#include "files/img_scx.h"

#include <array>
#include <cstring>
#include <vector>

#include "files/buffered_io.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/file_start.h"
#include "files/palette_files.h"
#include "model/editing_state.h"

namespace kelvra::files {

namespace {

constexpr int img_format_number = 6;
constexpr int scx_format_number = 7;

constexpr std::size_t img_header_size = 3200;
// The palette fills the rest of the header: 128 + 256 entries of 12 bytes = 3200, where the pixels
// begin.
constexpr std::size_t img_palette_offset = 128;
constexpr std::array<std::uint8_t, 6> img_signature{0x01, 0x00, 0x47, 0x12, 0x6D, 0xB0};
constexpr char img_text[] = "KELVRA by Tarnwick (IMG format taken from an older viewer tool)";
static_assert(sizeof img_text == 64, "the text field holds 64 bytes with its zero");

constexpr std::size_t scx_header_size = 10;
constexpr int scx_most_planes = 8;
constexpr std::uint8_t scx_palette_type = 0xAF;

// The rows that follow a header: `row_bytes` each, turned into pixels by `decode`; a file that
// ends early keeps the rows read before and reports damage.
template <typename Decode>
void deliver_rows(BufferedReader& in, int width, int height, std::size_t row_bytes, Decode decode) {
    // The two buffers differ in length when pixels are packed: row_bytes is what the file holds,
    // width is what the sink takes.
    std::vector<std::uint8_t> bytes(row_bytes), pixels(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        if (!in.read_bytes(bytes.data(), row_bytes)) return;
        decode(bytes.data(), pixels.data());
        row_sink(y, pixels.data(), width);
    }
}

// Writes every row of the picture through the pixel source.
void write_rows(BufferedWriter& out, int width, int height) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        source_row(y, width, row.data());
        out.write_bytes(row.data(), row.size());
    }
}

// Asked before a writer is opened, so a picture without a pixel source or of a size the format
// cannot hold is refused before the target file is opened.
bool can_write(int format_number) {
    const model::EditingState& s = model::editing();
    return file_io().pixel_source && format_holds_size(format_number, s.main_width, s.main_height);
}

}  // namespace

bool test_img(const std::string& path) {
    const FileStart start = read_file_start(path, img_header_size);
    if (!start.whole()) return false;
    const std::vector<std::uint8_t>& header = start.bytes;
    return std::memcmp(header.data(), img_signature.data(), img_signature.size()) == 0 &&
           little_endian_16(&header[6]) != 0 && little_endian_16(&header[8]) != 0;
}

void read_img(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    BufferedReader in(path);
    if (!in.is_open()) return;
    const long long size = in.file_size();
    std::array<std::uint8_t, img_header_size> header{};
    if (!in.read_bytes(header.data(), header.size())) {
        // A short read reports damage by itself; without a whole header there is no picture to
        // keep, so the error is put back to unusable.
        io.file_error = file_unusable;
        return;
    }
    const int width = signed_little_endian_16(&header[6]), height = signed_little_endian_16(&header[8]);
    io.file_error = file_ok;
    // A 320 by 200 picture needs 3200 + 64000 = 67200 bytes. The product is formed in long long so
    // that it cannot overflow an int.
    const bool whole = size >= static_cast<long long>(img_header_size) + static_cast<long long>(width) * height;
    begin_picture(width, height, size, img_format_number, false, whole);
    // The palette and the picture size are changed only after this check, so a refused picture
    // does not replace them here.
    if (io.file_error != file_ok) return;
    model::EditingState& s = model::editing();
    get_palette_words(&header[img_palette_offset], 256, s.main_palette);
    show_loaded_palette();
    s.main_width = width;
    s.main_height = height;
    deliver_rows(in, width, height, static_cast<std::size_t>(width),
                 [width](const std::uint8_t* bytes, std::uint8_t* pixels) { std::memcpy(pixels, bytes, static_cast<std::size_t>(width)); });
}

void write_img(const std::string& path) {
    FileIo& io = file_io();
    const model::EditingState& s = model::editing();
    io.file_error = file_unusable;
    if (!can_write(img_format_number)) return;
    BufferedWriter out(path);
    if (!out.is_open()) return;
    io.file_error = file_ok;
    // Header bytes not set below stay 0.
    std::array<std::uint8_t, img_header_size> header{};
    std::memcpy(header.data(), img_signature.data(), img_signature.size());
    put_little_endian_16(&header[6], static_cast<std::uint32_t>(s.main_width));
    put_little_endian_16(&header[8], static_cast<std::uint32_t>(s.main_height));
    header[14] = 0xFF;
    header[32] = 64;
    // The text takes bytes 33 to 96 with its zero and so ends before the palette at 128.
    std::memcpy(&header[33], img_text, sizeof img_text);
    put_palette_words(&header[img_palette_offset], s.main_palette);
    out.write_bytes(header.data(), header.size());
    write_rows(out, s.main_width, s.main_height);
    // Closing can fail even when the rows seemed to be written, so success is settled only here.
    if (!out.close()) io.file_error = file_unusable;
}

bool test_scx(const std::string& path) {
    const FileStart start = read_file_start(path, scx_header_size);
    if (!start.whole()) return false;
    const std::vector<std::uint8_t>& header = start.bytes;
    // Three letters are compared, so the fourth, which write_scx sets to "3", may differ.
    return std::memcmp(header.data(), "RIX", 3) == 0 && little_endian_16(&header[4]) != 0 &&
           little_endian_16(&header[6]) != 0;
}

void read_scx(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    BufferedReader in(path);
    if (!in.is_open()) return;
    const long long size = in.file_size();
    std::array<std::uint8_t, scx_header_size> header{};
    std::array<std::uint8_t, palette_words_size> palette{};
    if (!in.read_bytes(header.data(), header.size())) {
        io.file_error = file_unusable;
        return;
    }
    const int width = little_endian_16(&header[4]), height = little_endian_16(&header[6]);
    // More planes than the 256 colours need would ask for a longer palette than there are entries.
    const int planes = header[9];
    // The error is still unusable from the start of the function, so this return reports a
    // refusal.
    if (planes > scx_most_planes) return;
    // The palette length follows the planes: 4 planes give 16 entries or 192 bytes, while 0
    // planes, meaning a byte per pixel, gives 256 entries or 3072 bytes.
    const int entries = planes == 0 ? 256 : 1 << planes;
    if (!in.read_bytes(palette.data(), static_cast<std::size_t>(entries) * 12)) {
        io.file_error = file_unusable;
        return;
    }
    // Each plane's row is rounded up to whole bytes: a width of 321 takes 41 bytes, so 4 planes
    // take 164 bytes a row.
    const std::size_t plane_bytes = (static_cast<std::size_t>(width) + 7) / 8;
    const std::size_t row_bytes = planes == 0 ? static_cast<std::size_t>(width) : plane_bytes * planes;
    // The pixels follow the palette directly, so their place moves with its length: with 16
    // entries they start at 10 + 192 = 202.
    const long long pixels_at = static_cast<long long>(scx_header_size) + entries * 12;
    io.file_error = file_ok;
    begin_picture(width, height, size, scx_format_number, false,
                  size >= pixels_at + static_cast<long long>(row_bytes) * height);
    if (io.file_error != file_ok) return;
    model::EditingState& s = model::editing();
    // A file of few planes fills only the first entries. Clearing has to come before loading, or
    // it would wipe the new colours.
    clear_palette_if_asked(s.main_palette);
    get_palette_words(palette.data(), entries, s.main_palette);
    show_loaded_palette();
    s.main_width = width;
    s.main_height = height;
    if (planes == 0) {
        deliver_rows(in, width, height, row_bytes,
                     [width](const std::uint8_t* bytes, std::uint8_t* pixels) { std::memcpy(pixels, bytes, static_cast<std::size_t>(width)); });
        return;
    }
    // A row holds its planes one after the other, with the leftmost pixel in the top bit of each
    // byte. Pixel 10 is bit 5 of byte 1 in each plane.
    deliver_rows(in, width, height, row_bytes, [=](const std::uint8_t* bytes, std::uint8_t* pixels) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(x) / 8;
            const int bit = 7 - x % 8;
            int colour = 0;
            // Going from the highest plane down shifts plane 0 into the lowest bit: planes 0 and 2
            // set give colour 5.
            for (int plane = planes - 1; plane >= 0; --plane)
                colour = colour << 1 | (bytes[static_cast<std::size_t>(plane) * plane_bytes + at] >> bit & 1);
            pixels[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour);
        }
    });
}

void write_scx(const std::string& path) {
    FileIo& io = file_io();
    const model::EditingState& s = model::editing();
    io.file_error = file_unusable;
    if (!can_write(scx_format_number)) return;
    BufferedWriter out(path);
    if (!out.is_open()) return;
    io.file_error = file_ok;
    std::array<std::uint8_t, scx_header_size + palette_words_size> header{};
    std::memcpy(header.data(), "RIX3", 4);
    put_little_endian_16(&header[4], static_cast<std::uint32_t>(s.main_width));
    put_little_endian_16(&header[6], static_cast<std::uint32_t>(s.main_height));
    header[8] = scx_palette_type;
    // Zero planes is the byte-per-pixel form, which read_scx takes with a full palette of 256
    // entries.
    header[9] = 0;
    put_palette_words(&header[scx_header_size], s.main_palette);
    out.write_bytes(header.data(), header.size());
    write_rows(out, s.main_width, s.main_height);
    if (!out.close()) io.file_error = file_unusable;
}

std::string scx_file_name(const std::string& name, int width) {
    if (name.empty() || name.back() != '?') return name;
    std::string final_name = name;
    // The widths are tried in rising order and each limit is included: 320 gives "I", 321 gives
    // "Q".
    final_name.back() = width <= 320 ? 'I' : width <= 360 ? 'Q' : width <= 640 ? 'F' : width <= 800 ? 'N' : 'O';
    return final_name;
}

}  // namespace kelvra::files
