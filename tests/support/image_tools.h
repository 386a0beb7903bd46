// The independent image tools (ImageMagick, netpbm, the Python Imaging Library) that write and
// read files beside ours, and what the tests compare with them.
#pragma once

#include <cstdint>
#include <string>

#include "model/editing_state.h"
#include "support/format_fixture.h"

namespace kelvra::testing {

// R, G, B of pixel (x, y).
inline const std::uint8_t* pixel_of(const RgbImage& image, int x, int y) {
    return image.rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
}

// Runs a shell command with its messages silenced; true when it succeeded.
bool run(const std::string& command);
// The tools by their Debian paths, so that no stand-in earlier on the PATH answers instead.
inline const std::string image_magick = "/usr/bin/convert";
inline const std::string python = "/usr/bin/python3";
// Runs a Python program with the Imaging Library; its arguments follow it.
bool run_python(const std::string& program, const std::string& arguments);

enum class Reader { image_magick, netpbm, pil };
const char* reader_name(Reader reader);
// How an independent tool sees the picture in `path` (BMP or PCX), as RGB.
RgbImage read_with(Reader reader, const std::string& path);

// What the program holds after a load: the palette colour of every pixel of the main page.
RgbImage main_page_colours();

// Mean distance in RGB space between two pictures of the same size.
double mean_error(const RgbImage& a, const RgbImage& b);

}  // namespace kelvra::testing
