/*
 * Loads and saves pictures made of a fixed header with the palette, a chain of small extension
 * blocks, and pixels run-length encoded with two marker bytes that the header names. Loading
 * checks the header and walks the blocks before it asks for a page, then applies comment, colours
 * and palette, and feeds the codes to a RowAssembler. Saving passes over the source rows twice:
 * the first pass counts colours so that the markers can be chosen, the second joins equal pixels
 * into runs. The outcome is left in the shared file_error, which the reading loops also watch to
 * know when to stop.
 */
#include "files/pkm.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/buffered_io.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/row_assembly.h"
#include "model/editing_state.h"
#include "platform/platform.h"

namespace kelvra::files {

namespace {

// 10 bytes of signature, markers and size, 256 x 3 palette components of 4 bytes (3072), and the
// 2-byte length of the blocks at 3082: 3084 in all.
constexpr std::size_t header_size = 3084;
constexpr std::size_t palette_offset = 10;
constexpr std::size_t jump_offset = 3082;
// The greatest counts that fit the one-byte and the two-byte count of a run code.
constexpr int longest_short_run = 255;
constexpr int longest_long_run = 65535;

enum BlockType : std::uint8_t { comment_block = 0, screen_size_block = 1, back_colour_block = 2 };

// What the extension blocks said, held back until the page exists. The flags tell a block that was
// absent from one that stored zero.
struct Blocks {
    std::string comment;
    bool has_screen_size = false;
    int screen_width = 0, screen_height = 0;
    bool has_back_colour = false;
    std::uint8_t back_colour = 0;
};

// Reads the extension blocks, which must fill exactly `jump` bytes; false on any problem.
bool read_blocks(BufferedReader& in, int jump, Blocks& blocks) {
    const FileIo& io = file_io();
    int consumed = 0;
    while (consumed < jump && io.file_error == file_ok) {
        const std::uint8_t type = in.read_byte();
        const std::uint8_t length = in.read_byte();
        // Two bytes for type and length, then the data. A block that runs past `jump` ends the
        // loop with consumed greater than jump, which the last comparison refuses; a negative jump
        // fails there too, and a jump of 0 means no blocks.
        consumed += 2 + length;
        if (io.file_error != file_ok) break;
        // Room for the greatest length one byte can state, so no block can overrun it. Blocks of
        // other types are read in here as well, and so passed over.
        std::array<std::uint8_t, 255> data{};
        if (!in.read_bytes(data.data(), length)) break;
        if (type == comment_block) {
            blocks.comment.assign(reinterpret_cast<const char*>(data.data()),
                                  std::min<std::size_t>(length, model::comment_capacity));
            // Ends the text at its first zero byte, if it has one.
            blocks.comment.resize(std::strlen(blocks.comment.c_str()));
        } else if (type == screen_size_block) {
            if (length != 4) return false;
            blocks.has_screen_size = true;
            blocks.screen_width = little_endian_16(data.data());
            blocks.screen_height = little_endian_16(data.data() + 2);
        } else if (type == back_colour_block) {
            if (length != 1) return false;
            blocks.has_back_colour = true;
            blocks.back_colour = data[0];
        }
    }
    return io.file_error == file_ok && consumed == jump;
}

// Decodes until packed_size bytes are used, the picture is full or reading fails. A code is
// pack_1, colour, count; or pack_2, colour, high count, low count; any other byte is one pixel of
// that colour.
void unpack(BufferedReader& in, long long packed_size, std::uint8_t pack_1, std::uint8_t pack_2, int width,
            int height) {
    FileIo& io = file_io();
    RowAssembler rows(width, height);
    long long consumed = 0;
    while (consumed < packed_size && io.file_error == file_ok && !rows.complete()) {
        // Whole codes from the bytes at hand (a code takes at most four); one at a time through
        // read_byte where the buffer ends, or the file does.
        const std::uint8_t* bytes = in.buffered_bytes();
        const std::size_t at_hand = in.buffered();
        std::size_t used = 0;
        // With four bytes at hand even the longest code is whole, so the bytes after a marker need
        // no check of their own.
        while (used + 4 <= at_hand && consumed < packed_size && !rows.complete()) {
            const std::uint8_t byte = bytes[used];
            if (byte == pack_1) {
                rows.put_run(bytes[used + 1], bytes[used + 2]);
                used += 3;
                consumed += 3;
            } else if (byte == pack_2) {
                // The count has its high byte first, unlike the header's numbers: bytes 1 and 44
                // make a run of 300.
                rows.put_run(bytes[used + 1], bytes[used + 2] * 256 + bytes[used + 3]);
                used += 4;
                consumed += 4;
            } else {
                rows.put(byte);
                used += 1;
                consumed += 1;
            }
        }
        // Must come before read_byte below, which has to go on at the first byte not yet decoded.
        in.skip_buffered(used);
        // The inner loop may have stopped because the work is done; another read would then take a
        // byte that is not part of the packed data.
        if (consumed >= packed_size || rows.complete()) break;
        const std::uint8_t byte = in.read_byte();
        if (byte == pack_1) {
            const std::uint8_t colour = in.read_byte();
            const std::uint8_t count = in.read_byte();
            // Checked only after all bytes of the code are read, so a run whose colour or count is
            // missing is not drawn.
            if (io.file_error == file_ok) rows.put_run(colour, count);
            consumed += 3;
        } else if (byte == pack_2) {
            const std::uint8_t colour = in.read_byte();
            const std::uint8_t high = in.read_byte();
            const std::uint8_t low = in.read_byte();
            if (io.file_error == file_ok) rows.put_run(colour, high * 256 + low);
            consumed += 4;
        } else if (io.file_error == file_ok) {
            rows.put(byte);
            consumed += 1;
        }
    }
    rows.finish();
    // A file cut short keeps the pixels read, but says it is incomplete.
    if (io.file_error == file_ok && !rows.complete()) io.file_error = file_damaged;
}

// Adds how often each colour occurs in the row; four tables side by side, so that runs of one
// colour do not wait on the same counter.
void count_colours(const std::uint8_t* row, int width, std::array<std::int64_t, 256>& counts) {
    // Made anew for each row, so a counter holds at most `width` and 32 bits are enough; the
    // picture's totals gather in the 64-bit counts.
    std::array<std::array<std::uint32_t, 256>, 4> part{};
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        ++part[0][row[x]];
        ++part[1][row[x + 1]];
        ++part[2][row[x + 2]];
        ++part[3][row[x + 3]];
    }
    for (; x < width; ++x) ++part[0][row[x]];
    for (std::size_t c = 0; c < 256; ++c) counts[c] += part[0][c] + part[1][c] + part[2][c] + part[3][c];
}

// The least-used colours become the run markers: runs of them cost three bytes even when short.
std::array<std::uint8_t, 2> choose_markers(const std::array<std::int64_t, 256>& counts) {
    std::int64_t best = 1000000;
    int pack_1 = 1;
    // The strict comparison keeps the lowest of equally rare colours: if 0 to 4 occur and 5 to 255
    // do not, the markers are 5 and 6. This search starts at 1, so pack_1 is never 0 and differs
    // from pack_2 even where that keeps its starting value.
    for (int i = 1; i < 256; ++i)
        if (counts[static_cast<std::size_t>(i)] < best) {
            best = counts[static_cast<std::size_t>(i)];
            pack_1 = i;
        }
    best = 1000000;
    int pack_2 = 0;
    for (int i = 0; i < 256; ++i)
        if (i != pack_1 && counts[static_cast<std::size_t>(i)] < best) {
            best = counts[static_cast<std::size_t>(i)];
            pack_2 = i;
        }
    return {static_cast<std::uint8_t>(pack_1), static_cast<std::uint8_t>(pack_2)};
}

// A marker colour is written as a run even for a single pixel, since its bare byte would be read
// as the start of a code. For other colours two pixels are shorter bare (2 bytes against 3). 300
// pixels of colour 7 become pack_2, 7, 1, 44.
inline void write_run(BufferedWriter& out, std::uint8_t pack_1, std::uint8_t pack_2, std::uint8_t colour, int count) {
    const bool marker = colour == pack_1 || colour == pack_2;
    if (!marker && count <= 2) {
        for (int i = 0; i < count; ++i) out.write_byte(colour);
    } else if (count <= longest_short_run) {
        const std::uint8_t run[] = {pack_1, colour, static_cast<std::uint8_t>(count)};
        out.write_bytes(run, 3);
    } else {
        const std::uint8_t run[] = {pack_2, colour, static_cast<std::uint8_t>(count >> 8),
                                    static_cast<std::uint8_t>(count)};
        out.write_bytes(run, 4);
    }
}

}  // namespace

