#include "files/gif.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "files/buffered_io.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::files {

namespace {

constexpr int table_size = 4096;  // codes of at most 12 bits
constexpr int widest_code = 12;
constexpr int smallest_code_size = 2;
constexpr int largest_code_size = 11;
constexpr std::uint16_t no_entry = table_size;
constexpr std::uint8_t extension_introducer = 0x21;
constexpr std::uint8_t image_separator = 0x2C;
constexpr std::uint8_t trailer = 0x3B;
constexpr std::uint8_t colour_table_flag = 0x80;
constexpr std::uint8_t interlace_flag = 0x40;
constexpr std::uint8_t graphic_control_label = 0xF9;
constexpr std::uint8_t transparent_flag = 0x01;  // in a graphic control extension's packed byte

// The writer's constants: a 256-colour global table and 8-bit pixels.
constexpr std::uint8_t screen_flags = 0x97;
constexpr std::uint8_t image_flags = 0x07;
constexpr int written_code_size = 8;

using ColourTable = std::array<platform::RgbColour, 256>;

bool read_colour_table(BufferedReader& in, int count, ColourTable& table) {
    std::array<std::uint8_t, 768> bytes{};
    if (!in.read_bytes(bytes.data(), static_cast<std::size_t>(count) * 3)) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        table[i] = {bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]};
    return true;
}

// Skips the extensions before the image and reads its separator; false when the file holds no
// image where one must be. A graphic control extension that names a transparent colour sets
// `transparent_index` (the last such extension before the image counts); it stays -1 otherwise.
bool skip_to_image(BufferedReader& in, int& transparent_index) {
    const FileIo& io = file_io();
    std::uint8_t byte = in.read_byte();
    while (byte == extension_introducer && io.file_error == file_ok) {
        const std::uint8_t label = in.read_byte();
        bool first_block = true;
        for (std::uint8_t length = in.read_byte(); length != 0 && io.file_error == file_ok; length = in.read_byte()) {
            std::array<std::uint8_t, 255> block{};
            in.read_bytes(block.data(), length);
            if (label == graphic_control_label && first_block && length >= 4)
                transparent_index = (block[0] & transparent_flag) != 0 ? block[3] : -1;
            first_block = false;
        }
        byte = in.read_byte();
    }
    return io.file_error == file_ok && byte == image_separator;
}

// Codes of any width from the image's data sub-blocks, least significant bit first. The data
// ends at the zero-length sub-block, or where the file does.
class CodeInput {
public:
    explicit CodeInput(BufferedReader& in) : in_(in) {}
    bool read(int width, int& code) {
        while (bits_ < width) {
            if (block_left_ == 0) {
                if (ended_) return false;
                block_left_ = in_.read_byte();
                if (file_io().file_error != file_ok || block_left_ == 0) {
                    ended_ = true;
                    return false;
                }
            }
            const std::uint8_t byte = in_.read_byte();
            if (file_io().file_error != file_ok) {
                ended_ = true;
                return false;
            }
            --block_left_;
            accumulator_ |= std::uint32_t{byte} << bits_;
            bits_ += 8;
        }
        code = static_cast<int>(accumulator_ & ((1u << width) - 1));
        accumulator_ >>= width;
        bits_ -= width;
        return true;
    }

private:
    BufferedReader& in_;
    std::uint32_t accumulator_ = 0;
    int bits_ = 0;
    int block_left_ = 0;
    bool ended_ = false;
};

// Where the next decoded pixel goes: rows in order, or the four passes of an interlaced image.
// A pass that would start below a short image is skipped.
class GifRows {
public:
    GifRows(int width, int height, bool interlaced) : width_(width), height_(height), interlaced_(interlaced) {}
    void put(std::uint8_t colour) {
        if (complete_) return;
        pixel_sink(x_, y_, colour);
        if (++x_ < width_) return;
        x_ = 0;
        next_row();
    }
    bool complete() const { return complete_; }

private:
    static constexpr int pass_start[4] = {0, 4, 2, 1};
    static constexpr int pass_step[4] = {8, 8, 4, 2};
    void next_row() {
        if (!interlaced_) {
            complete_ = ++y_ == height_;
            return;
        }
        y_ += pass_step[pass_];
        while (y_ >= height_) {
            if (++pass_ == 4) {
                complete_ = true;
                return;
            }
            y_ = pass_start[pass_];
        }
    }
    int width_, height_;
    bool interlaced_;
    int x_ = 0, y_ = 0, pass_ = 0;
    bool complete_ = false;
};

struct DecoderTables {
    std::array<std::uint16_t, table_size> prefix{};
    std::array<std::uint8_t, table_size> suffix{};
    std::array<std::uint8_t, table_size + 1> stack{};
};

