#include "files/pcx_format.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/buffered_io.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/file_start.h"
#include "model/editing_state.h"
#include "settings/settings.h"

namespace kelvra::files {

namespace {

constexpr std::size_t header_size = 128;
constexpr std::uint8_t palette_marker = 12;
// The palette after the pixels: 256 R, G, B bytes, as every common program writes it; and the
// older form of this program, 256 R, G, B 32-bit numbers.
constexpr long long standard_palette_size = 768;
constexpr long long wide_palette_size = 3072;
constexpr int longest_run = 63;

struct PcxHeader {
    int version = 0;
    int encoding = 0;
    int bits = 0;
    int planes = 0;
    int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    const std::uint8_t* colour_map = nullptr;  // 16 R, G, B entries
    int bytes_per_line = 0;
    int screen_width = 0, screen_height = 0;
};

PcxHeader parse(const std::uint8_t* h) {
    PcxHeader header;
    header.version = h[1];
    header.encoding = h[2];
    header.bits = h[3];
    header.x_min = little_endian_16(h + 4);
    header.y_min = little_endian_16(h + 6);
    header.x_max = little_endian_16(h + 8);
    header.y_max = little_endian_16(h + 10);
    header.colour_map = h + 16;
    header.planes = h[65];
    header.bytes_per_line = little_endian_16(h + 66);
    header.screen_width = little_endian_16(h + 70);
    header.screen_height = little_endian_16(h + 72);
    return header;
}

// Odd bytes-per-line values are accepted: common writers store the exact row length.
bool is_pcx_header(const std::uint8_t* h) {
    const PcxHeader header = parse(h);
    const int bits = header.bits, planes = header.planes;
    return h[0] == 10 && (header.encoding == 0 || header.encoding == 1) &&
           (bits == 1 || bits == 2 || bits == 4 || bits == 8) &&
           (planes == 1 || planes == 2 || planes == 3 || planes == 4 || planes == 8) && header.x_max >= header.x_min &&
           header.y_max >= header.y_min;
}

// Scan lines, run-length encoded or raw. A run may go on into the next line only where the
// format allows it (8-bit and true-colour pictures); elsewhere it is damage.
class ScanLines {
public:
    ScanLines(BufferedReader& in, bool run_length, bool runs_cross_lines)
        : in_(in), run_length_(run_length), runs_cross_lines_(runs_cross_lines) {}

