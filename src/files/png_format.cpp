#include "files/png_format.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <png.h>
#include <string>
#include <string_view>
#include <vector>

#include "files/code_page_437.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "model/page_memory.h"
#include "model/picture_size.h"
#include "platform/platform.h"

namespace kelvra::files {

namespace {

const char* const comment_key = "comments";
constexpr std::size_t read_block = 65536;  // bytes of the file handed to libpng at a time
constexpr std::size_t write_block = 1 << 18;  // bytes of the file written at a time

// How the rows of a picture reach the program after libpng's transforms.
enum class PixelKind {
    indices,  // one palette index (or grey) per pixel
    rgb,      // R, G, B bytes for the colour reduction
    rgba,     // R, G, B and alpha: a pixel of alpha 0 is clear
};

// The passes of an interlaced picture: pass p holds the rows row_start + k * row_step, from column
// column_start on (a picture no wider than that has none of its pixels).
constexpr int interlace_passes = 7;
constexpr std::array<int, interlace_passes> pass_row_start{0, 0, 4, 0, 2, 0, 1};
constexpr std::array<int, interlace_passes> pass_row_step{8, 8, 8, 4, 4, 2, 2};
constexpr std::array<int, interlace_passes> pass_column_start{0, 4, 0, 2, 0, 1, 0};

// One read, from the header to the end: libpng hands it the header and then the rows as the
// file's bytes come, and it passes every row on to the program as soon as the row is final, so
// that a file cut short or damaged keeps the rows before the fault.
class PngReader {
public:
    explicit PngReader(long long file_size) : file_size_(file_size) {}

    // The header has been read: chooses the transforms for the kind of picture.
    void choose_transforms(png_structp png, png_infop info);
    // Whether a picture of the header's size may be had; otherwise file_error and failure say why.
    bool size_allowed();
    // Once libpng knows the rows' layout: makes room for the picture and loads its palette. False
    // when the picture cannot be taken (begin_picture's error is then in file_error).
    bool start(png_structp png, png_infop info);
    // Row `y` of pass `pass` (new_row null: no change to it in this pass).
    void take_row(png_structp png, png_const_bytep new_row, int y, int pass);
    void take_comment(png_structp png, png_infop info);
    void end() { ended_ = true; }

    // Ends the read with an error of the program's own, which is no damage of the file.
    [[noreturn]] void give_up(png_structp png, png_const_charp why) {
        gave_up_ = true;
        png_error(png, why);
    }

    bool started() const { return started_; }
    // Why the file could not be read, in words for the user: empty when it was, and when the
    // program gave up on it itself (the size, memory, a layout it does not take), whose reason
    // is given where it gave up.
    std::string failure() const;
    // A block for libpng or the picture did not fit in memory; libpng notes it here.
    bool memory_refused = false;
    // libpng's message for the error that ended the read, kept by on_error.
    char error[128] = {};
    // Every row delivered and the file read to its end.
    bool whole() const { return ended_ && rows_delivered_ == height_; }
    // After a read that stopped short: rows the target holds that no final pass reached are
    // cleared again, as a cut file's rows always are.
    void clear_rows_not_delivered();

private:
    void deliver(int y, const std::uint8_t* row);