void decode(BufferedReader& in, int code_size, GifRows& rows) {
    FileIo& io = file_io();
    auto tables = std::make_unique<DecoderTables>();
    CodeInput codes(in);
    const int clear = 1 << code_size;
    const int end = clear + 1;
    int width = code_size + 1;
    int next = clear + 2;
    int previous = -1;  // none: the state after a clear, which is also where the data begins
    std::uint8_t first = 0;
    int code = 0;
    while (io.file_error == file_ok && codes.read(width, code)) {
        if (code == clear) {
            width = code_size + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) return;
        if (previous < 0) {
            // Only a single pixel can follow a clear.
            if (code > clear) {
                io.file_error = file_damaged;
                return;
            }
            rows.put(static_cast<std::uint8_t>(code));
            previous = code;
            first = static_cast<std::uint8_t>(code);
            continue;
        }
        if (code > next) {
            io.file_error = file_damaged;
            return;
        }
        std::size_t depth = 0;
        int walk = code;
        if (code == next) {
            tables->stack[depth++] = first;
            walk = previous;
        }
        while (walk > clear) {
            if (depth == table_size) {
                io.file_error = file_damaged;
                return;
            }
            tables->stack[depth++] = tables->suffix[static_cast<std::size_t>(walk)];
            walk = tables->prefix[static_cast<std::size_t>(walk)];
        }
        first = static_cast<std::uint8_t>(walk);
        tables->stack[depth++] = first;
        while (depth > 0) rows.put(tables->stack[--depth]);
        if (next < table_size) {
            tables->prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(previous);
            tables->suffix[static_cast<std::size_t>(next)] = first;
            if (++next > (1 << width) - 1 && width < widest_code) ++width;
        }
        previous = code;
    }
}

// Codes packed least significant bit first into data sub-blocks of up to 255 bytes.
class CodeOutput {
public:
    explicit CodeOutput(BufferedWriter& out) : out_(out) {}
    void write(int code, int width) {
        accumulator_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            add_byte(static_cast<std::uint8_t>(accumulator_));
            accumulator_ >>= 8;
            bits_ -= 8;
        }
    }
    // Completes the last byte with zero bits and writes the last sub-block.
    void finish() {
        if (bits_ > 0) add_byte(static_cast<std::uint8_t>(accumulator_));
        accumulator_ = 0;
        bits_ = 0;
        if (block_[0] > 0) out_.write_bytes(block_.data(), std::size_t{block_[0]} + 1);
        block_[0] = 0;
    }

private:
    void add_byte(std::uint8_t byte) {
        block_[++block_[0]] = byte;
        if (block_[0] == 255) {
            out_.write_bytes(block_.data(), block_.size());
            block_[0] = 0;
        }
    }
    BufferedWriter& out_;
    std::array<std::uint8_t, 256> block_{};  // byte 0 is the length
    std::uint32_t accumulator_ = 0;
    int bits_ = 0;
};

// The strings already coded, found through the children of their prefix.
struct EncoderTables {
    std::array<std::uint8_t, table_size> suffix{};
    std::array<std::uint16_t, table_size> first_child{};
    std::array<std::uint16_t, table_size> next_sibling{};
};

// The pixels come a row at a time from the installed pixel source.
void encode(BufferedWriter& out, int width, int height) {
    const int clear = 1 << written_code_size;
    const int end = clear + 1;
    auto tables = std::make_unique<EncoderTables>();
    CodeOutput codes(out);
    int code_width = written_code_size + 1;
    int next = clear + 2;
    auto restart = [&] {
        code_width = written_code_size + 1;
        next = clear + 2;
        std::fill_n(tables->first_child.begin(), clear, no_entry);
    };
    restart();
    codes.write(clear, code_width);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    source_row(0, width, row.data());
    int prefix = row[0];
    for (int y = 0; y < height; ++y) {
        if (y > 0) source_row(y, width, row.data());
        for (int x = y == 0 ? 1 : 0; x < width; ++x) {
            const std::uint8_t pixel = row[static_cast<std::size_t>(x)];
            std::uint16_t last = no_entry;
            std::uint16_t child = tables->first_child[static_cast<std::size_t>(prefix)];
            while (child != no_entry && tables->suffix[child] != pixel) {
                last = child;
                child = tables->next_sibling[child];
            }
            if (child != no_entry) {
                prefix = child;
                continue;
            }
            const auto entry = static_cast<std::uint16_t>(next);
            if (last == no_entry) tables->first_child[static_cast<std::size_t>(prefix)] = entry;
            else tables->next_sibling[last] = entry;
            tables->suffix[entry] = pixel;
            tables->first_child[entry] = no_entry;
            tables->next_sibling[entry] = no_entry;
            codes.write(prefix, code_width);
            if (++next > table_size - 1) {
                codes.write(clear, code_width);
                restart();
            } else if (next > 1 << code_width) {
                ++code_width;
            }
            prefix = pixel;
        }
    }
    codes.write(prefix, code_width);
    // The decoder adds one more string for the last code and may widen its codes with it, so the
    // end code goes out at the width it will read.
    if (next > (1 << code_width) - 1 && code_width < widest_code) ++code_width;
    codes.write(end, code_width);
    codes.finish();
}

}  // namespace

bool test_gif(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char signature[6] = {};
    const bool read = std::fread(signature, 1, 6, file) == 6;
    std::fclose(file);
    return read && (std::memcmp(signature, "GIF87a", 6) == 0 || std::memcmp(signature, "GIF89a", 6) == 0);
}

