#include "files/skin_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "display/skin.h"
#include "files/file_io.h"
#include "files/png_format.h"
#include "model/editing_state.h"
#include "platform/platform.h"

namespace kelvra::files {

namespace {

std::uint32_t big_endian(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// What makes the file no skin, from its header and the chunks before the pixels; empty when it
// may be one. Whether the pixels are all there only the reader can tell.
std::string unusable_skin(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return errno == ENOENT ? "is missing" : std::string("cannot be read (") + std::strerror(errno) + ")";
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[4096];
    ssize_t got = 0;
    int error = 0;
    // The chunks before the pixels are small; a skin's whole file is a few kilobytes.
    while (bytes.size() < (1u << 20) && (got = read(file, block, sizeof block)) != 0) {
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    close(file);
    if (error != 0) return std::string("cannot be read (") + std::strerror(error) + ")";
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) return "is not a PNG picture";
    if (bytes.size() < 33) return "is cut short";
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return "is damaged: its header is not where a PNG has it";
    const std::uint32_t width = big_endian(bytes.data() + 16), height = big_endian(bytes.data() + 20);
    const int colour_type = bytes[25];
    if (colour_type != 3) {
        return colour_type == 0 || colour_type == 4
                   ? "is a grey picture: a skin is a picture of 256 palette colours"
                   : "is an RGB picture: a skin is a picture of 256 palette colours";
    }
    if (width != display::skin_width || (height != display::skin_height && height != display::short_skin_height)) {
        return "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels: a skin is " +
               std::to_string(display::skin_width) + " x " + std::to_string(display::skin_height);
    }
    // Palette transparency would have the picture read as true colour and reduced.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = big_endian(bytes.data() + at);
        const char* type = reinterpret_cast<const char*>(bytes.data() + at + 4);
        if (std::memcmp(type, "IDAT", 4) == 0) return {};
        if (std::memcmp(type, "tRNS", 4) == 0) return "has transparent colours, which a skin cannot have";
        if (length > bytes.size() - at - 8) break;
        at += 12 + static_cast<std::size_t>(length);
    }
    return "is cut short";
}

// Notes why the skin was refused and tells it as every failure is told: without a usable skin
// there is no font to show the error box with, so the message goes to standard error.
void refuse_skin(const std::string& problem) {
    display::skin().problem = problem;
    platform::signal_error(problem);
}

}  // namespace

std::string skin_path() { return platform::data_directory() + platform::skin_file_name; }

bool load_skin() {
    display::set_skin_properties();
    const std::string path = skin_path();
    display::Skin& skin = display::skin();
    skin.problem.clear();
    if (const std::string wrong = unusable_skin(path); !wrong.empty()) {
        refuse_skin(path + " " + wrong);
        return false;
    }
    FileIo& io = file_io();
    const LoadTarget previous_target = io.target;
    const PixelSink previous_sink = io.custom_sink;
    io.target = LoadTarget::custom;
    io.custom_sink = display::store_skin_pixel;
    const int error = read_file_as(path, false, png_format_number, read_png);
    io.target = previous_target;
    io.custom_sink = previous_sink;
    if (error != file_ok) {
        refuse_skin(path + " is damaged or cut short");
        return false;
    }
    model::editing().default_palette = model::editing().main_palette;
    skin.loaded = true;
    return true;
}

}  // namespace kelvra::files
