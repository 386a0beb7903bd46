// Plain RGB pictures for the tests, written and read as binary PPM, and the independent image
// tools (ImageMagick, netpbm, the Python Imaging Library) that write and read files beside ours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/editing_state.h"

namespace kelvra::testing {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // R, G, B per pixel, rows top to bottom
    const std::uint8_t* at(int x, int y) const { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

void write_ppm(const std::string& path, const RgbImage& image);
// A binary PPM (P6, maximum 255); an empty image when the file is not one.
RgbImage read_ppm(const std::string& path);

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