    // Fills `line` with `length` bytes; false, with file_damaged, when the data ends first or a
    // run overflows. filled() tells how many bytes were decoded all the same.
    bool next(std::uint8_t* line, std::size_t length) {
        filled_ = 0;
        if (!run_length_) {
            if (!in_.read_bytes(line, length)) return false;
            filled_ = length;
            return true;
        }
        const std::size_t carried = std::min(pending_, length);
        std::memset(line, pending_value_, carried);
        filled_ = carried;
        pending_ -= carried;
        const FileIo& io = file_io();
        while (filled_ < length) {
            // Whole packets from the bytes at hand; one at a time through read_byte where the
            // buffer ends inside a packet or the file ends.
            const std::uint8_t* bytes = in_.buffered_bytes();
            const std::size_t at_hand = in_.buffered();
            std::size_t used = 0;
            while (filled_ < length && used + 1 < at_hand) {
                const std::uint8_t byte = bytes[used++];
                if (byte < 0xC0) {
                    line[filled_++] = byte;
                    continue;
                }
                if (!put_run(line, length, byte & 0x3F, bytes[used++])) {
                    in_.skip_buffered(used);
                    return overrun();
                }
            }
            in_.skip_buffered(used);
            if (filled_ == length) break;
            const std::uint8_t byte = in_.read_byte();
            if (io.file_error != file_ok) return false;
            if (byte < 0xC0) {
                line[filled_++] = byte;
                continue;
            }
            const std::uint8_t value = in_.read_byte();
            if (io.file_error != file_ok) return false;
            if (!put_run(line, length, byte & 0x3F, value)) return overrun();
        }
        return true;
    }
    std::size_t filled() const { return filled_; }
    // A run still going on past the last line is damage.
    void check_nothing_left() {
        if (pending_ > 0) overrun();
    }

private:
    // A run of `count` bytes; what does not fit the line is carried into the next, and false
    // where runs may not go on into it.
    bool put_run(std::uint8_t* line, std::size_t length, std::size_t count, std::uint8_t value) {
        const std::size_t fit = std::min(count, length - filled_);
        std::memset(line + filled_, value, fit);
        filled_ += fit;
        if (fit < count) {
            pending_ = count - fit;
            pending_value_ = value;
            if (!runs_cross_lines_) return false;
        }
        return true;
    }
    bool overrun() {
        file_io().file_error = file_damaged;
        return false;
    }
    BufferedReader& in_;
    bool run_length_;
    bool runs_cross_lines_;
    std::size_t pending_ = 0;
    std::uint8_t pending_value_ = 0;
    std::size_t filled_ = 0;
};

void convert_line(const std::uint8_t* line, const PcxHeader& header, int width, std::uint8_t* indices) {
    const std::size_t bpl = static_cast<std::size_t>(header.bytes_per_line);
    for (int x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(x);
        switch (header.bits) {
        case 8: indices[x] = line[at]; break;
        case 4: indices[x] = x % 2 == 0 ? line[at / 2] >> 4 : line[at / 2] & 15; break;
        case 2: indices[x] = (line[at / 4] >> (6 - 2 * (x % 4))) & 3; break;
        default: {
            // One bit of the pixel in each plane, plane 0 the least significant.
            int value = 0;
            for (int plane = 0; plane < header.planes; ++plane)
                value |= ((line[static_cast<std::size_t>(plane) * bpl + at / 8] >> (7 - x % 8)) & 1) << plane;
            indices[x] = static_cast<std::uint8_t>(value);
            break;
        }
        }
    }
}

void read_indexed_lines(ScanLines& lines, const PcxHeader& header, int width, int height) {
    const std::size_t length = static_cast<std::size_t>(header.planes) * static_cast<std::size_t>(header.bytes_per_line);
    std::vector<std::uint8_t> line(length), indices(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        if (!lines.next(line.data(), length)) {
            // An 8-bit picture is a stream of pixels: the part of a line that was decoded is shown.
            if (header.bits == 8) row_sink(y, line.data(), static_cast<int>(std::min<std::size_t>(lines.filled(), width)));
            return;
        }
        // An 8-bit line is the row itself.
        if (header.bits == 8) {
            row_sink(y, line.data(), width);
            continue;
        }
        convert_line(line.data(), header, width, indices.data());
        row_sink(y, indices.data(), width);
    }
    lines.check_nothing_left();
}

void read_true_colour_lines(ScanLines& lines, const PcxHeader& header, int width, int height) {
    const std::size_t bpl = static_cast<std::size_t>(header.bytes_per_line);
    const std::size_t length = static_cast<std::size_t>(header.planes) * bpl;
    std::vector<std::uint8_t> line(length), rgb(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        if (!lines.next(line.data(), length)) return;
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            rgb[3 * x] = line[x];
            rgb[3 * x + 1] = line[bpl + x];
            rgb[3 * x + 2] = line[2 * bpl + x];
        }
        rgb_row_sink(y, rgb.data(), width);
    }
    lines.check_nothing_left();
}

// The 256-colour palette after the pixels, when the file has one; read before anything changes.
bool read_palette_tail(BufferedReader& in, long long size, model::Palette& palette) {
    std::uint8_t block[wide_palette_size + 1];
    if (size >= static_cast<long long>(header_size) + standard_palette_size + 1 &&
        in.seek(size - standard_palette_size - 1) && in.read_bytes(block, standard_palette_size + 1) &&
        block[0] == palette_marker) {
        for (std::size_t i = 0; i < 256; ++i) palette[i] = {block[1 + 3 * i], block[2 + 3 * i], block[3 + 3 * i]};
        return true;
    }
    // In the older form the byte where the standard form has its marker is the high byte of a
    // number, never 12, so the two cannot be mistaken for each other.
    if (size >= static_cast<long long>(header_size) + wide_palette_size + 1 && in.seek(size - wide_palette_size - 1) &&
        in.read_bytes(block, wide_palette_size + 1) && block[0] == palette_marker) {
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint8_t* entry = block + 1 + 12 * i;
            const auto component = [](const std::uint8_t* p) {
                return static_cast<int>(std::min<std::uint32_t>(little_endian_32(p), 255));
            };
            palette[i] = {component(entry), component(entry + 4), component(entry + 8)};
        }
        return true;
    }
    return false;
}

