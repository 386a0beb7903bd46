/*
 * Recognises, reads and writes a colour table that has no signature, so its length alone, 768 or
 * 772 bytes, identifies it. Reading gathers either the colours or a reason for refusal in one
 * PaletteColours, hands that to take_palette_colours, and sets the transparent colour last, once
 * file_error shows success. Writing produces the 772-byte form.
 */
#include "files/act.h"

#include <algorithm>

#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/file_start.h"
#include "files/palette_exchange.h"
#include "model/editing_state.h"

namespace kelvra::files {

namespace {

constexpr std::size_t table_size = 256 * 3;
constexpr std::size_t counted_size = table_size + 4;
constexpr std::uint32_t no_transparent_colour = 0xFFFF;

bool has_act_size(long long size) {
    return size == static_cast<long long>(table_size) || size == static_cast<long long>(counted_size);
}

}  // namespace

// Needs just the size, so no bytes are asked for.
bool test_act(const std::string& path) {
    const FileStart file = read_file_start(path, 0);
    return file.opened && has_act_size(file.size);
}

void read_act(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    // One byte more than the longest valid file is asked for, so that a file of 773 bytes or more
    // fails the size check instead of passing as 772.
    const FileStart file = read_file_start(path, counted_size + 1);
    if (!file.opened) return;
    const std::vector<std::uint8_t>& bytes = file.bytes;
    PaletteColours read;
    int colours = 256;
    std::uint32_t transparent = no_transparent_colour;
    if (!has_act_size(static_cast<long long>(bytes.size()))) {
        read.refusal = "it is " + std::to_string(std::max(file.size, static_cast<long long>(bytes.size()))) +
                       " bytes long, and an ACT palette 768 or 772";
    } else if (bytes.size() == counted_size) {
        // The count sits at bytes 768 and 769, the index at 770 and 771.
        colours = big_endian_16(&bytes[table_size]);
        transparent = big_endian_16(&bytes[table_size + 2]);
        if (colours < 1 || colours > 256)
            read.refusal = "its colour count is " + std::to_string(colours) + ", where 1 to 256 fit";
    }
    // A refused file adds no colours but still goes to take_palette_colours, with the reason in
    // refusal.
    if (read.refusal.empty())
        for (int i = 0; i < colours; ++i) {
            const std::uint8_t* c = &bytes[static_cast<std::size_t>(i) * 3];
            read.add({c[0], c[1], c[2]});
        }
    take_palette_colours(read);
    // The transparent colour belongs to the picture the palette colours, not to the brush or to a
    // preview.
    if (io.file_error == file_ok && transparent < 256 &&
        (io.target == LoadTarget::picture || io.target == LoadTarget::conversion))
        model::editing().main_transparency = model::Transparency::with_clear_entry(static_cast<int>(transparent));
}

void write_act(const std::string& path) {
    std::string file(counted_size, '\0');
    for (int i = 0; i < 256; ++i) {
        const platform::RgbColour c = entry_to_write(i);
        file[static_cast<std::size_t>(i) * 3] = static_cast<char>(c.r);
        file[static_cast<std::size_t>(i) * 3 + 1] = static_cast<char>(c.g);
        file[static_cast<std::size_t>(i) * 3 + 2] = static_cast<char>(c.b);
    }
    // Only one index fits, so further clear entries are not stored; a negative result means none
    // and becomes 0xFFFF.
    const int clear = file_io().transparency.first_clear_entry();
    const auto bytes = reinterpret_cast<std::uint8_t*>(file.data());
    put_big_endian_16(bytes + table_size, 256);
    put_big_endian_16(bytes + table_size + 2, clear >= 0 ? static_cast<std::uint32_t>(clear) : no_transparent_colour);
    write_palette_file(path, file);
}

}  // namespace kelvra::files
