#include "files/bmp_format.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/editing_state.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/file_start.h"
#include "settings/settings.h"

namespace kelvra::files {

namespace {

constexpr std::size_t header_size = 54;  // the file header and the 40-byte information header
constexpr std::uint32_t information_header_size = 40;
constexpr std::uint32_t uncompressed = 0, rle8 = 1, rle4 = 2, bit_fields = 3;
constexpr std::uint32_t written_data_offset = header_size + 256 * 4;
// The longer information headers (versions 4 and 5) begin as the 40-byte one does and add colour
// masks and colour-space data; ImageMagick and others write them by default.
constexpr std::uint32_t longest_information_header = 124;
constexpr std::size_t mask_bytes = 12;

struct BmpHeader {
    std::uint32_t information_size = 0;
    std::uint32_t data_offset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows stored top-down
    int bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
};

bool is_bmp_header(const std::uint8_t* h) {
    const std::uint32_t information = little_endian_32(h + 14);
    return h[0] == 'B' && h[1] == 'M' &&
           (information == information_header_size || information == 108 || information == longest_information_header) &&
           little_endian_32(h + 18) != 0 && little_endian_32(h + 22) != 0;
}

BmpHeader parse(const std::uint8_t* h) {
    BmpHeader header;
    header.information_size = little_endian_32(h + 14);
    header.data_offset = little_endian_32(h + 10);
    header.width = static_cast<std::int32_t>(little_endian_32(h + 18));
    header.height = static_cast<std::int32_t>(little_endian_32(h + 22));
    header.bits = little_endian_16(h + 28);
    header.compression = little_endian_32(h + 30);
    header.colours_used = little_endian_32(h + 46);
    return header;
}

// Rows are stored from the bottom up unless the height is negative.
struct RowOrder {
    int rows;
    bool top_down;
    int picture_row(int line) const { return top_down ? line : rows - 1 - line; }
};

void unpack_indices(const std::uint8_t* row, int bits, int width, std::uint8_t* indices) {
    for (int x = 0; x < width; ++x) {
        switch (bits) {
        case 1: indices[x] = (row[x / 8] >> (7 - x % 8)) & 1; break;
        case 4: indices[x] = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15; break;
        default: indices[x] = row[x]; break;
        }
    }
}

void read_indexed_rows(BufferedReader& in, const BmpHeader& header, const RowOrder& order) {
    const int width = header.width;
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(header.bits) + 31) / 32 * 4;
    std::vector<std::uint8_t> row(row_bytes), indices(static_cast<std::size_t>(width));
    for (int line = 0; line < order.rows; ++line) {
        if (!in.read_bytes(row.data(), row_bytes)) return;
        unpack_indices(row.data(), header.bits, width, indices.data());
        row_sink(order.picture_row(line), indices.data(), width);
    }
}

// 24-bit rows are blue, green, red; 32-bit rows the same with a fourth byte that is not used.
void read_true_colour_rows(BufferedReader& in, const BmpHeader& header, const RowOrder& order) {
    const int width = header.width;
    const std::size_t bytes_per_pixel = static_cast<std::size_t>(header.bits) / 8;
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * bytes_per_pixel + 3) / 4 * 4;
    std::vector<std::uint8_t> row(row_bytes), rgb(static_cast<std::size_t>(width) * 3);
    for (int line = 0; line < order.rows; ++line) {
        if (!in.read_bytes(row.data(), row_bytes)) return;
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const std::uint8_t* p = row.data() + x * bytes_per_pixel;
            rgb[3 * x] = p[2];
            rgb[3 * x + 1] = p[1];
            rgb[3 * x + 2] = p[0];
        }
        rgb_row_sink(order.picture_row(line), rgb.data(), width);
    }
}

// Pairs of (count, value) with the escape codes end of line, end of picture, delta and absolute
// runs. The position never leaves the picture: runs and deltas stop at its right edge and past
// its last row, and what would fall outside is dropped. A row ended by an end of line or passed by
// a delta counts as read, though its pixels may stop short of the right edge.
void read_run_length(BufferedReader& in, const BmpHeader& header, const RowOrder& order, bool four_bits) {
    FileIo& io = file_io();
    const int width = header.width;
    int x = 0, line = 0;
    const auto passed = [&] { io.rows_read = std::max(io.rows_read, line); };
    const auto put = [&](std::uint8_t colour) {
        if (x >= width) return;
        if (line < order.rows) pixel_sink(x, order.picture_row(line), colour);
        ++x;
    };
    for (;;) {
        const std::uint8_t count = in.read_byte();
        const std::uint8_t value = in.read_byte();
        if (io.file_error != file_ok) return;  // no end code: the data ran out
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(four_bits ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            line = std::min(line + 1, order.rows);
            passed();
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            const std::uint8_t dx = in.read_byte();
            const std::uint8_t dy = in.read_byte();
            if (io.file_error != file_ok) return;
            x = std::min(x + dx, width);
            line = std::min(line + dy, order.rows);
            passed();
        } else {
            std::uint8_t byte = 0;
            for (int i = 0; i < value; ++i) {
                if (!four_bits || i % 2 == 0) {
                    byte = in.read_byte();
                    if (io.file_error != file_ok) return;
                }
                put(four_bits ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte);
            }
            // Absolute runs end on a 16-bit boundary.
            const int bytes_read = four_bits ? (value + 1) / 2 : value;
            if (bytes_read % 2 == 1) {
                in.read_byte();
                if (io.file_error != file_ok) return;
            }
        }
    }
}

}  // namespace

