/*
 * Turns a description of a picture into a PNG file, and a PNG file back into flat samples, with
 * libpng doing the coding. Both writers go through write_png_rows, which owns the file and
 * libpng's structs and keeps the chunks in order: header, palette, transparency and text are set
 * before png_write_info, and the pixels follow. It calls back for the bytes of each row, which one
 * writer packs from samples and the other leaves at 0. The reader sets its conversions first and
 * only then asks for the row size. A file that cannot be opened and an error raised by libpng both
 * surface as std::runtime_error.
 */
#include "support/png_fixture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace kelvra::testing {

namespace {

// Writes the layout's header and chunks, then each row as `fill_row` packs it (the row comes
// cleared to 0): every row once for each pass of an interlaced picture, from which libpng takes
// the pass's pixels.
void write_png_rows(const std::string& path, const PngLayout& layout,
                    const std::function<void(int y, std::vector<png_byte>& row)>& fill_row) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot create " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns nonzero.
    // The structs and the file are released here before the error goes on as a C++ exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("libpng failed");
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.bit_depth, layout.colour_type, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    // Only whole triples are taken: 7 bytes give two colours, since at i = 6 the test 8 < 7 fails.
    for (std::size_t i = 0; i + 2 < layout.palette.size(); i += 3)
        colours.push_back({layout.palette[i], layout.palette[i + 1], layout.palette[i + 2]});
    if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_byte alpha[1] = {0};
    png_color_16 grey_key{};
    // libpng reads the gray field for a grey picture and the other three for RGB, so one key
    // filled throughout serves both: a transparent_sample of 5 means grey 5 or the colour 5, 5, 5.
    grey_key.gray = grey_key.red = grey_key.green = grey_key.blue = static_cast<png_uint_16>(layout.transparent_sample);
    if (layout.transparency) {
        // A palette picture's tRNS holds one alpha per entry, and entries past its end count as
        // opaque, so a single 0 clears entry 0 alone. The other types take a key colour instead.
        if (layout.colour_type == 3) png_set_tRNS(png, info, alpha, 1, nullptr);
        else png_set_tRNS(png, info, nullptr, 0, &grey_key);
    }
    png_text text{};
    if (!layout.comment.empty()) {
        text.compression = layout.comment_compression;
        text.key = const_cast<char*>("comments");
        // The casts are there because png_text has non-const pointers. png_set_text copies both
        // strings.
        text.text = const_cast<char*>(layout.comment.c_str());
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    // This is 7 for an Adam7 picture and 1 otherwise.
    const int passes = png_set_interlace_handling(png);
    const int channels = layout.colour_type == 2 ? 3 : layout.colour_type == 4 ? 2 : layout.colour_type == 6 ? 4 : 1;
    const std::size_t per_row = static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(channels);
    // Bits are rounded up to whole bytes: 10 palette pixels of 1 bit take (10 + 7) / 8 = 2 bytes,
    // and 3 RGB pixels of 16 bits take 18.
    std::vector<png_byte> row((per_row * static_cast<std::size_t>(layout.bit_depth) + 7) / 8);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < layout.height; ++y) {
            // The buffer is reused for every row, and samples below 8 bits are ORed into it, so
            // bits left from the row before would mix with the new ones.
            std::fill(row.begin(), row.end(), 0);
            fill_row(y, row);
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

}  // namespace

// The samples are indexed without a check, so layout.samples must hold width * channels * height
// values. The callback depends on y alone, so each pass of an interlaced picture gets the same
// bytes for a row.
void write_png_file(const std::string& path, const PngLayout& layout) {
    const int channels = layout.colour_type == 2 ? 3 : layout.colour_type == 4 ? 2 : layout.colour_type == 6 ? 4 : 1;
    const int per_row = layout.width * channels;
    write_png_rows(path, layout, [&](int y, std::vector<png_byte>& row) {
        for (int i = 0; i < per_row; ++i) {
            const int value = layout.samples[static_cast<std::size_t>(y * per_row + i)];
            if (layout.bit_depth == 16) {
                // PNG stores 16-bit samples high byte first: 0x1234 becomes 0x12, 0x34.
                row[static_cast<std::size_t>(2 * i)] = static_cast<png_byte>(value >> 8);
                row[static_cast<std::size_t>(2 * i + 1)] = static_cast<png_byte>(value & 255);
            } else if (layout.bit_depth == 8) {
                row[static_cast<std::size_t>(i)] = static_cast<png_byte>(value);
            } else {
                const int per_byte = 8 / layout.bit_depth;
                // The first sample of a byte sits in its highest bits. At 2 bits, sample 5 goes to
                // byte 5 / 4 = 1 with a shift of 8 - 2 * (1 + 1) = 4. A value must fit the bit
                // depth, or its upper bits run into the sample before it.
                const int shift = 8 - layout.bit_depth * (i % per_byte + 1);
                row[static_cast<std::size_t>(i / per_byte)] |= static_cast<png_byte>(value << shift);
            }
        }
    });
}

// The layout keeps its default palette type, and the callback leaves the row at 0, which is entry
// 0 for each pixel. The samples are not read, so they stay empty; a width of 8000 needs only a
// 1000-byte row.
void write_blank_png_file(const std::string& path, int width, int height) {
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bit_depth = 1;
    layout.palette = {0, 0, 0, 255, 255, 255};
    write_png_rows(path, layout, [](int, std::vector<png_byte>&) {});
}

DecodedImage read_png_file(const std::string& path) {
    DecodedImage image;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error("cannot open " + path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        throw std::runtime_error("libpng failed");
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Samples of 1, 2 or 4 bits are spread to one byte each without scaling, so palette index 3
    // stays 3. The next call cuts 16-bit samples to their high byte: 0x1234 reads as 0x12.
    png_set_packing(png);
    png_set_strip_16(png);
    // This has to follow the conversions and precede png_get_rowbytes, which would otherwise give
    // the size of the rows as packed in the file.
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.channels = png_get_channels(png, info);
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    image.samples.resize(row_bytes * static_cast<std::size_t>(image.height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    // The rows point into the one samples block, so it must not be resized from here until the
    // image is read. png_read_image needs all the rows at once because it makes the passes of an
    // interlaced picture itself.
    for (int y = 0; y < image.height; ++y) rows[static_cast<std::size_t>(y)] = image.samples.data() + row_bytes * y;
    png_read_image(png, rows.data());
    png_colorp colours = nullptr;
    int count = 0;
    // The colours belong to info, so they are copied before it is destroyed. A file with no
    // palette leaves image.palette empty.
    if (png_get_PLTE(png, info, &colours, &count))
        for (int i = 0; i < count; ++i) image.palette.insert(image.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return image;
}

}  // namespace kelvra::testing
