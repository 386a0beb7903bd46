// Small PNG files built in the tests with libpng itself, in any of its pixel forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvra::testing {

struct PngLayout {
    int width = 1;
    int height = 1;
    int bit_depth = 8;
    int colour_type = 3;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    // Samples row by row, one value per sample (not packed); 16-bit samples use the full value.
    std::vector<int> samples;
    std::vector<std::uint8_t> palette;  // R, G, B triples
    bool transparency = false;           // a tRNS chunk: entry 0 clear, or the grey or colour below
    int transparent_sample = 0;          // the grey (or the R, G and B) of a grey or colour tRNS
    bool interlaced = false;             // Adam7
    std::string comment;                 // a "comments" text chunk when not empty
    int comment_compression = -1;        // libpng's kinds: -1 tEXt, 0 zTXt, 1 iTXt, 2 compressed iTXt
};

void write_png_file(const std::string& path, const PngLayout& layout);
// A valid picture of any size in colour 0 of a black and white palette, 1 bit per pixel and
// written row by row, so that a very large one costs little memory and time.
void write_blank_png_file(const std::string& path, int width, int height);

// Decodes any PNG to one byte per sample, as the file holds it (no palette lookup).
struct DecodedImage {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> samples;
    std::vector<std::uint8_t> palette;
};
DecodedImage read_png_file(const std::string& path);

}  // namespace kelvra::testing