    long long file_size_;
    int width_ = 0, height_ = 0;
    int colour_type_ = 0, depth_ = 0;
    bool interlaced_ = false;
    PixelKind kind_ = PixelKind::indices;
    std::size_t row_bytes_ = 0;
    bool started_ = false, ended_ = false, gave_up_ = false;
    int rows_delivered_ = 0;
    model::Transparency transparency_;
    // Interlaced pictures: the passes fill the whole picture, and a row is final once the last
    // pass holding it has come. The picture is put together in image_rows_: the target's own
    // rows, or image_.
    bool make_image();
    std::unique_ptr<std::uint8_t[]> image_;
    std::uint8_t* image_rows_ = nullptr;
    std::vector<std::uint8_t> last_pass_, final_;
    std::vector<std::uint8_t> rgb_;  // one row of R, G, B taken out of R, G, B, alpha
};

void ignore_warning(png_structp, png_const_charp) {}
// The message goes into the buffer given as the error pointer, when there is one.
void on_error(png_structp png, png_const_charp message) {
    if (auto* buffer = static_cast<char*>(png_get_error_ptr(png)))
        std::snprintf(buffer, sizeof PngReader::error, "%s", message ? message : "");
    png_longjmp(png, 1);
}

// libpng's blocks under the program's memory rule: a large one that the memory the process may
// have does not hold is refused (libpng then gives up with an error) rather than taken on credit,
// and the refusal is noted so that the user hears of memory, not of a damaged file. The note is a
// bool that the reader or writer hands over as libpng's memory pointer.
constexpr png_alloc_size_t checked_block = 1 << 16;

png_voidp take_block(png_structp png, png_alloc_size_t size) {
    auto* refused = static_cast<bool*>(png_get_mem_ptr(png));
    void* block = size >= checked_block && static_cast<std::int64_t>(size) > model::available_memory()
                      ? nullptr
                      : std::malloc(size);
    if (!block) *refused = true;
    return block;
}

void give_block(png_structp, png_voidp block) { std::free(block); }

void PngReader::choose_transforms(png_structp png, png_infop info) {
    png_uint_32 width = 0, height = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth_, &colour_type_, &interlace, nullptr, nullptr);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    interlaced_ = interlace != PNG_INTERLACE_NONE;
    const bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_bytep trns_alpha = nullptr;
    int trns_count = 0;
    png_color_16p trns_colour = nullptr;
    if (has_trns) png_get_tRNS(png, info, &trns_alpha, &trns_count, &trns_colour);
    // Colour pictures become R, G, B bytes for the colour reduction, with their alpha when they
    // have one (a colour tRNS becomes alpha too), so that clear pixels keep a clear entry. So do
    // grey pictures with alpha, and 16-bit grey ones with a tRNS, whose clear value no single
    // 8-bit grey can stand for. Palette pictures are only unpacked, other grey ones only widened
    // to 8 bits: each byte is an index, and a palette's tRNS table is the alpha of its entries.
    const bool grey = colour_type_ == PNG_COLOR_TYPE_GRAY || colour_type_ == PNG_COLOR_TYPE_GRAY_ALPHA;
    const bool grey_alpha = colour_type_ == PNG_COLOR_TYPE_GRAY_ALPHA ||
                            (colour_type_ == PNG_COLOR_TYPE_GRAY && has_trns && depth_ == 16);
    if (colour_type_ == PNG_COLOR_TYPE_RGB_ALPHA || grey_alpha || (colour_type_ == PNG_COLOR_TYPE_RGB && has_trns))
        kind_ = PixelKind::rgba;
    else if (colour_type_ == PNG_COLOR_TYPE_RGB)
        kind_ = PixelKind::rgb;
    if (colour_type_ == PNG_COLOR_TYPE_PALETTE && trns_alpha)
        for (int i = 0; i < std::min(trns_count, 256); ++i) transparency_.alpha[static_cast<std::size_t>(i)] = trns_alpha[i];
    // A grey tRNS of 8 bits or less names one grey value, which is one index once widened.
    if (colour_type_ == PNG_COLOR_TYPE_GRAY && trns_colour && depth_ <= 8)
        transparency_ = model::Transparency::with_clear_entry(trns_colour->gray * 255 / ((1 << depth_) - 1));
    // The clear pixels are found on the full 16-bit values, before they are cut to 8 bits.
    if (has_trns && kind_ == PixelKind::rgba) png_set_tRNS_to_alpha(png);
    if (depth_ == 16) png_set_strip_16(png);
    if (grey && kind_ == PixelKind::rgba) png_set_gray_to_rgb(png);
    if (kind_ == PixelKind::indices && depth_ < 8) {
        if (colour_type_ == PNG_COLOR_TYPE_PALETTE) png_set_packing(png);
        else png_set_expand_gray_1_2_4_to_8(png);
    }
    png_set_interlace_handling(png);
}

bool PngReader::size_allowed() {
    FileIo& io = file_io();
    io.failure = model::picture_size_problem(width_, height_);
    if (io.failure.empty()) return true;
    io.file_error = file_unusable;
    return false;
}

std::string PngReader::failure() const {
    if (started_ || gave_up_ || memory_refused) return {};
    // libpng waits for more of a file that ends before its first row, and says nothing.
    if (error[0] == 0) return "it ends early";
    return std::string("it is damaged (") + error + ")";
}

bool PngReader::make_image() {
    image_ = allocate_file_buffer(row_bytes_ * static_cast<std::size_t>(height_));
    if (!image_) {
        memory_refused = true;
        file_io().file_error = file_unusable;
        return false;
    }
    std::memset(image_.get(), 0, row_bytes_ * static_cast<std::size_t>(height_));
    image_rows_ = image_.get();
    return true;
}

bool PngReader::start(png_structp png, png_infop info) {
    FileIo& io = file_io();
    const std::size_t bytes_per_pixel = kind_ == PixelKind::rgba ? 4 : kind_ == PixelKind::rgb ? 3 : 1;
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width_) * bytes_per_pixel) {
        io.file_error = file_unusable;
        return false;
    }
    row_bytes_ = static_cast<std::size_t>(width_) * bytes_per_pixel;
    // An interlaced picture of indices is put together in the rows of the target itself where it
    // has them (known once the target is made); any other gets a buffer of its own first.
    if (interlaced_ && kind_ != PixelKind::indices && !make_image()) return false;
    if (interlaced_) {
        last_pass_.assign(static_cast<std::size_t>(height_), 0);
        final_.assign(static_cast<std::size_t>(height_), 0);
        for (int y = 0; y < height_; ++y)
            for (int pass = 0; pass < interlace_passes; ++pass)
                if (y % pass_row_step[static_cast<std::size_t>(pass)] == pass_row_start[static_cast<std::size_t>(pass)] &&
                    width_ > pass_column_start[static_cast<std::size_t>(pass)])
                    last_pass_[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(pass);
    }
    if (kind_ == PixelKind::rgba) rgb_.resize(static_cast<std::size_t>(width_) * 3);

    // Rows a cut file never gives are cleared, so the target starts cleared.
    io.file_error = file_ok;
    begin_picture(width_, height_, file_size_, png_format_number, kind_ != PixelKind::indices);
    if (io.file_error != file_ok) return false;
    if (interlaced_ && kind_ == PixelKind::indices) {
        image_rows_ = target_rows(width_, height_);
        if (image_rows_) std::memset(image_rows_, 0, row_bytes_ * static_cast<std::size_t>(height_));
        else if (!make_image()) return false;
    }
    started_ = true;
    io.stored_screen_width = width_;
    io.stored_screen_height = height_;
    model::EditingState& s = model::editing();
    png_colorp colours = nullptr;
    int count = 0;
    const bool has_palette = colour_type_ == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &colours, &count) != 0;
    if (has_palette) {
        for (int i = 0; i < 256; ++i)
            s.main_palette[static_cast<std::size_t>(i)] =
                i < count ? platform::RgbColour{colours[i].red, colours[i].green, colours[i].blue} : platform::RgbColour{0, 0, 0};
        platform::set_palette(s.main_palette);
        preview_colour_step();
    }
    take_comment(png, info);
    io.transparency = transparency_;
    io.grey_depth = kind_ == PixelKind::indices && colour_type_ != PNG_COLOR_TYPE_PALETTE ? depth_ : 0;
    return true;
}