void read_gif(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_ok;
    BufferedReader in(path);
    std::array<std::uint8_t, 13> header{};
    if (!in.is_open() || !in.read_bytes(header.data(), header.size()) ||
        (std::memcmp(header.data(), "GIF87a", 6) != 0 && std::memcmp(header.data(), "GIF89a", 6) != 0)) {
        io.file_error = file_unusable;
        return;
    }
    const long long size = in.file_size();
    const std::uint8_t screen_flags_read = header[10];
    ColourTable global{};
    const bool has_global = (screen_flags_read & colour_table_flag) != 0;
    const int global_count = 2 << (screen_flags_read & 7);
    std::array<std::uint8_t, 9> descriptor{};
    // Nothing has been delivered before the image begins, so a file that breaks off or holds no
    // image leaves the picture as it was.
    int transparent_index = -1;
    if ((has_global && !read_colour_table(in, global_count, global)) || !skip_to_image(in, transparent_index) ||
        !in.read_bytes(descriptor.data(), descriptor.size())) {
        io.file_error = file_unusable;
        return;
    }
    const int width = little_endian_16(&descriptor[4]);
    const int height = little_endian_16(&descriptor[6]);
    const std::uint8_t flags = descriptor[8];
    if (width == 0 || height == 0) {
        io.file_error = file_unusable;
        return;
    }
    begin_picture(width, height, size, gif_format_number, false);
    if (io.file_error != file_ok) return;
    io.stored_screen_width = little_endian_16(&header[6]);
    io.stored_screen_height = little_endian_16(&header[8]);
    if (transparent_index >= 0) io.transparency = model::Transparency::with_clear_entry(transparent_index);

    model::EditingState& s = model::editing();
    const bool has_local = (flags & colour_table_flag) != 0;
    if (has_global || has_local) {
        if (settings::settings().clear_palette) s.main_palette.fill({0, 0, 0});
        std::copy_n(global.begin(), has_global ? global_count : 0, s.main_palette.begin());
        const int local_count = 2 << (flags & 7);
        ColourTable local{};
        if (has_local && read_colour_table(in, local_count, local))
            std::copy_n(local.begin(), local_count, s.main_palette.begin());
        platform::set_palette(s.main_palette);
    }
    preview_colour_step();
    if (io.file_error != file_ok) return;

    const int code_size = in.read_byte();
    if (io.file_error != file_ok) return;
    if (code_size < smallest_code_size || code_size > largest_code_size) {
        io.file_error = file_damaged;
        return;
    }
    GifRows rows(width, height, (flags & interlace_flag) != 0);
    decode(in, code_size, rows);
    if (io.file_error == file_ok && !rows.complete()) io.file_error = file_damaged;
}

void write_gif(const std::string& path) {
    FileIo& io = file_io();
    const model::EditingState& s = model::editing();
    io.file_error = file_unusable;
    const int width = s.main_width, height = s.main_height;
    if (!format_holds_size(gif_format_number, width, height) || !io.pixel_source) return;
    BufferedWriter out(path);
    if (!out.is_open()) return;
    io.file_error = file_ok;
    // A picture with a fully transparent colour needs the later version's graphic control
    // extension; any other is written in the first version, as it always was.
    const int transparent_index = io.transparency.first_clear_entry();
    out.write_bytes(reinterpret_cast<const std::uint8_t*>(transparent_index >= 0 ? "GIF89a" : "GIF87a"), 6);
    const platform::Display& screen = platform::display();
    const bool screen_size = settings::settings().save_screen_size_in_gif != 0;
    write_little_endian_16(out, static_cast<std::uint32_t>(screen_size ? screen.screen_width : width));
    write_little_endian_16(out, static_cast<std::uint32_t>(screen_size ? screen.screen_height : height));
    const std::uint8_t screen_rest[] = {screen_flags, 0, 0};
    out.write_bytes(screen_rest, 3);
    for (const platform::RgbColour& c : s.main_palette) {
        const std::uint8_t entry[] = {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                      static_cast<std::uint8_t>(c.b)};
        out.write_bytes(entry, 3);
    }
    if (transparent_index >= 0) {
        const std::uint8_t control[] = {extension_introducer, graphic_control_label, 4, transparent_flag, 0, 0,
                                        static_cast<std::uint8_t>(transparent_index), 0};
        out.write_bytes(control, sizeof control);
    }
    out.write_byte(image_separator);
    std::array<std::uint8_t, 9> descriptor{};
    put_little_endian_16(&descriptor[4], static_cast<std::uint32_t>(width));
    put_little_endian_16(&descriptor[6], static_cast<std::uint32_t>(height));
    descriptor[8] = image_flags;
    out.write_bytes(descriptor.data(), descriptor.size());
    out.write_byte(written_code_size);
    encode(out, width, height);
    out.write_byte(0);
    out.write_byte(trailer);
    io.file_error = out.close() ? file_ok : file_unusable;
}

}  // namespace kelvra::files