// Asks for a complete header, the signature with its zero fourth byte, and a size that is not
// zero; negative sizes are turned down in read_pkm.
bool test_pkm(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::array<std::uint8_t, header_size> header{};
    const bool read = std::fread(header.data(), 1, header_size, file) == header_size;
    std::fclose(file);
    return read && std::memcmp(header.data(), "PKM\0", 4) == 0 && signed_little_endian_16(&header[6]) != 0 &&
           signed_little_endian_16(&header[8]) != 0;
}

void read_pkm(const std::string& path) {
    FileIo& io = file_io();
    // Has to be set before the first read: read_blocks goes through its loop only while this is
    // file_ok.
    io.file_error = file_ok;
    BufferedReader in(path);
    std::array<std::uint8_t, header_size> header{};
    if (!in.is_open() || !in.read_bytes(header.data(), header_size)) {
        io.file_error = file_unusable;
        return;
    }
    const long long size = in.file_size();
    const std::uint8_t pack_1 = header[4], pack_2 = header[5];
    const int width = signed_little_endian_16(&header[6]), height = signed_little_endian_16(&header[8]);
    const int jump = signed_little_endian_16(&header[jump_offset]);
    Blocks blocks;
    // Nothing has been delivered yet, so bad blocks or sizes leave the picture untouched.
    if (!read_blocks(in, jump, blocks) || width < 1 || height < 1) {
        // read_blocks can refuse a block for its length without setting an error, so it is set
        // here.
        io.file_error = file_unusable;
        return;
    }
    model::EditingState& s = model::editing();
    // The selector's preview shows the comment as it begins; every other target takes it once the
    // picture has its page, so that the page kept for undo keeps its own comment.
    if (io.target == LoadTarget::selector_preview) s.main_comment = blocks.comment;
    begin_picture(width, height, size, pkm_format_number, false);
    if (io.file_error != file_ok) return;
    s.main_comment = blocks.comment;
    if (blocks.has_screen_size) {
        io.stored_screen_width = blocks.screen_width;
        io.stored_screen_height = blocks.screen_height;
    }
    // Without such a block the current back colour stays.
    if (blocks.has_back_colour) s.back_colour = blocks.back_colour;
    for (std::size_t i = 0; i < 256; ++i) {
        auto component = [&](std::size_t channel) {
            const auto stored = static_cast<std::int32_t>(little_endian_32(&header[palette_offset + (i * 3 + channel) * 4]));
            // Stored components run from 0 to 63 and are brought up by 4, so the brightest loads
            // as 252. Values outside are clamped first: 200 counts as 63, and one with its top bit
            // set is negative and counts as 0.
            return std::clamp(stored, 0, 63) * 4;
        };
        s.main_palette[i] = {component(0), component(1), component(2)};
    }
    platform::set_palette(s.main_palette);
    preview_colour_step();
    // What the file holds after header and blocks is packed data. By now read_blocks has shown
    // that jump is not negative and is exactly what was read.
    unpack(in, size - static_cast<long long>(header_size) - jump, pack_1, pack_2, width, height);
}

