#include "files/pi1_pc1.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "files/act.h"
#include "files/buffered_io.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/file_start.h"
#include "files/kiss.h"
#include "files/pal.h"
#include "files/palette_files.h"
#include "model/editing_state.h"

namespace kelvra::files {

namespace {

constexpr int pi1_format_number = 8;
constexpr int pc1_format_number = 9;

constexpr int atari_width = 320;
constexpr int atari_height = 200;
constexpr std::size_t line_bytes = 160;
constexpr std::size_t plane_bytes = line_bytes / 4;  // one plane of a PC1 line
constexpr std::size_t image_bytes = line_bytes * atari_height;
constexpr std::size_t palette_at = 2;
constexpr std::size_t header_bytes = 34;  // resolution word and 16 palette words
constexpr std::size_t pi1_size = header_bytes + image_bytes;
constexpr std::size_t pi1_padded_size = pi1_size + 32;
constexpr std::size_t pc1_tail_bytes = 16;
// The most a packed stream can take for 32000 bytes: a packet never needs more than twice its bytes.
constexpr std::size_t pc1_longest_stream = 2 * image_bytes;
// A busy picture packs to more than the 32000 bytes it unpacks to, as other packers make it too:
// the longest file is the longest stream with the header and the tail.
constexpr std::size_t pc1_largest_size = header_bytes + pc1_longest_stream + pc1_tail_bytes;
// A PI1 cut short holds at least its header and one whole line.
constexpr std::size_t pi1_shortest_cut = header_bytes + line_bytes;

// Limits for the packer alone: unpack_pc1_image also takes literals of up to 128 bytes and runs of
// up to 129.
constexpr std::size_t longest_literal = 40;
constexpr std::size_t longest_run = 39;

void load_palette_words(const std::uint8_t* bytes) {
    model::EditingState& s = model::editing();
    clear_palette_if_asked(s.main_palette);
    std::array<std::uint16_t, atari_colour_count> words{};
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = big_endian_16(bytes + 2 * i);
    const AtariPalette colours = atari_colours(words);
    std::copy(colours.begin(), colours.end(), s.main_palette.begin());
    show_loaded_palette();
}

void put_palette(std::uint8_t* bytes) {
    const model::EditingState& s = model::editing();
    AtariPalette colours{};
    std::copy_n(s.main_palette.begin(), colours.size(), colours.begin());
    const std::array<std::uint16_t, atari_colour_count> words = atari_palette_words(colours);
    for (std::size_t i = 0; i < words.size(); ++i) put_big_endian_16(bytes + 2 * i, words[i]);
}

// The palette words keep their top four bits clear.
bool plausible_palette(const std::uint8_t* bytes) {
    for (std::size_t i = 0; i < atari_colour_count; ++i)
        if (bytes[2 * i] >> 4 != 0) return false;
    return true;
}

// The 320 pixels of line y, 0 outside the picture, cut to 4 bits.
std::array<std::uint8_t, atari_width> source_line(int y) {
    const model::EditingState& s = model::editing();
    const PixelSource source = file_io().pixel_source;
    std::array<std::uint8_t, atari_width> line{};
    if (y < s.main_height)
        for (int x = 0; x < std::min(atari_width, s.main_width); ++x)
            line[static_cast<std::size_t>(x)] = source(x, y) & 15;
    return line;
}

bool begin_atari_picture(long long size, int format_number, bool every_pixel_delivered) {
    FileIo& io = file_io();
    io.file_error = file_ok;
    begin_picture(atari_width, atari_height, size, format_number, false, every_pixel_delivered);
    if (io.file_error != file_ok) return false;
    model::EditingState& s = model::editing();
    s.main_width = atari_width;
    s.main_height = atari_height;
    return true;
}

bool write_at_once(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    BufferedWriter out(path);
    if (!out.is_open()) return false;
    out.write_bytes(bytes.data(), bytes.size());
    return out.close();
}

}  // namespace

namespace {

constexpr int ste_extra_bits = 0x888;  // the low bit of each STE component, above its other three

int st_level(int value) { return (value * 255 + 3) / 7; }
int nearest_st_value(int component) { return (component * 7 + 127) / 255; }
int nearest_ste_value(int component) { return (component * 15 + 127) / 255; }

}  // namespace

std::array<std::uint16_t, atari_colour_count> atari_palette_words(const AtariPalette& colours) {
    bool st_levels = true;
    for (const platform::RgbColour& c : colours)
        for (const int component : {c.r, c.g, c.b})
            st_levels = st_levels && st_level(nearest_st_value(clamp_component(component))) == component;
    const auto field = [st_levels](int component) {
        const int value = clamp_component(component);
        if (st_levels) return nearest_st_value(value);
        const int ste = nearest_ste_value(value);
        return ste >> 1 | (ste & 1) << 3;
    };
    std::array<std::uint16_t, atari_colour_count> words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(field(colours[i].r) << 8 | field(colours[i].g) << 4 | field(colours[i].b));
    return words;
}

AtariPalette atari_colours(const std::array<std::uint16_t, atari_colour_count>& words) {
    bool ste = false;
    for (const std::uint16_t word : words) ste = ste || (word & ste_extra_bits) != 0;
    const auto component = [ste](int field) {
        return ste ? ((field & 7) << 1 | (field >> 3 & 1)) * 17 : st_level(field & 7);
    };
    AtariPalette colours{};
    for (std::size_t i = 0; i < words.size(); ++i)
        colours[i] = {component(words[i] >> 8 & 15), component(words[i] >> 4 & 15), component(words[i] & 15)};
    return colours;
}

namespace {

void pack_segment(const std::uint8_t* image, std::size_t size, std::vector<std::uint8_t>& packed) {
    const auto literal = [&](std::size_t from, std::size_t to) {  // bytes from .. to inclusive
        packed.push_back(static_cast<std::uint8_t>(to - from));
        packed.insert(packed.end(), image + from, image + to + 1);
    };
    std::size_t p = 0;
    while (p < size) {
        if (size - p < 3) {
            literal(p, size - 1);
            break;
        }
        // The first place from p where three equal bytes start, within the longest literal. With
        // fewer than three bytes after k none can start there: the literal takes them too.
        std::size_t k = p;
        bool run = false;
        for (;;) {
            if (image[k] == image[k + 1] && image[k] == image[k + 2]) {
                run = true;
                break;
            }
            if (k - p + 1 == longest_literal) break;
            if (size - k - 1 < 3) {
                k = std::min(size - 1, p + longest_literal - 1);
                break;
            }
            ++k;
        }
        // A run found after other bytes goes to the literal with its first byte.
        if (k > p || !run) {
            literal(p, k);
            p = k + 1;
            continue;
        }
        std::size_t length = 1;
        while (length < longest_run && p + length < size && image[p + length] == image[p]) ++length;
        packed.push_back(static_cast<std::uint8_t>(257 - length));
        packed.push_back(image[p]);
        p += length;
    }
}

}  // namespace

std::vector<std::uint8_t> pack_pc1_image(const std::uint8_t* image, std::size_t size) {
    std::vector<std::uint8_t> packed;
    for (std::size_t at = 0; at < size; at += plane_bytes) pack_segment(image + at, std::min(plane_bytes, size - at), packed);
    return packed;
}

Unpacked unpack_pc1_image(const std::uint8_t* packed, std::size_t length, std::uint8_t* image, std::size_t size,
                          std::size_t& made) {
    std::size_t at = 0;
    made = 0;
    // Ends as soon as the image is full, so the 16 bytes that write_pc1 adds after the stream are
    // not examined.
    while (made < size) {
        if (at >= length) return Unpacked::cut_short;
        const std::uint8_t control = packed[at++];
        if (control < 128) {
            const std::size_t count = control + 1u, room = size - made;
            const std::size_t present = std::min(count, length - at);
            // A literal is limited by the bytes left in the stream and by the room left in the
            // image. With 40 announced, 25 present and 100 free, 25 are copied and the result is
            // cut_short.
            const std::size_t kept = std::min(present, room);
            std::memcpy(image + made, packed + at, kept);
            made += kept;
            at += present;
            if (count > room) return Unpacked::overflowed;
            if (present < count) return Unpacked::cut_short;
        } else {
            if (at >= length) return Unpacked::cut_short;
            // Control 128 stands for 129 bytes, 255 for 2.
            const std::size_t count = 257u - control, room = size - made;
            std::memset(image + made, packed[at++], std::min(count, room));
            made += std::min(count, room);
            if (count > room) return Unpacked::overflowed;
        }
    }
    return Unpacked::whole;
}

bool test_pi1(const std::string& path) {
    const FileStart start = read_file_start(path, header_bytes);
    if (!start.opened || start.bytes.size() < 2 || start.bytes[0] != 0 || start.bytes[1] != 0) return false;
    if (start.size == static_cast<long long>(pi1_size) || start.size == static_cast<long long>(pi1_padded_size)) return true;
    // A file cut short is taken for one only with a whole line and a palette of clear top bits,
    // and never when it is a whole palette file of the formats tested after this one.
    return start.size >= static_cast<long long>(pi1_shortest_cut) && start.size < static_cast<long long>(pi1_size) &&
           plausible_palette(&start.bytes[palette_at]) && !test_kcf(path) && !test_pal(path) &&
           !test_act(path);
}

void read_pi1(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    const FileStart start = read_file_start(path, pi1_size);
    if (!start.opened || start.bytes.size() < header_bytes) return;
    const std::vector<std::uint8_t>& file = start.bytes;
    // A file cut short gives the lines it holds whole.
    const int lines = static_cast<int>((file.size() - header_bytes) / line_bytes);
    if (!begin_atari_picture(start.size, pi1_format_number, lines == atari_height)) return;
    load_palette_words(&file[palette_at]);
    std::array<std::uint8_t, atari_width> line{};
    for (int y = 0; y < lines; ++y) {
        const std::uint8_t* groups = &file[header_bytes + static_cast<std::size_t>(y) * line_bytes];
        for (int x = 0; x < atari_width; ++x) {
            const std::uint8_t* words = groups + static_cast<std::size_t>(x / 16) * 8;
            const int bit = 15 - x % 16;
            int colour = 0;
            for (int plane = 3; plane >= 0; --plane) colour = colour << 1 | (big_endian_16(words + 2 * plane) >> bit & 1);
            line[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour);
        }
        row_sink(y, line.data(), atari_width);
    }
    if (lines < atari_height) io.file_error = file_damaged;
}

void write_pi1(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    if (!io.pixel_source) return;
    // The zeroed bytes already give the resolution word 0, and the loop below has to set just the
    // one bits.
    std::vector<std::uint8_t> file(pi1_size);
    put_palette(&file[palette_at]);
    for (int y = 0; y < atari_height; ++y) {
        const std::array<std::uint8_t, atari_width> line = source_line(y);
        std::uint8_t* groups = &file[header_bytes + static_cast<std::size_t>(y) * line_bytes];
        for (int x = 0; x < atari_width; ++x) {
            std::uint8_t* words = groups + static_cast<std::size_t>(x / 16) * 8;
            // Bits 15 to 8 lie in the first byte of a word: pixel 3 has bit 12 and sets 1 << 4 in
            // byte 0, pixel 10 has bit 5 and sets 1 << 5 in byte 1.
            const int bit = 15 - x % 16;
            for (int plane = 0; plane < 4; ++plane)
                if (line[static_cast<std::size_t>(x)] >> plane & 1) words[2 * plane + (bit < 8 ? 1 : 0)] |= static_cast<std::uint8_t>(1 << bit % 8);
        }
    }
    io.file_error = file_ok;
    if (!write_at_once(path, file)) io.file_error = file_unusable;
}

bool test_pc1(const std::string& path) {
    const FileStart start = read_file_start(path, 2);
    if (!start.whole()) return false;
    // test_pi1 wants 0 in the first byte, so no file passes both tests. Packed length varies,
    // hence an upper limit instead of an exact size.
    return start.size <= static_cast<long long>(pc1_largest_size) && start.bytes[0] == 0x80 && start.bytes[1] == 0x00;
}

void read_pc1(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    // Never more than the longest packed stream is needed; anything after it is not looked at.
    const FileStart start = read_file_start(path, header_bytes + pc1_longest_stream);
    const std::vector<std::uint8_t>& file = start.bytes;
    const std::size_t length = file.size();
    const long long size = start.size;
    // A file shorter than the amount asked for is normal here; just the header has to be complete.
    if (!start.opened || length < header_bytes) return;
    // The whole image is unpacked first, so that the page is made knowing what the file holds.
    std::vector<std::uint8_t> image(image_bytes);
    std::size_t made = 0;
    const Unpacked result = unpack_pc1_image(file.data() + header_bytes, length - header_bytes, image.data(), image.size(), made);
    if (!begin_atari_picture(size, pc1_format_number, result != Unpacked::cut_short)) return;
    load_palette_words(&file[palette_at]);
    // Only whole lines are delivered: a line short of its last planes would show wrong colours.
    const int lines = static_cast<int>(made / line_bytes);
    std::array<std::uint8_t, atari_width> line{};
    for (int y = 0; y < lines; ++y) {
        const std::uint8_t* planes = &image[static_cast<std::size_t>(y) * line_bytes];
        for (int x = 0; x < atari_width; ++x) {
            // Each plane is 40 bytes in a row with the leftmost pixel in bit 7: pixel 17 is bit 6
            // of the bytes at offsets 2, 42, 82 and 122.
            const std::size_t at = static_cast<std::size_t>(x) / 8;
            const int bit = 7 - x % 8;
            int colour = 0;
            for (int plane = 3; plane >= 0; --plane)
                colour = colour << 1 | (planes[static_cast<std::size_t>(plane) * plane_bytes + at] >> bit & 1);
            line[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour);
        }
        row_sink(y, line.data(), atari_width);
    }
    // Packed data that claims more than the image, or ends before it, is damage: what it gave is
    // kept and the picture counts as loaded, so that it never stays on under another file's name.
    if (result != Unpacked::whole) io.file_error = file_damaged;
}

void write_pc1(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    if (!io.pixel_source) return;
    std::vector<std::uint8_t> image(image_bytes);
    for (int y = 0; y < atari_height; ++y) {
        const std::array<std::uint8_t, atari_width> line = source_line(y);
        std::uint8_t* planes = &image[static_cast<std::size_t>(y) * line_bytes];
        for (int x = 0; x < atari_width; ++x)
            for (int plane = 0; plane < 4; ++plane)
                if (line[static_cast<std::size_t>(x)] >> plane & 1)
                    planes[static_cast<std::size_t>(plane) * plane_bytes + static_cast<std::size_t>(x) / 8] |=
                        static_cast<std::uint8_t>(0x80 >> x % 8);
    }
    std::vector<std::uint8_t> file(header_bytes);
    file[0] = 0x80;
    put_palette(&file[palette_at]);
    const std::vector<std::uint8_t> packed = pack_pc1_image(image.data(), image.size());
    file.insert(file.end(), packed.begin(), packed.end());
    file.insert(file.end(), pc1_tail_bytes, 0);
    io.file_error = file_ok;
    if (!write_at_once(path, file)) io.file_error = file_unusable;
}

}  // namespace kelvra::files