// Whether the byte after the pixels is the palette's marker: a palette was there and the file
// was cut inside it, for a whole one would have been found. The end of the file is no damage here.
bool palette_marker_follows(BufferedReader& in) {
    FileIo& io = file_io();
    const std::uint8_t byte = in.read_byte();
    if (io.file_error != file_ok) {
        io.file_error = file_ok;
        return false;
    }
    return byte == palette_marker;
}

// Whether the header's colour map holds the colours of a picture of 2 or 4 colours: its entries
// for them are not all equal. Programs that fill it write the picture's own colours; a map left
// empty means the fixed colours of the format. In a 4-colour map the first byte (the background)
// and the fourth (the choice of fixed colours) are settings, not colours.
bool map_holds_colours(const PcxHeader& header, int colour_count) {
    std::uint8_t map[4 * 3];
    std::copy_n(header.colour_map, colour_count * 3, map);
    if (colour_count == 4) map[0] = map[3] = 0;
    for (int i = 1; i < colour_count; ++i)
        if (!std::equal(map, map + 3, map + 3 * i)) return true;
    return false;
}

void set_indexed_palette(const PcxHeader& header, int colour_count, const model::Palette* tail) {
    model::EditingState& s = model::editing();
    if (settings::settings().clear_palette) s.main_palette.fill({0, 0, 0});
    if (colour_count > 4 || map_holds_colours(header, colour_count)) {
        // The whole map for 8 colours and more; a smaller picture takes its own entries alone.
        const std::size_t entries = colour_count > 4 ? 16 : static_cast<std::size_t>(colour_count);
        for (std::size_t i = 0; i < entries; ++i)
            s.main_palette[i] = {header.colour_map[3 * i], header.colour_map[3 * i + 1], header.colour_map[3 * i + 2]};
    } else if (colour_count == 4) {
        const int blue = (header.colour_map[3] & 0x40) ? 252 : 84;
        s.main_palette[1] = {84, 252, blue};
        s.main_palette[2] = {252, 84, blue};
        s.main_palette[3] = {252, 252, blue};
    } else {
        s.main_palette[1] = {252, 252, 252};
    }
    if (tail) s.main_palette = *tail;
    platform::set_palette(s.main_palette);
    preview_colour_step();
}

