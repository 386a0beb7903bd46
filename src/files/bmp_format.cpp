#include "files/bmp_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <iterator>
#include <vector>

#include "files/buffered_io.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/file_start.h"
#include "model/editing_state.h"
#include "settings/settings.h"

namespace kelvra::files {

namespace {

constexpr std::size_t file_header_size = 14;
constexpr std::size_t header_size = 54;  // the file header and the 40-byte information header
constexpr std::uint32_t information_header_size = 40;
// OS/2 1.x: 16-bit width and height, no compression field, colour entries of 3 bytes.
constexpr std::uint32_t os2_header_size = 12;
// OS/2 2.x: the fields of the 40-byte header and 24 bytes of its own; its compression 3 and 4
// are Huffman and 24-bit runs, not bit fields.
constexpr std::uint32_t os2_long_header_size = 64;
constexpr std::uint32_t uncompressed = 0, rle8 = 1, rle4 = 2, bit_fields = 3;
constexpr std::uint32_t written_data_offset = header_size + 256 * 4;
// The longer information headers begin as the 40-byte one does; those of 52 bytes and more hold
// the colour masks right after it (versions 2 to 5; ImageMagick and others write versions 4 and
// 5 by default).
constexpr std::uint32_t longest_information_header = 124;
constexpr std::uint32_t known_header_sizes[] = {os2_header_size, information_header_size, 52, 56,
                                                os2_long_header_size, 108, longest_information_header};
constexpr std::size_t mask_bytes = 12;
constexpr std::size_t longest_headers = file_header_size + longest_information_header + mask_bytes;

struct BmpHeader {
    std::uint32_t information_size = 0;
    std::uint32_t data_offset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows stored top-down
    int bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
    bool os2 = false;             // either OS/2 header
    std::size_t entry_size = 4;   // bytes of a colour-table entry
    std::size_t headers_end = 0;  // where the headers (and masks) end and the colour table begins
    std::uint32_t masks[3] = {};  // red, green, blue of a bit-field picture
};

bool known_header_size(std::uint32_t size) {
    return std::find(std::begin(known_header_sizes), std::end(known_header_sizes), size) !=
           std::end(known_header_sizes);
}

// Bit fields follow the 40-byte header; the longer Windows headers hold them.
std::size_t masks_after_header(std::uint32_t information_size, std::uint32_t compression) {
    return information_size == information_header_size && compression == bit_fields ? mask_bytes : 0;
}

// The file header and the information header (with the masks after it, if any) from the start of
// the file; `length` bytes of it are at hand. Unknown or cut headers and empty sizes are refused.
bool parse(const std::uint8_t* h, std::size_t length, BmpHeader& header) {
    if (length < file_header_size + 4 || h[0] != 'B' || h[1] != 'M') return false;
    header.information_size = little_endian_32(h + 14);
    if (!known_header_size(header.information_size) || length < file_header_size + header.information_size)
        return false;
    header.data_offset = little_endian_32(h + 10);
    header.os2 = header.information_size == os2_header_size || header.information_size == os2_long_header_size;
    if (header.information_size == os2_header_size) {
        header.width = little_endian_16(h + 18);
        header.height = little_endian_16(h + 20);
        header.bits = little_endian_16(h + 24);
        header.entry_size = 3;
    } else {
        header.width = static_cast<std::int32_t>(little_endian_32(h + 18));
        header.height = static_cast<std::int32_t>(little_endian_32(h + 22));
        header.bits = little_endian_16(h + 28);
        header.compression = little_endian_32(h + 30);
        header.colours_used = little_endian_32(h + 46);
    }
    if (header.width == 0 || header.height == 0) return false;
    header.headers_end =
        file_header_size + header.information_size + masks_after_header(header.information_size, header.compression);
    if (length < header.headers_end) return false;
    const std::uint8_t* masks = h + file_header_size + information_header_size;
    if (header.compression == bit_fields && !header.os2)
        for (std::size_t i = 0; i < 3; ++i) header.masks[i] = little_endian_32(masks + 4 * i);
    return true;
}

bool is_bmp_header(const std::uint8_t* h, std::size_t length) {
    BmpHeader header;
    return parse(h, length, header);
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
        const std::uint8_t* bytes = in.read_in_place(row.data(), row_bytes);
        if (!bytes) return;
        // An 8-bit row is its indices.
        if (header.bits == 8) {
            row_sink(order.picture_row(line), bytes, width);
            continue;
        }
        unpack_indices(bytes, header.bits, width, indices.data());
        row_sink(order.picture_row(line), indices.data(), width);
    }
}

// One colour of a 16- or 32-bit pixel: its mask's bits, brought to 0..255. Fewer than 8 bits are
// spread over the whole range (31 of 5 bits is 255); of more than 8 the highest 8 are taken.
class Channel {
public:
    // False for a mask that is empty or not one run of bits.
    bool set(std::uint32_t mask) {
        if (mask == 0) return false;
        shift_ = std::countr_zero(mask);
        const std::uint32_t bits = mask >> shift_;
        if ((bits & (bits + 1)) != 0) return false;
        mask_ = mask;
        width_ = std::popcount(bits);
        const int kept = std::min(width_, 8);
        const unsigned top = (1u << kept) - 1;
        for (unsigned v = 0; v <= top; ++v) scale_[v] = static_cast<std::uint8_t>((v * 255 + top / 2) / top);
        return true;
    }
    std::uint8_t operator()(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel & mask_) >> shift_;
        return scale_[width_ > 8 ? value >> (width_ - 8) : value];
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int width_ = 0;
    std::array<std::uint8_t, 256> scale_{};
};

// The masks of a 16- or 32-bit picture: those of its header with bit fields, else 5 bits each
// (16 bits) or a byte each (32 bits) of blue, green, red from the lowest. Each must be one run of
// bits inside the pixel, and no two may share a bit.
bool pixel_channels(const BmpHeader& header, std::array<Channel, 3>& channels) {
    std::uint32_t masks[3] = {header.masks[0], header.masks[1], header.masks[2]};
    if (header.compression != bit_fields) {
        const bool sixteen = header.bits == 16;
        masks[0] = sixteen ? 0x7C00 : 0xFF0000;
        masks[1] = sixteen ? 0x03E0 : 0xFF00;
        masks[2] = sixteen ? 0x001F : 0xFF;
    }
    const std::uint32_t inside = header.bits == 16 ? 0xFFFF : 0xFFFFFFFF;
    std::uint32_t used = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if ((masks[i] & ~inside) != 0 || (masks[i] & used) != 0 || !channels[i].set(masks[i])) return false;
        used |= masks[i];
    }
    return true;
}