void PngReader::take_comment(png_structp png, png_infop info) {
    png_textp texts = nullptr;
    int text_count = 0;
    png_get_text(png, info, &texts, &text_count);
    for (int i = 0; i < text_count; ++i) {
        if (std::strcmp(texts[i].key, comment_key) == 0 && texts[i].text) {
            // tEXt and zTXt hold Latin-1, iTXt UTF-8; the program's texts are code page 437.
            const std::string_view text(texts[i].text);
            const bool utf8 = texts[i].compression >= PNG_ITXT_COMPRESSION_NONE;
            std::string comment = utf8 ? utf8_to_cp437(text) : latin1_to_cp437(text);
            if (comment.size() > model::comment_capacity) comment.resize(model::comment_capacity);
            model::editing().main_comment = std::move(comment);
            return;
        }
    }
}

void PngReader::take_row(png_structp png, png_const_bytep new_row, int y, int pass) {
    if (y < 0 || y >= height_) return;
    if (!interlaced_) {
        if (new_row) deliver(y, new_row);
        return;
    }
    if (!new_row) return;
    const auto row = static_cast<std::size_t>(y);
    png_progressive_combine_row(png, image_rows_ + row * row_bytes_, new_row);
    // A pass also fills the rows below its own with its pixels for show: only its own rows count.
    const auto p = static_cast<std::size_t>(pass);
    if (pass >= 0 && pass < interlace_passes && y % pass_row_step[p] == pass_row_start[p] && last_pass_[row] == pass)
        final_[row] = 1;
    while (rows_delivered_ < height_ && final_[static_cast<std::size_t>(rows_delivered_)])
        deliver(rows_delivered_, image_rows_ + static_cast<std::size_t>(rows_delivered_) * row_bytes_);
}