void write_pkm(const std::string& path) {
    FileIo& io = file_io();
    const model::EditingState& s = model::editing();
    // Stands until the output file is open, so each early return reports failure.
    io.file_error = file_unusable;
    const int width = s.main_width, height = s.main_height;
    if (!format_holds_size(pkm_format_number, width, height) || !io.pixel_source) return;
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(width));
    std::array<std::int64_t, 256> counts{};
    // The whole picture is counted before anything is written, because the markers go into the
    // header ahead of the pixels.
    for (int y = 0; y < height; ++y) count_colours(source_row_pointer(y, width, scratch.data()), width, counts);
    const auto [pack_1, pack_2] = choose_markers(counts);
    const std::string comment = s.main_comment.substr(0, model::comment_capacity);

    std::array<std::uint8_t, header_size> header{};
    // The fourth signature byte stays zero from the initialiser, and test_pkm requires it.
    std::memcpy(header.data(), "PKM", 3);
    header[4] = pack_1;
    header[5] = pack_2;
    put_little_endian_16(&header[6], static_cast<std::uint32_t>(width));
    put_little_endian_16(&header[8], static_cast<std::uint32_t>(height));
    for (std::size_t i = 0; i < 256; ++i) {
        const platform::RgbColour& c = s.main_palette[i];
        const int components[] = {c.r, c.g, c.b};
        for (std::size_t channel = 0; channel < 3; ++channel)
            put_little_endian_32(&header[palette_offset + (i * 3 + channel) * 4],
                                 static_cast<std::uint32_t>(std::clamp(components[channel] / 4, 0, 63)));
    }
    // The blocks written below must add up to this: 2 + 4 for the screen size and 2 + 1 for the
    // back colour make 9, and a comment adds 2 and its length. A comment of 20 bytes gives 31.
    // read_blocks refuses a file where the sum differs.
    put_little_endian_16(&header[jump_offset], comment.empty() ? 9u : static_cast<std::uint32_t>(comment.size() + 11));

    BufferedWriter out(path);
    if (!out.is_open()) return;
    io.file_error = file_ok;
    out.write_bytes(header.data(), header.size());
    if (!comment.empty()) {
        out.write_byte(comment_block);
        // The length has a single byte, so this relies on model::comment_capacity being no more
        // than 255.
        out.write_byte(static_cast<std::uint8_t>(comment.size()));
        out.write_bytes(reinterpret_cast<const std::uint8_t*>(comment.data()), comment.size());
    }
    const platform::Display& screen = platform::display();
    out.write_byte(screen_size_block);
    out.write_byte(4);
    write_little_endian_16(out, static_cast<std::uint32_t>(screen.screen_width));
    write_little_endian_16(out, static_cast<std::uint32_t>(screen.screen_height));
    out.write_byte(back_colour_block);
    out.write_byte(1);
    out.write_byte(s.back_colour);

    // Runs go on from one row into the next.
    std::uint8_t colour = source_row_pointer(0, width, scratch.data())[0];
    // Starts at 0 because the loop counts the first pixel itself; that pixel equals `colour`, so
    // no empty run is written.
    int count = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = source_row_pointer(y, width, scratch.data());
        for (int x = 0; x < width;) {
            const std::uint8_t pixel = row[x];
            // A full run is written out even if the colour goes on: 70000 equal pixels become runs
            // of 65535 and 4465.
            if (pixel != colour || count == longest_long_run) {
                write_run(out, pack_1, pack_2, colour, count);
                colour = pixel;
                count = 0;
            }
            // The rest of the run inside this row, as far as a long run reaches.
            int end = x + 1;
            // With 65530 counted and x at 10 the limit is 15, so five more pixels fill the run to
            // 65535. The sum is made in 64 bits so that it cannot overflow near the top of int.
            const int limit = static_cast<int>(std::min<std::int64_t>(width, std::int64_t{x} + longest_long_run - count));
            while (end < limit && row[end] == colour) ++end;
            count += end - x;
            x = end;
        }
    }
    // The loop writes a run only when the next one begins, so the last is still waiting here.
    write_run(out, pack_1, pack_2, colour, count);
    io.file_error = out.close() ? file_ok : file_unusable;
}

}  // namespace kelvra::files