// 24-bit rows are blue, green, red; 16- and 32-bit rows are little-endian words of the masks'
// colours (an alpha channel, where there is one, is not used).
void read_true_colour_rows(BufferedReader& in, const BmpHeader& header, const RowOrder& order,
                           const std::array<Channel, 3>& channels) {
    const int width = header.width;
    const std::size_t bytes_per_pixel = static_cast<std::size_t>(header.bits) / 8;
    const std::size_t row_bytes = (static_cast<std::size_t>(width) * bytes_per_pixel + 3) / 4 * 4;
    std::vector<std::uint8_t> row(row_bytes), rgb(static_cast<std::size_t>(width) * 3);
    for (int line = 0; line < order.rows; ++line) {
        if (!in.read_bytes(row.data(), row_bytes)) return;
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const std::uint8_t* p = row.data() + x * bytes_per_pixel;
            if (header.bits == 24) {
                rgb[3 * x] = p[2];
                rgb[3 * x + 1] = p[1];
                rgb[3 * x + 2] = p[0];
                continue;
            }
            const std::uint32_t pixel = header.bits == 16 ? little_endian_16(p) : little_endian_32(p);
            for (std::size_t c = 0; c < 3; ++c) rgb[3 * x + c] = channels[c](pixel);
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

// Reads the file header and the information header, with the masks that may follow it, into `h`
// (longest_headers bytes); returns their length, 0 for a short file or an unknown header.
std::size_t read_headers(BufferedReader& in, std::uint8_t* h) {
    constexpr std::size_t size_end = file_header_size + 4;
    if (!in.read_bytes(h, size_end)) return 0;
    const std::uint32_t information_size = little_endian_32(h + 14);
    if (!known_header_size(information_size) || !in.read_bytes(h + size_end, information_size - 4)) return 0;
    const std::size_t length = file_header_size + information_size;
    const std::size_t masks = masks_after_header(information_size, little_endian_32(h + 30));
    if (masks > 0 && !in.read_bytes(h + length, masks)) return 0;
    return length + masks;
}

}  // namespace

bool test_bmp(const std::string& path) {
    const FileStart start = read_file_start(path, longest_headers);
    return start.opened && is_bmp_header(start.bytes.data(), start.bytes.size());
}

void read_bmp(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    BufferedReader in(path);
    if (!in.is_open()) return;
    const long long size = in.file_size();
    std::uint8_t h[longest_headers] = {};
    BmpHeader header;
    const std::size_t length = read_headers(in, h);
    if (length == 0 || !parse(h, length, header)) {
        io.file_error = file_unusable;
        return;
    }
    const bool indexed = header.bits == 1 || header.bits == 4 || header.bits == 8;
    const bool words = header.bits == 16 || header.bits == 32;
    const bool true_colour = words || header.bits == 24;
    const bool known_compression = header.compression == uncompressed ||
                                   (indexed && (header.compression == rle8 || header.compression == rle4)) ||
                                   (!header.os2 && words && header.compression == bit_fields);
    if ((!indexed && !true_colour) || !known_compression || header.height == INT_MIN) return;
    std::array<Channel, 3> channels;
    if (words && !pixel_channels(header, channels)) return;
    const RowOrder order{header.height < 0 ? -header.height : header.height, header.height < 0};

    // The colour table is read before anything changes, so that a short one loads nothing.
    model::Palette colours{};
    std::uint32_t colour_count = 0;
    if (indexed) {
        colour_count = header.colours_used != 0 ? header.colours_used : 1u << header.bits;
        // OS/2 1.x headers do not say how many entries there are: a table that ends where the
        // pixel data starts may be shorter than the depth allows.
        if (header.entry_size == 3 && header.data_offset >= header.headers_end)
            colour_count = std::min<std::uint32_t>(colour_count, (header.data_offset - header.headers_end) / 3);
        if (colour_count > 256 || colour_count > (1u << header.bits)) return;
        std::uint8_t table[256 * 4];
        if (!in.read_bytes(table, colour_count * header.entry_size)) {
            io.file_error = file_unusable;
            return;
        }
        for (std::size_t i = 0; i < colour_count; ++i) {
            const std::uint8_t* entry = table + i * header.entry_size;
            colours[i] = {entry[2], entry[1], entry[0]};
        }
    }
    const long long headers_end = static_cast<long long>(header.headers_end);
    const long long table_end = headers_end + colour_count * header.entry_size;
    const bool offset_sane = header.data_offset >= headers_end && header.data_offset < size;
    const long long data_start = offset_sane ? header.data_offset : table_end;

    io.file_error = file_ok;
    begin_picture(header.width, order.rows, size, bmp_format_number, true_colour);
    if (io.file_error != file_ok) return;
    if (indexed) {
        model::EditingState& s = model::editing();
        if (settings::settings().clear_palette) s.main_palette.fill({0, 0, 0});
        std::copy_n(colours.begin(), colour_count, s.main_palette.begin());
        platform::set_palette(s.main_palette);
        preview_colour_step();
    }
    if (!in.seek(data_start)) {
        io.file_error = file_damaged;
        return;
    }
    if (true_colour) read_true_colour_rows(in, header, order, channels);
    else if (header.compression == uncompressed) read_indexed_rows(in, header, order);
    else read_run_length(in, header, order, header.compression == rle4);
}

void write_bmp(const std::string& path) {
    FileIo& io = file_io();
    const model::EditingState& s = model::editing();
    io.file_error = file_unusable;
    const int width = s.main_width, height = s.main_height;
    if (width < 1 || height < 1 || !io.pixel_source) return;
    // Each row is padded to whole 32-bit words; the header must hold the sizes.
    const std::uint64_t row_bytes = (static_cast<std::uint64_t>(width) + 3) / 4 * 4;
    const std::uint64_t file_size = row_bytes * static_cast<std::uint64_t>(height) + written_data_offset;
    if (file_size > UINT32_MAX) return;
    BufferedWriter out(path);
    if (!out.is_open()) return;
    std::uint8_t h[header_size] = {'B', 'M'};
    put_little_endian_32(h + 2, static_cast<std::uint32_t>(file_size));
    put_little_endian_32(h + 10, written_data_offset);
    put_little_endian_32(h + 14, information_header_size);
    put_little_endian_32(h + 18, static_cast<std::uint32_t>(width));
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
    // The bytes that pad a row to its words are 0.
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(width));
    const std::uint8_t padding[4] = {};
    for (int y = height - 1; y >= 0; --y) {
        out.write_bytes(source_row_pointer(y, width, scratch.data()), static_cast<std::size_t>(width));
        out.write_bytes(padding, static_cast<std::size_t>(row_bytes) - static_cast<std::size_t>(width));
    }
    io.file_error = out.close() ? file_ok : file_unusable;
}

}  // namespace kelvra::files