void PngReader::clear_rows_not_delivered() {
    if (!interlaced_ || image_ || !image_rows_ || rows_delivered_ >= height_) return;
    std::memset(image_rows_ + static_cast<std::size_t>(rows_delivered_) * row_bytes_, 0,
                static_cast<std::size_t>(height_ - rows_delivered_) * row_bytes_);
}

void PngReader::deliver(int y, const std::uint8_t* row) {
    switch (kind_) {
    case PixelKind::indices: row_sink(y, row, width_); break;
    case PixelKind::rgb: rgb_row_sink(y, row, width_); break;
    case PixelKind::rgba:
        for (int x = 0; x < width_; ++x) {
            std::memcpy(&rgb_[static_cast<std::size_t>(x) * 3], row + static_cast<std::size_t>(x) * 4, 3);
            if (row[static_cast<std::size_t>(x) * 4 + 3] == 0) clear_pixel_sink(x, y);
        }
        rgb_row_sink(y, rgb_.data(), width_);
        break;
    }
    rows_delivered_ = std::max(rows_delivered_, y + 1);
}

// libpng's callbacks. An error they raise leaves them by a long jump, so each finishes its own
// work (nothing of it left to clean up) before it raises one.
PngReader& reader_of(png_structp png) { return *static_cast<PngReader*>(png_get_progressive_ptr(png)); }

void on_header(png_structp png, png_infop info) {
    PngReader& reader = reader_of(png);
    reader.choose_transforms(png, info);
    // Before libpng takes room for the rows.
    if (!reader.size_allowed()) reader.give_up(png, "the picture is too large");
    png_read_update_info(png, info);
    bool started = false;
    try {
        started = reader.start(png, info);
    } catch (...) {
    }
    if (!started) reader.give_up(png, "the picture cannot be taken");
}

void on_row(png_structp png, png_bytep row, png_uint_32 y, int pass) {
    bool taken = false;
    try {
        reader_of(png).take_row(png, row, static_cast<int>(y), pass);
        taken = true;
    } catch (...) {
    }
    if (!taken) reader_of(png).give_up(png, "no room for the row");
}

void on_end(png_structp png, png_infop info) {
    reader_of(png).take_comment(png, info);
    reader_of(png).end();
}