// Runs of equal pixels of at most 63, never across the end of the row; a single pixel whose value
// would read as a count is written as a run of one.
// `out` has room for two bytes a pixel; returns the bytes written.
std::size_t encode_row(const std::uint8_t* row, std::size_t length, std::uint8_t* out) {
    std::uint8_t* start = out;
    for (std::size_t x = 0; x < length;) {
        const std::uint8_t value = row[x];
        std::size_t run = 1;
        while (x + run < length && run < longest_run && row[x + run] == value) ++run;
        if (run > 1 || value >= 0xC0) *out++ = static_cast<std::uint8_t>(0xC0 | run);
        *out++ = value;
        x += run;
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace

bool test_pcx(const std::string& path) { return header_matches(path, header_size, is_pcx_header); }

void read_pcx(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    BufferedReader in(path);
    if (!in.is_open()) return;
    const long long size = in.file_size();
    std::uint8_t h[header_size];
    if (!in.read_bytes(h, header_size) || !is_pcx_header(h)) {
        io.file_error = file_unusable;
        return;
    }
    const PcxHeader header = parse(h);
    const int width = header.x_max - header.x_min + 1;
    const int height = header.y_max - header.y_min + 1;
    // Three 8-bit planes are red, green and blue; a fourth is alpha. Three 1-bit planes are an
    // 8-colour planar picture.
    const bool true_colour = header.bits == 8 && (header.planes == 3 || header.planes == 4);
    const int colour_count = 1 << (header.planes + header.bits - 1);
    if (!true_colour && colour_count > 256) return;
    const long long needed_bytes = true_colour ? width : (static_cast<long long>(width) * header.bits + 7) / 8;
    if (header.bytes_per_line == 0 || header.bytes_per_line < needed_bytes) return;

    model::Palette tail{};
    const bool has_tail =
        !true_colour && header.bits == 8 && header.version >= 5 && read_palette_tail(in, size, tail);
    if (!in.seek(static_cast<long long>(header_size))) return;
    io.file_error = file_ok;
    io.stored_screen_width = header.screen_width;
    io.stored_screen_height = header.screen_height;
    begin_picture(width, height, size, pcx_format_number, true_colour);
    if (io.file_error != file_ok) return;
    ScanLines lines(in, header.encoding == 1, header.bits == 8);
    if (true_colour) {
        read_true_colour_lines(lines, header, width, height);
    } else {
        set_indexed_palette(header, colour_count, has_tail ? &tail : nullptr);
        read_indexed_lines(lines, header, width, height);
        if (header.bits == 8 && header.version >= 5 && !has_tail && io.file_error == file_ok &&
            palette_marker_follows(in))
            io.file_error = file_damaged;
    }
}

void write_pcx(const std::string& path) {
    FileIo& io = file_io();
    const model::EditingState& s = model::editing();
    io.file_error = file_unusable;
    const int width = s.main_width, height = s.main_height;
    const int bytes_per_line = (width + 1) / 2 * 2;
    if (!format_holds_size(pcx_format_number, width, height) || !io.pixel_source) return;
    BufferedWriter out(path);
    if (!out.is_open()) return;
    const platform::Display& display = platform::display();
    std::uint8_t h[header_size] = {10, 5, 1, 8};
    put_little_endian_16(h + 8, static_cast<std::uint32_t>(width - 1));
    put_little_endian_16(h + 10, static_cast<std::uint32_t>(height - 1));
    const auto component = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
    for (std::size_t i = 0; i < 16; ++i) {
        h[16 + 3 * i] = component(s.main_palette[i].r);
        h[17 + 3 * i] = component(s.main_palette[i].g);
        h[18 + 3 * i] = component(s.main_palette[i].b);
    }
    h[65] = 1;
    put_little_endian_16(h + 66, static_cast<std::uint32_t>(bytes_per_line));
    put_little_endian_16(h + 68, 1);
    put_little_endian_16(h + 70, static_cast<std::uint32_t>(std::clamp(display.screen_width, 0, 0xFFFF)));
    put_little_endian_16(h + 72, static_cast<std::uint32_t>(std::clamp(display.screen_height, 0, 0xFFFF)));
    out.write_bytes(h, header_size);
    // An odd width is padded with what the pixel source answers outside the picture.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bytes_per_line)), encoded(row.size() * 2);
    for (int y = 0; y < height; ++y) {
        source_row(y, bytes_per_line, row.data());
        out.write_bytes(encoded.data(), encode_row(row.data(), row.size(), encoded.data()));
    }
    std::uint8_t palette[standard_palette_size + 1] = {palette_marker};
    for (std::size_t i = 0; i < 256; ++i) {
        palette[1 + 3 * i] = component(s.main_palette[i].r);
        palette[2 + 3 * i] = component(s.main_palette[i].g);
        palette[3 + 3 * i] = component(s.main_palette[i].b);
    }
    out.write_bytes(palette, sizeof palette);
    io.file_error = out.close() ? file_ok : file_unusable;
}

}  // namespace kelvra::files
