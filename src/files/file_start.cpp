/*
 * Reads the first bytes of a file and measures its length, so that a format test can judge a
 * header without streaming the file.
 */
#include "files/file_start.h"

#include <cstdio>

namespace kelvra::files {

FileStart read_file_start(const std::string& path, std::size_t count) {
    FileStart start;
    start.asked = count;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    start.opened = file != nullptr;
    if (!file) return start;
    start.bytes.resize(count);
    // Cut down to the bytes really read, which makes whole() false for a shorter file.
    start.bytes.resize(std::fread(start.bytes.data(), 1, count, file));
    std::fseek(file, 0, SEEK_END);
    start.size = std::ftell(file);
    std::fclose(file);
    return start;
}

bool header_matches(const std::string& path, std::size_t header_size, bool (*check)(const std::uint8_t* header)) {
    const FileStart start = read_file_start(path, header_size);
    return start.whole() && check(start.bytes.data());
}

}  // namespace kelvra::files