bool test_bmp(const std::string& path) { return header_matches(path, header_size, is_bmp_header); }

void read_bmp(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    BufferedReader in(path);
    if (!in.is_open()) return;
    const long long size = in.file_size();
    std::uint8_t h[header_size];
    if (!in.read_bytes(h, header_size) || !is_bmp_header(h)) {
        io.file_error = file_unusable;
        return;
    }
    const BmpHeader header = parse(h);
    // The rest of a longer information header, or the colour masks after the 40-byte one; either
    // way the masks come first, and the colour table follows.
    std::uint8_t extra[longest_information_header - information_header_size + mask_bytes] = {};
    std::size_t extra_size = header.information_size - information_header_size;
    if (header.compression == bit_fields && extra_size == 0) extra_size = mask_bytes;
    if (!in.read_bytes(extra, extra_size)) {
        io.file_error = file_unusable;
        return;
    }
    const bool indexed = header.bits == 1 || header.bits == 4 || header.bits == 8;
    const bool true_colour = header.bits == 24 || header.bits == 32;
    // Bit fields are taken only where they say what 32-bit rows say anyway: blue, green, red, unused.
    const bool plain_masks = little_endian_32(extra) == 0xFF0000 && little_endian_32(extra + 4) == 0xFF00 &&
                             little_endian_32(extra + 8) == 0xFF;
    const bool known_compression = header.compression == uncompressed ||
                                   (indexed && (header.compression == rle8 || header.compression == rle4)) ||
                                   (header.bits == 32 && header.compression == bit_fields && plain_masks);
    if ((!indexed && !true_colour) || !known_compression || header.height == INT_MIN) return;
    const RowOrder order{header.height < 0 ? -header.height : header.height, header.height < 0};

    // The colour table is read before anything changes, so that a short one loads nothing.
    core::Palette colours{};
    std::uint32_t colour_count = 0;
    if (indexed) {
        colour_count = header.colours_used != 0 ? header.colours_used : 1u << header.bits;
        if (colour_count > 256 || colour_count > (1u << header.bits)) return;
        std::uint8_t table[256 * 4];
        if (!in.read_bytes(table, colour_count * 4)) {
            io.file_error = file_unusable;
            return;
        }
        for (std::size_t i = 0; i < colour_count; ++i) colours[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
    }
    const long long headers_end = static_cast<long long>(header_size + extra_size);
    const long long table_end = headers_end + colour_count * 4;
    const bool offset_sane = header.data_offset >= headers_end && header.data_offset < size;
    const long long data_start = offset_sane ? header.data_offset : table_end;

    io.file_error = file_ok;
    begin_picture(header.width, order.rows, size, bmp_format_number, true_colour);
    if (io.file_error != file_ok) return;
    if (indexed) {
        core::EditingState& s = core::editing();
        if (settings::settings().clear_palette) s.main_palette.fill({0, 0, 0});
        std::copy_n(colours.begin(), colour_count, s.main_palette.begin());
        platform::set_palette(s.main_palette);
        preview_colour_step();
    }
    if (!in.seek(data_start)) {
        io.file_error = file_damaged;
        return;
    }
    if (true_colour) read_true_colour_rows(in, header, order);
    else if (header.compression == uncompressed) read_indexed_rows(in, header, order);
    else read_run_length(in, header, order, header.compression == rle4);
}

void write_bmp(const std::string& path) {
    FileIo& io = file_io();
    const core::EditingState& s = core::editing();
    io.file_error = file_unusable;
    const int width = s.main_width, height = s.main_height;
    if (width < 1 || height < 1 || !io.pixel_source) return;
    // Rows as wide as the header says, a multiple of 8 pixels; the header must hold the sizes.
    const std::uint64_t padded = (static_cast<std::uint64_t>(width) + 7) / 8 * 8;
    const std::uint64_t file_size = padded * static_cast<std::uint64_t>(height) + written_data_offset;
    if (padded > INT32_MAX || file_size > UINT32_MAX) return;
    BufferedWriter out(path);
    if (!out.is_open()) return;
    std::uint8_t h[header_size] = {'B', 'M'};
    put_little_endian_32(h + 2, static_cast<std::uint32_t>(file_size));
    put_little_endian_32(h + 10, written_data_offset);
    put_little_endian_32(h + 14, information_header_size);
    put_little_endian_32(h + 18, static_cast<std::uint32_t>(padded));
    put_little_endian_32(h + 22, static_cast<std::uint32_t>(height));
    put_little_endian_16(h + 26, 1);
    put_little_endian_16(h + 28, 8);
    out.write_bytes(h, header_size);
    std::uint8_t table[256 * 4] = {};
    for (std::size_t i = 0; i < 256; ++i) {
        const platform::RgbColour& c = s.main_palette[i];
        table[4 * i] = static_cast<std::uint8_t>(std::clamp(c.b, 0, 255));
        table[4 * i + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0, 255));
        table[4 * i + 2] = static_cast<std::uint8_t>(std::clamp(c.r, 0, 255));
    }
    out.write_bytes(table, sizeof table);
    // The columns past the picture get what the pixel source answers outside it.
    std::vector<std::uint8_t> row(padded);
    for (int y = height - 1; y >= 0; --y) {
        source_row(y, static_cast<int>(padded), row.data());
        out.write_bytes(row.data(), row.size());
    }
    io.file_error = out.close() ? file_ok : file_unusable;
}

}  // namespace kelvra::files
