// The first bytes of a file and its size, which the format tests and the small readers look at
// before (or instead of) reading the file as a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvra::files {

struct FileStart {
    bool opened = false;
    std::size_t asked = 0;            // the count of bytes asked for
    std::vector<std::uint8_t> bytes;  // as many of them as the file holds
    long long size = 0;               // of the whole file
    // Opened, and at least as long as the count asked for.
    bool whole() const { return opened && bytes.size() == asked; }
};

FileStart read_file_start(const std::string& path, std::size_t count);
// Whether the file holds a header of `header_size` bytes that passes `check`.
bool header_matches(const std::string& path, std::size_t header_size, bool (*check)(const std::uint8_t* header));

}  // namespace kelvra::files
