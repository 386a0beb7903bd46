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
#include "files/row_assembly.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::files {

namespace {

constexpr int table_size = 4096;  // codes of at most 12 bits
constexpr int widest_code = 12;
constexpr int smallest_code_size = 2;
constexpr int largest_code_size = 11;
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

// `count` comes from 2 << (0 to 7) and so is at most 256, which the 768 bytes just hold. `table`
// is filled after the whole read has succeeded; a table cut short leaves it as it was.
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
        // An extension is a chain of sub-blocks ended by a zero length. Unknown labels are read
        // through in the same way, since that is how the byte after the chain is found.
        for (std::uint8_t length = in.read_byte(); length != 0 && io.file_error == file_ok; length = in.read_byte()) {
            std::array<std::uint8_t, 255> block{};
            in.read_bytes(block.data(), length);
            // The flags are byte 0 and the colour index is byte 3, hence the minimum of 4 bytes. A
            // later control extension without the flag puts the index back to -1.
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
    explicit CodeInput(BufferedReader& in) : in_(in), io_(file_io()) {}
    bool read(int width, int& code) {
        while (bits_ < width) {
            if (block_left_ == 0) {
                if (ended_) return false;
                block_left_ = in_.read_byte();
                if (io_.file_error != file_ok || block_left_ == 0) {
                    ended_ = true;
                    return false;
                }
            }
            const std::uint8_t byte = in_.read_byte();
            if (io_.file_error != file_ok) {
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
    const FileIo& io_;
    std::uint32_t accumulator_ = 0;
    int bits_ = 0;
    int block_left_ = 0;
    bool ended_ = false;
};

// Every string of the table: its prefix code and last pixel, its length, and where in the decoded
// pixels it was last put out, so that a code's string is copied from there; a string from
// further back than the pixels kept is written by walking its prefixes instead.
struct DecoderTables {
    std::array<std::uint16_t, table_size> prefix{};
    std::array<std::uint8_t, table_size> suffix{};
    std::array<std::uint16_t, table_size> length{};
    std::array<std::int64_t, table_size> position{};
};

// The decoded pixels, gathered into whole rows and kept for a while after they are handed on:
// most strings are copies of pixels decoded shortly before.
class PixelStream {
public:
    PixelStream(int width, int height, RowAssembler& rows)
        : width_(std::max(width, 1)),
          kept_(std::min<std::int64_t>(std::int64_t{width_} * std::max(height, 1), std::int64_t{4} << 20)),
          pixels_(static_cast<std::size_t>(2 * kept_ + width_ + 2 * table_size)),
          rows_(rows) {}
    // The number of pixels decoded so far.
    std::int64_t end() const { return end_; }
    // Whether the pixel at `position` is still kept.
    bool holds(std::int64_t position) const { return position >= first_; }
    const std::uint8_t* at(std::int64_t position) const { return pixels_.data() + (position - first_); }
    // Room for `count` more pixels (at most table_size). Makes room by forgetting the oldest
    // pixels, beyond the last kept_ and those not yet handed on.
    std::uint8_t* room(std::size_t count) {
        if (static_cast<std::size_t>(end_ - first_) + count > pixels_.size()) {
            const std::int64_t keep_from = std::max(first_, std::min(handed_, end_ - kept_));
            std::memmove(pixels_.data(), at(keep_from), static_cast<std::size_t>(end_ - keep_from));
            first_ = keep_from;
        }
        return pixels_.data() + (end_ - first_);
    }
    void added(std::size_t count) {
        end_ += static_cast<std::int64_t>(count);
        if (end_ - handed_ < width_) return;
        const std::int64_t whole = (end_ - handed_) / width_ * width_;
        rows_.put_pixels(at(handed_), static_cast<std::size_t>(whole));
        handed_ += whole;
    }
    // Hands on the pixels of a row begun.
    void finish() {
        rows_.put_pixels(at(handed_), static_cast<std::size_t>(end_ - handed_));
        handed_ = end_;
        rows_.finish();
    }

private:
    int width_;
    std::int64_t kept_;
    std::vector<std::uint8_t> pixels_;  // pixels first_ .. end_ - 1
    std::int64_t first_ = 0, end_ = 0, handed_ = 0;
    RowAssembler& rows_;
};

void decode(BufferedReader& in, int code_size, PixelStream& pixels) {
    FileIo& io = file_io();
    auto tables = std::make_unique<DecoderTables>();
    CodeInput codes(in);
    const int clear = 1 << code_size;
    const int end = clear + 1;
    int width = code_size + 1;
    int next = clear + 2;
    int previous = -1;  // none: the state after a clear, which is also where the data begins
    std::int64_t previous_at = 0;  // where the previous code's string was put out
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
        const std::int64_t at = pixels.end();
        if (previous < 0) {
            // Only a single pixel can follow a clear.
            if (code > clear) {
                io.file_error = file_damaged;
                return;
            }
            *pixels.room(1) = static_cast<std::uint8_t>(code);
            pixels.added(1);
            previous = code;
            previous_at = at;
            first = static_cast<std::uint8_t>(code);
            continue;
        }
        if (code > next) {
            io.file_error = file_damaged;
            return;
        }
        // The code's string; a code not yet in the table is the previous string and its first
        // pixel. A string of the table lies whole before the pixels it is put out to.
        const int known = code == next ? previous : code;
        const bool single = known <= clear;
        const std::size_t known_length = single ? 1 : tables->length[static_cast<std::size_t>(known)];
        const std::size_t length = known_length + (code == next ? 1 : 0);
        std::uint8_t* out = pixels.room(length);
        if (single) {
            out[0] = static_cast<std::uint8_t>(known);
        } else if (const std::int64_t from = tables->position[static_cast<std::size_t>(known)]; pixels.holds(from)) {
            std::memcpy(out, pixels.at(from), known_length);
        } else {
            // Every prefix is a smaller code, so the walk ends at a single pixel.
            int walk = known;
            for (std::size_t i = known_length - 1; walk > clear; --i) {
                out[i] = tables->suffix[static_cast<std::size_t>(walk)];
                walk = tables->prefix[static_cast<std::size_t>(walk)];
            }
            out[0] = static_cast<std::uint8_t>(walk);
        }
        first = out[0];
        if (code == next) out[known_length] = first;
        pixels.added(length);
        if (next < table_size) {
            const auto entry = static_cast<std::size_t>(next);
            tables->prefix[entry] = static_cast<std::uint16_t>(previous);
            tables->suffix[entry] = first;
            tables->length[entry] = static_cast<std::uint16_t>(
                (previous > clear ? tables->length[static_cast<std::size_t>(previous)] : 1) + 1);
            tables->position[entry] = previous_at;
            if (++next > (1 << width) - 1 && width < widest_code) ++width;
        }
        previous = code;
        previous_at = at;
    }
}

// Codes packed least significant bit first into data sub-blocks of up to 255 bytes.
class CodeOutput {
public:
    explicit CodeOutput(BufferedWriter& out) : out_(out) {}
    // Fewer than 8 bits are left waiting after each call. A 9-bit code as the first one gives one
    // byte and leaves 1 bit, which becomes the lowest bit of the next byte.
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
        // An empty sub-block is not written here, because a zero length ends the image data;
        // write_gif writes that terminator itself.
        if (block_[0] > 0) out_.write_bytes(block_.data(), std::size_t{block_[0]} + 1);
        block_[0] = 0;
    }

private:
    void add_byte(std::uint8_t byte) {
        // The length is raised first, so it counts the new byte and is also its index. At 255 the
        // block is full and goes out, length included, as 256 bytes.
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

// The strings already coded, found by hashing their prefix code and last pixel. A slot holds the
// prefix and pixel and the string's code, 0 when empty (no string has code 0): small enough to
// stay in the processor's nearest cache, and emptied at each clear code.
class StringTable {
public:
    StringTable() { clear(); }
    // The code of the string `prefix` + `pixel`, or -1 with the slot where it goes.
    int find(int prefix, std::uint8_t pixel, std::size_t& slot) const {
        const std::uint32_t key = static_cast<std::uint32_t>(prefix) << 8 | pixel;
        // The pixel spread over the high bits and the prefix over the low ones: quick to reckon,
        // and codes are handed out in order, so the slots fill evenly.
        slot = ((std::size_t{pixel} << (slot_bits - 8)) ^ static_cast<std::size_t>(prefix)) & (slot_count - 1);
        for (;;) {
            const std::uint32_t held = slots_[slot];
            if (held == 0) return -1;
            if (held >> code_bits == key) return static_cast<int>(held & code_mask);
            slot = (slot + 1) & (slot_count - 1);
        }
    }
    void add(std::size_t slot, int prefix, std::uint8_t pixel, int code) {
        slots_[slot] = (static_cast<std::uint32_t>(prefix) << 8 | pixel) << code_bits | static_cast<std::uint32_t>(code);
    }
    void clear() { slots_.fill(0); }

private:
    static constexpr int slot_bits = 13;  // twice the 4096 codes, so that probes stay short
    static constexpr std::size_t slot_count = std::size_t{1} << slot_bits;
    static constexpr int code_bits = 12;
    static constexpr std::uint32_t code_mask = table_size - 1;
    std::array<std::uint32_t, slot_count> slots_;
};

// The pixels come a row at a time from the installed pixel source.
void encode(BufferedWriter& out, int width, int height) {
    const int clear = 1 << written_code_size;
    const int end = clear + 1;
    auto strings = std::make_unique<StringTable>();
    CodeOutput codes(out);
    int code_width = written_code_size + 1;
    int next = clear + 2;
    codes.write(clear, code_width);
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(width));
    int prefix = source_row_pointer(0, width, scratch.data())[0];
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = source_row_pointer(y, width, scratch.data());
        for (int x = y == 0 ? 1 : 0; x < width; ++x) {
            const std::uint8_t pixel = row[x];
            std::size_t slot = 0;
            if (const int found = strings->find(prefix, pixel, slot); found >= 0) {
                prefix = found;
                continue;
            }
            strings->add(slot, prefix, pixel, next);
            codes.write(prefix, code_width);
            if (++next > table_size - 1) {
                codes.write(clear, code_width);
                code_width = written_code_size + 1;
                next = clear + 2;
                strings->clear();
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

// Looks at the signature alone; a file with a valid one may still turn out to hold no image in
// read_gif.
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
    RowAssembler rows(width, height, (flags & interlace_flag) != 0);
    PixelStream pixels(width, height, rows);
    decode(in, code_size, pixels);
    pixels.finish();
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
