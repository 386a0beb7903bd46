#include "files/png_format.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <png.h>
#include <string_view>
#include <vector>

#include "core/editing_state.h"
#include "core/picture_size.h"
#include "files/code_page_437.h"
#include "files/file_io.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::files {

namespace {

const char* const comment_key = "comments";

struct DecodedPng {
    int width = 0;
    int height = 0;
    bool true_colour = false;  // R, G, B bytes per pixel instead of one index
    bool has_alpha = false;    // a fourth byte per true-colour pixel: its alpha
    bool has_palette = false;
    core::Transparency transparency;
    int grey_depth = 0;  // the bit depth of a grey file, 0 for the others
    std::vector<png_color> palette;
    std::unique_ptr<std::uint8_t[]> pixels;  // every byte written by the decoder
    std::vector<png_bytep> rows;
    bool has_comment = false;
    std::string comment;
    // Why the file could not be decoded: libpng's message, or the file ending early.
    char error[128] = {};
    bool ended_early = false;
    bool out_of_memory = false;
};

void ignore_warning(png_structp, png_const_charp) {}
// The message goes into the buffer given as the error pointer, when there is one.
void on_error(png_structp png, png_const_charp message) {
    if (auto* buffer = static_cast<char*>(png_get_error_ptr(png)))
        std::snprintf(buffer, sizeof DecodedPng::error, "%s", message ? message : "");
    png_longjmp(png, 1);
}

// libpng takes room for a whole chunk before it reads it, whatever length the chunk claims: the
// file is handed over only up to the first chunk that claims more bytes than the file has left,
// so that a cut or damaged file ends there as it would anyway, without gigabytes taken for nothing.
struct ChunkedFile {
    std::FILE* file;
    long long end;  // where the file stops being handed over
    bool* ended_early;
};

long long sound_end(std::FILE* file) {
    std::fseek(file, 0, SEEK_END);
    const long long size = std::ftell(file);
    long long at = 8;  // after the signature
    std::uint8_t header[8];
    while (at + 8 <= size && std::fseek(file, at, SEEK_SET) == 0 && std::fread(header, 1, 8, file) == 8) {
        const long long length = static_cast<long long>(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
        if (length > size - at - 12) break;
        at += 12 + length;
    }
    std::fseek(file, 0, SEEK_SET);
    return std::min(at, size);
}

void read_chunked(png_structp png, png_bytep data, std::size_t length) {
    auto* source = static_cast<ChunkedFile*>(png_get_io_ptr(png));
    const long long at = std::ftell(source->file);
    if (at < 0 || at + static_cast<long long>(length) > source->end ||
        std::fread(data, 1, length, source->file) != length) {
        *source->ended_early = true;
        png_error(png, "the file ends early");
    }
}

// Decodes the whole image before anything is delivered, so that a damaged file changes nothing.
// Only plain data lives in this frame, since libpng leaves it by a long jump on any error.
bool decode(std::FILE* file, DecodedPng& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, out.error, on_error, ignore_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Any size a PNG can hold passes the header, so that the picture size limit says what it refuses.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(png, 8u << 20);
    ChunkedFile source{file, sound_end(file), &out.ended_early};
    png_set_read_fn(png, &source, read_chunked);
    png_set_sig_bytes(png, 0);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour_type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour_type, &interlace, nullptr, nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    if (!core::picture_size_problem(width, height).empty()) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Colour pictures become R, G, B bytes for the colour reduction, with their alpha when they
    // have one (a colour tRNS becomes alpha too), so that clear pixels keep a clear entry. Palette
    // pictures are only unpacked, grey ones only widened to 8 bits: each byte is an index, and a
    // palette's tRNS table is the alpha of its entries.
    const bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    out.true_colour = colour_type == PNG_COLOR_TYPE_RGB || colour_type == PNG_COLOR_TYPE_RGB_ALPHA;
    out.has_alpha = colour_type == PNG_COLOR_TYPE_RGB_ALPHA || (colour_type == PNG_COLOR_TYPE_RGB && has_trns);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) out.grey_depth = depth;
    png_bytep trns_alpha = nullptr;
    int trns_count = 0;
    png_color_16p trns_colour = nullptr;
    if (has_trns) png_get_tRNS(png, info, &trns_alpha, &trns_count, &trns_colour);
    if (colour_type == PNG_COLOR_TYPE_PALETTE && trns_alpha)
        for (int i = 0; i < std::min(trns_count, 256); ++i) out.transparency.alpha[static_cast<std::size_t>(i)] = trns_alpha[i];
    // A grey tRNS names one grey value, which is one index once widened to 8 bits; after 16-bit
    // values are cut to 8, one index holds many of them, so those keep no transparency.
    if (colour_type == PNG_COLOR_TYPE_GRAY && trns_colour && depth <= 8)
        out.transparency = core::Transparency::with_clear_entry(trns_colour->gray * 255 / ((1 << depth) - 1));
    if (depth == 16) png_set_strip_16(png);
    if (out.true_colour) {
        if (colour_type == PNG_COLOR_TYPE_RGB && has_trns) png_set_tRNS_to_alpha(png);
    } else {
        if (colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_strip_alpha(png);
        if (depth < 8) {
            if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_packing(png);
            else png_set_expand_gray_1_2_4_to_8(png);
        }
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t bytes_per_pixel = out.has_alpha ? 4 : out.true_colour ? 3 : 1;
    if (png_get_rowbytes(png, info) != width * bytes_per_pixel) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(width) * bytes_per_pixel;
    out.pixels.reset(new (std::nothrow) std::uint8_t[row_bytes * height]);
    if (!out.pixels) {
        out.out_of_memory = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) out.rows[y] = out.pixels.get() + static_cast<std::size_t>(y) * row_bytes;
    png_read_image(png, out.rows.data());
    png_read_end(png, info);

    png_colorp colours = nullptr;
    int count = 0;
    if (!out.true_colour && colour_type == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &colours, &count) != 0) {
        out.has_palette = true;
        out.palette.assign(colours, colours + count);
    }
    png_textp texts = nullptr;
    int text_count = 0;
    png_get_text(png, info, &texts, &text_count);
    for (int i = 0; i < text_count; ++i) {
        if (std::strcmp(texts[i].key, comment_key) == 0 && texts[i].text) {
            // tEXt and zTXt hold Latin-1, iTXt UTF-8; the program's texts are code page 437.
            const std::string_view text(texts[i].text);
            const bool utf8 = texts[i].compression >= PNG_ITXT_COMPRESSION_NONE;
            out.has_comment = true;
            out.comment = utf8 ? utf8_to_cp437(text) : latin1_to_cp437(text);
            if (out.comment.size() > core::comment_capacity) out.comment.resize(core::comment_capacity);
            break;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool encode(std::FILE* file, const std::vector<std::uint8_t>& pixels, int width, int height,
            const png_color* palette, const core::Transparency& transparency, const char* comment) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, ignore_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // No side of a picture is longer than the picture size limit allows.
    png_set_user_limits(png, static_cast<png_uint_32>(core::max_picture_pixels),
                        static_cast<png_uint_32>(core::max_picture_pixels));
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 256);
    // Entries after the last one below opaque are opaque without being written.
    if (transparency.any())
        png_set_tRNS(png, info, transparency.alpha.data(), transparency.table_length(), nullptr);
    png_text text{};
    if (comment && *comment) {
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char*>(comment_key);
        text.text = const_cast<char*>(comment);
        text.text_length = std::strlen(comment);
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool test_png(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char signature[4] = {};
    const bool is_png = std::fread(signature, 1, 4, file) == 4 && signature[0] == 137 && signature[1] == 'P' &&
                        signature[2] == 'N' && signature[3] == 'G';
    std::fclose(file);
    return is_png;
}

void read_png(const std::string& path) {
    FileIo& io = file_io();
    io.file_error = file_unusable;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    DecodedPng image;
    const bool decoded = decode(file, image);
    std::fseek(file, 0, SEEK_END);
    const long long size = std::ftell(file);
    std::fclose(file);
    if (!decoded) {
        // Past the header the size is known: a size refused says so.
        if (image.width > 0 && image.height > 0) io.failure = core::picture_size_problem(image.width, image.height);
        if (!io.failure.empty()) return;
        if (image.out_of_memory) io.failure = "there is not enough memory for it";
        else if (image.ended_early) io.failure = "it ends early";
        else if (image.error[0] != 0) io.failure = std::string("it is damaged (") + image.error + ")";
        return;
    }

    io.file_error = file_ok;
    begin_picture(image.width, image.height, size, png_format_number, image.true_colour, true);
    if (io.file_error != file_ok) return;
    io.stored_screen_width = image.width;
    io.stored_screen_height = image.height;
    core::EditingState& s = core::editing();
    if (image.has_palette) {
        for (int i = 0; i < 256; ++i) {
            const bool present = i < static_cast<int>(image.palette.size());
            s.main_palette[static_cast<std::size_t>(i)] =
                present ? platform::RgbColour{image.palette[static_cast<std::size_t>(i)].red,
                                              image.palette[static_cast<std::size_t>(i)].green,
                                              image.palette[static_cast<std::size_t>(i)].blue}
                        : platform::RgbColour{0, 0, 0};
        }
        platform::set_palette(s.main_palette);
        preview_colour_step();
    }
    if (image.has_comment) s.main_comment = image.comment;
    io.transparency = image.transparency;
    io.grey_depth = image.has_palette ? 0 : image.grey_depth;
    std::vector<std::uint8_t> rgb(image.has_alpha ? static_cast<std::size_t>(image.width) * 3 : 0);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.rows[static_cast<std::size_t>(y)];
        if (image.has_alpha) {
            for (int x = 0; x < image.width; ++x) {
                std::memcpy(&rgb[static_cast<std::size_t>(x) * 3], row + static_cast<std::size_t>(x) * 4, 3);
                if (row[static_cast<std::size_t>(x) * 4 + 3] == 0) clear_pixel_sink(x, y);
            }
            rgb_row_sink(y, rgb.data(), image.width);
        } else if (image.true_colour) {
            rgb_row_sink(y, row, image.width);
        } else {
            row_sink(y, row, image.width);
        }
    }
    io.file_error = file_ok;
}

void write_png(const std::string& path) {
    FileIo& io = file_io();
    const core::EditingState& s = core::editing();
    io.file_error = file_unusable;
    const int width = s.main_width, height = s.main_height;
    if (width < 1 || height < 1 || !io.pixel_source) return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) source_row(y, width, pixels.data() + static_cast<std::size_t>(y) * width);
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        const platform::RgbColour& c = s.main_palette[static_cast<std::size_t>(i)];
        palette[i] = {static_cast<png_byte>(c.r), static_cast<png_byte>(c.g), static_cast<png_byte>(c.b)};
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    const std::string comment = cp437_to_latin1(s.main_comment.substr(0, core::comment_capacity));
    bool ok = encode(file, pixels, width, height, palette, io.transparency, comment.c_str());
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    io.file_error = ok ? file_ok : file_unusable;
}

}  // namespace kelvra::files