// Hands the file to libpng as it is read, until the picture ends, the file ends or libpng stops
// on an error. Only plain data lives in this frame, since libpng leaves it by a long jump.
void feed(std::FILE* file, PngReader& reader) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, reader.error, on_error, ignore_warning,
                                               &reader.memory_refused, take_block, give_block);
    if (!png) return;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return;
    }
    std::unique_ptr<std::uint8_t[]> owned(new (std::nothrow) std::uint8_t[read_block]);
    std::uint8_t* block = owned.get();
    if (!block) {
        reader.memory_refused = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    // Any size a PNG can hold passes the header, so that the picture size limit says what it refuses.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // libpng keeps a chunk other than the image data whole before it reads it: never a larger one.
    png_set_chunk_malloc_max(png, 8u << 20);
    // Every chunk's CRC is checked, the image data's included; zlib's own sum over the unpacked
    // rows, which a fifth of the read went into, is not.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_progressive_read_fn(png, &reader, on_header, on_row, on_end);
    std::size_t count = 0;
    while (!reader.whole() && (count = std::fread(block, 1, read_block, file)) > 0)
        png_process_data(png, info, block, count);
    png_destroy_read_struct(&png, &info, nullptr);
}

// libpng's own writing, except that a failed write keeps its reason for the message.
void write_to_file(png_structp png, png_bytep data, png_size_t length) {
    if (std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length) {
        note_write_error(errno);
        png_error(png, "write failed");
    }
}

void flush_file(png_structp png) { std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))); }

// The rows come from the pixel source one at a time, straight from the page or the brush when
// they hold them, otherwise through `scratch` (one row): the picture is never copied whole.
bool encode(std::FILE* file, int width, int height, std::uint8_t* scratch, const png_color* palette,
            const model::Transparency& transparency, const char* comment, bool& memory_refused) {
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, on_error, ignore_warning,
                                                &memory_refused, take_block, give_block);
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
    png_set_user_limits(png, static_cast<png_uint_32>(model::max_picture_pixels),
                        static_cast<png_uint_32>(model::max_picture_pixels));
    png_set_write_fn(png, file, write_to_file, flush_file);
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
    for (int y = 0; y < height; ++y) png_write_row(png, source_row_pointer(y, width, scratch));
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
    std::fseek(file, 0, SEEK_END);
    const long long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    PngReader reader(size);
    feed(file, reader);
    std::fclose(file);
    if (!reader.whole()) reader.clear_rows_not_delivered();
    // A file whose header passed keeps the rows read before a fault or its end; one refused
    // keeps the error begin_picture gave it.
    if (reader.started()) io.file_error = reader.whole() ? file_ok : file_damaged;
    else if (io.file_error == file_ok) io.file_error = file_unusable;
    if (const std::string failure = reader.failure(); !failure.empty()) io.failure = failure;
    // A block that did not fit in memory is told as such, not as damage.
    if (!reader.whole() && reader.memory_refused) refuse_for_memory();
}

void write_png(const std::string& path) {
    FileIo& io = file_io();
    const model::EditingState& s = model::editing();
    io.file_error = file_unusable;
    const int width = s.main_width, height = s.main_height;
    if (width < 1 || height < 1 || !io.pixel_source) return;
    std::unique_ptr<std::uint8_t[]> scratch;
    if (!source_holds_rows(width)) {
        scratch = allocate_file_buffer(static_cast<std::size_t>(width));
        if (!scratch) {
            refuse_for_memory();
            return;
        }
    }
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        const platform::RgbColour& c = s.main_palette[static_cast<std::size_t>(i)];
        palette[i] = {static_cast<png_byte>(c.r), static_cast<png_byte>(c.g), static_cast<png_byte>(c.b)};
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        note_write_error(errno);
        return;
    }
    // libpng hands over each chunk in three small writes: a large buffer makes them a few system
    // calls instead of three for every 8 KB of picture data.
    std::setvbuf(file, nullptr, _IOFBF, write_block);
    const std::string comment = cp437_to_latin1(s.main_comment.substr(0, model::comment_capacity));
    bool memory_refused = false;
    bool ok = encode(file, width, height, scratch.get(), palette, io.transparency, comment.c_str(), memory_refused);
    ok = close_written_file(file) && ok;
    io.file_error = ok ? file_ok : file_unusable;
    if (!ok && memory_refused) refuse_for_memory();
}

}  // namespace kelvra::files
