#include "files/pal.h"

#include <array>
#include <cstdio>

#include "core/editing_state.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/palette_files.h"

namespace kelvra::files {

namespace {

// The bytes of the file and how many of them it holds.
std::size_t read_palette_bytes(const std::string& path, std::array<std::uint8_t, palette_words_size>& bytes,
                               long long& size, bool& opened) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    opened = file != nullptr;
    if (!file) return 0;
    const std::size_t length = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fseek(file, 0, SEEK_END);
    size = std::ftell(file);
    std::fclose(file);
    return length;
}

}  // namespace

// Any file of 3072 bytes has the size; only one whose every component is a palette value is
// taken for a palette.
bool test_pal(const std::string& path) {
    std::array<std::uint8_t, palette_words_size> bytes{};
    long long size = 0;
    bool opened = false;
    if (read_palette_bytes(path, bytes, size, opened) != bytes.size() || size != static_cast<long long>(bytes.size()))
        return false;
    for (std::size_t at = 0; at < bytes.size(); at += 4)
        if (little_endian_32(&bytes[at]) > 255) return false;
    return true;
}

void read_pal(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    std::array<std::uint8_t, palette_words_size> bytes{};
    long long size = 0;
    bool opened = false;
    const std::size_t length = read_palette_bytes(path, bytes, size, opened);
    if (!opened) return;
    // A file cut short keeps the entries it holds whole.
    io.file_error = length == bytes.size() ? file_ok : file_damaged;
    get_palette_words(bytes.data(), static_cast<int>(length / 12), core::editing().main_palette);
    finish_palette_file();
}

void write_pal(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    std::array<std::uint8_t, palette_words_size> bytes{};
    put_palette_words(bytes.data(), core::editing().main_palette);
    BufferedWriter out(path);
    if (!out.is_open()) return;
    io.file_error = file_ok;
    out.write_bytes(bytes.data(), bytes.size());
    if (!out.close()) io.file_error = file_unusable;
}

}  // namespace kelvra::files
