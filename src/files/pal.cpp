#include "files/pal.h"

#include <array>

#include "files/buffered_io.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/file_start.h"
#include "files/palette_files.h"
#include "model/editing_state.h"

namespace kelvra::files {

// Any file of 3072 bytes has the size; only one whose every component is a palette value is
// taken for a palette.
bool test_pal(const std::string& path) {
    const FileStart file = read_file_start(path, palette_words_size);
    if (!file.whole() || file.size != static_cast<long long>(palette_words_size)) return false;
    const std::vector<std::uint8_t>& bytes = file.bytes;
    for (std::size_t at = 0; at < bytes.size(); at += 4)
        if (little_endian_32(&bytes[at]) > 255) return false;
    return true;
}

void read_pal(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    const FileStart file = read_file_start(path, palette_words_size);
    if (!file.opened) return;
    // A file cut short keeps the entries it holds whole.
    io.file_error = file.whole() ? file_ok : file_damaged;
    get_palette_words(file.bytes.data(), static_cast<int>(file.bytes.size() / 12), model::editing().main_palette);
    finish_palette_file();
}

void write_pal(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    std::array<std::uint8_t, palette_words_size> bytes{};
    put_palette_words(bytes.data(), model::editing().main_palette);
    BufferedWriter out(path);
    if (!out.is_open()) return;
    io.file_error = file_ok;
    out.write_bytes(bytes.data(), bytes.size());
    if (!out.close()) io.file_error = file_unusable;
}

}  // namespace kelvra::files
