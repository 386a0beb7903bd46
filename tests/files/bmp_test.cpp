#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "files/bmp_format.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "model/page_memory.h"
#include "support/image_tools.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"

namespace kelvra::files {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A bitmap file as the tests need it: the header fields the reader looks at, the colour table
// (blue, green, red, 0 per entry; 3 bytes per entry after an OS/2 1.x header) and the pixel data,
// which starts right after the table unless an offset is given. The information header is the
// 40-byte one unless another size is given: `extra` then holds its bytes past the 40th (or the
// masks that follow a 40-byte header); a 12-byte OS/2 1.x header holds 16-bit sizes and the bit
// count alone.
struct BmpFile {
    std::int32_t width = 1;
    std::int32_t height = 1;
    int bits = 8;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
    Bytes table;
    Bytes data;
    std::int64_t data_offset = -1;
    std::uint32_t information_size = 40;
    Bytes extra{};

    std::string bytes() const {
        const bool os2_short = information_size == 12;
        Bytes h(os2_short ? 26 : 54);
        h[0] = 'B';
        h[1] = 'M';
        put_little_endian_32(&h[14], information_size);
        if (os2_short) {
            put_little_endian_16(&h[18], static_cast<std::uint32_t>(width));
            put_little_endian_16(&h[20], static_cast<std::uint32_t>(height));
            put_little_endian_16(&h[22], 1);
            put_little_endian_16(&h[24], static_cast<std::uint32_t>(bits));
        } else {
            put_little_endian_32(&h[18], static_cast<std::uint32_t>(width));
            put_little_endian_32(&h[22], static_cast<std::uint32_t>(height));
            put_little_endian_16(&h[26], 1);
            put_little_endian_16(&h[28], static_cast<std::uint32_t>(bits));
            put_little_endian_32(&h[30], compression);
            put_little_endian_32(&h[46], colours_used);
        }
        h.insert(h.end(), extra.begin(), extra.end());
        const std::int64_t table_start = static_cast<std::int64_t>(h.size());
        put_little_endian_32(&h[10], static_cast<std::uint32_t>(data_offset >= 0 ? data_offset : table_start + table.size()));
        h.insert(h.end(), table.begin(), table.end());
        h.insert(h.end(), data.begin(), data.end());
        put_little_endian_32(&h[2], static_cast<std::uint32_t>(h.size()));
        return std::string(h.begin(), h.end());
    }
};

// Entries i = (i, 2i, 3i) for i < count, of 4 bytes or, for an OS/2 1.x header, of 3.
Bytes table_of(int count, std::size_t entry_size = 4) {
    Bytes table;
    for (int i = 0; i < count; ++i) {
        table.insert(table.end(), {std::uint8_t(3 * i), std::uint8_t(2 * i), std::uint8_t(i)});
        if (entry_size == 4) table.push_back(0);
    }
    return table;
}

// Red, green and blue masks as they follow a 40-byte header or open a longer one; a header of
// `information_size` bytes gets the rest of its bytes as 0x55 (colour-space data the reader
// skips), after an alpha mask when it has room for one.
Bytes masks_of(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t information_size = 40,
               std::uint32_t alpha = 0) {
    Bytes masks(12);
    put_little_endian_32(&masks[0], red);
    put_little_endian_32(&masks[4], green);
    put_little_endian_32(&masks[8], blue);
    if (information_size >= 56) {
        masks.resize(16);
        put_little_endian_32(&masks[12], alpha);
    }
    if (information_size > 40) masks.resize(information_size - 40, 0x55);
    return masks;
}

// Little-endian 16- or 32-bit pixels, each row padded to whole words.
Bytes words_of(const std::vector<std::uint32_t>& pixels, int bits, int width) {
    Bytes data;
    int x = 0;
    for (const std::uint32_t pixel : pixels) {
        for (int i = 0; i < bits / 8; ++i) data.push_back(static_cast<std::uint8_t>(pixel >> (8 * i)));
        if (++x == width) {
            while (data.size() % 4 != 0) data.push_back(0);
            x = 0;
        }
    }
    return data;
}

class BmpTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
    std::string path(const std::string& name) const { return program_folder().file(name); }
    int load(const BmpFile& file) {
        testing::write_text_file(path("test.bmp"), file.bytes());
        return load_file(path("test.bmp"), true);
    }
    static std::vector<int> pixels() {
        const model::EditingState& s = model::editing();
        return std::vector<int>(s.main_pixels, s.main_pixels + s.main_width * s.main_height);
    }
    static std::vector<int> colours() {
        const model::EditingState& s = model::editing();
        std::vector<int> out;
        for (int i = 0; i < s.main_width * s.main_height; ++i) {
            const platform::RgbColour& c = s.main_palette[s.main_pixels[i]];
            out.insert(out.end(), {c.r, c.g, c.b});
        }
        return out;
    }
};

TEST_F(BmpTest, APictureIsSavedAtItsOwnWidthWithEachRowPaddedToWholeWords) {
    model::EditingState& s = model::editing();
    file_io().file_error = file_ok;
    begin_picture(321, 10, 0, png_format_number, false);
    for (int i = 0; i < 321 * 10; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(i % 251 + 1);
    for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = {i, 255 - i, i / 2};
    s.main_file_format = bmp_format_number;
    ASSERT_EQ(save_file(path("wide.bmp"), true), file_ok);
    const std::string file = testing::read_text_file(path("wide.bmp"));
    // Rows of 324 bytes: 321 pixels and 3 bytes to the next word.
    ASSERT_EQ(file.size(), 1078u + 324u * 10u);
    const auto* b = reinterpret_cast<const std::uint8_t*>(file.data());
    const Bytes header(b, b + 54);
    Bytes expected(54);
    expected[0] = 'B';
    expected[1] = 'M';
    put_little_endian_32(&expected[2], 4318);
    put_little_endian_32(&expected[10], 1078);
    put_little_endian_32(&expected[14], 40);
    put_little_endian_32(&expected[18], 321);
    put_little_endian_32(&expected[22], 10);
    put_little_endian_16(&expected[26], 1);
    put_little_endian_16(&expected[28], 8);
    EXPECT_EQ(header, expected);
    EXPECT_EQ(Bytes(b + 54 + 4 * 7, b + 54 + 4 * 8), (Bytes{3, 248, 7, 0})) << "blue, green, red, 0";
    // The bottom row comes first; the bytes after its last pixel are 0, and the next row follows.
    EXPECT_EQ(b[1078], s.main_pixels[9 * 321]);
    EXPECT_EQ(b[1078 + 320], s.main_pixels[9 * 321 + 320]);
    EXPECT_EQ(Bytes(b + 1078 + 321, b + 1078 + 324), Bytes(3, 0));
    EXPECT_EQ(b[1078 + 324], s.main_pixels[8 * 321]);

    const std::vector<int> saved = pixels();
    ASSERT_EQ(load_file(path("wide.bmp"), true), file_ok);
    EXPECT_EQ(s.main_width, 321);
    EXPECT_EQ(s.main_height, 10);
    EXPECT_EQ(pixels(), saved);
    EXPECT_EQ(s.main_palette[200].g, 55);
}

TEST_F(BmpTest, EveryWidthReadsBackAtItsOwnSize) {
    model::EditingState& s = model::editing();
    s.main_file_format = bmp_format_number;
    for (int width = 1; width <= 33; ++width) {
        SCOPED_TRACE(width);
        file_io().file_error = file_ok;
        begin_picture(width, 3, 0, png_format_number, false);
        ASSERT_EQ(file_io().file_error, file_ok);
        for (int i = 0; i < width * 3; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(i * 7 + 1);
        const std::vector<int> saved = pixels();
        ASSERT_EQ(save_file(path("w.bmp"), true), file_ok);
        EXPECT_EQ(std::filesystem::file_size(path("w.bmp")), 1078u + static_cast<unsigned>((width + 3) / 4 * 4 * 3));
        s.main_pixels[0] = 0;
        ASSERT_EQ(load_file(path("w.bmp"), true), file_ok);
        EXPECT_EQ(s.main_width, width);
        EXPECT_EQ(s.main_height, 3);
        EXPECT_EQ(pixels(), saved);
    }
}

TEST_F(BmpTest, IndexedFilesOfEveryDepthLoadTheirPixelsAndColourTable) {
    struct Case {
        const char* name;
        BmpFile file;
        std::vector<int> pixels;
        int entries;  // colour-table entries read
    };
    const Case cases[] = {
        // Rows are whole 32-bit words; the first stored row is the bottom one.
        {"1 bit", {10, 2, 1, 0, 0, table_of(2), {0xA0, 0x40, 0, 0, 0x80, 0x01, 0, 0}},
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}, 2},
        {"4 bits, colours used 0", {3, 1, 4, 0, 0, table_of(16), {0xF1, 0x20, 0, 0}}, {15, 1, 2}, 16},
        {"8 bits, 3 colours used", {5, 1, 8, 0, 3, table_of(3), {2, 1, 0, 2, 1, 0, 0, 0}}, {2, 1, 0, 2, 1}, 3},
        {"8 bits, top-down", {2, -2, 8, 0, 0, table_of(256), {1, 2, 0, 0, 3, 4, 0, 0}}, {1, 2, 3, 4}, 256},
    };
    model::EditingState& s = model::editing();
    for (const Case& c : cases) {
        s.main_palette.fill({77, 77, 77});
        ASSERT_EQ(load(c.file), file_ok) << c.name;
        EXPECT_EQ(s.main_width, c.file.width) << c.name;
        EXPECT_EQ(pixels(), c.pixels) << c.name;
        EXPECT_EQ(s.main_palette[static_cast<std::size_t>(c.entries - 1)].g, std::uint8_t(2 * (c.entries - 1))) << c.name;
        if (c.entries < 256) {
            EXPECT_EQ(s.main_palette[static_cast<std::size_t>(c.entries)].r, 0) << c.name << ": cleared";
        }
        EXPECT_EQ(s.main_file_format, bmp_format_number);
    }
}

TEST_F(BmpTest, TrueColourRowsAreWholeWordsAndGoThroughTheReduction) {
    // Width 3: 9 bytes of blue, green, red padded to 12; 32 bits add a byte that is not used.
    BmpFile rgb{3, 2, 24, 0, 0, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0}};
    ASSERT_EQ(load(rgb), file_ok);
    // The first stored row ends up at the bottom, and each blue, green, red triple is turned
    // round: 10, 11, 12 becomes the top left colour (12, 11, 10).
    EXPECT_EQ(colours(), (std::vector<int>{12, 11, 10, 15, 14, 13, 18, 17, 16, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
    BmpFile rgbx{2, 1, 32, 0, 0, {}, {1, 2, 3, 99, 4, 5, 6, 99}};
    ASSERT_EQ(load(rgbx), file_ok);
    EXPECT_EQ(colours(), (std::vector<int>{3, 2, 1, 6, 5, 4}));
}

// Asks each independent tool how it reads the file, within `tolerance` of each component: the
// tools spread colours of fewer than 8 bits over 0..255 each in its own way.
void cross_check(const std::string& file, const std::vector<int>& colours, const std::string& what, int tolerance = 0) {
    for (const testing::Reader reader : {testing::Reader::image_magick, testing::Reader::netpbm, testing::Reader::pil}) {
        const testing::RgbImage seen = testing::read_with(reader, file);
        bool same = seen.rgb.size() == colours.size();
        for (std::size_t i = 0; same && i < colours.size(); ++i) same = std::abs(seen.rgb[i] - colours[i]) <= tolerance;
        testing::tool_agrees(same, testing::reader_name(reader),
                             (seen.rgb.empty() ? "refuses the file: " : "reads other colours: ") + what);
    }
}

TEST_F(BmpTest, LongerAndOlderHeadersAreReadWithTheirColourTables) {
    struct Case {
        const char* name;
        BmpFile file;
        std::vector<int> colours;
    };
    const Case cases[] = {
        {"version 5, 8 bits", {2, 1, 8, 0, 2, {1, 2, 3, 0, 4, 5, 6, 0}, {1, 0, 0, 0}, -1, 124, Bytes(124 - 40, 0x55)},
         {6, 5, 4, 3, 2, 1}},
        {"version 3, 4 bits", {3, 1, 4, 0, 0, table_of(16), {0x1F, 0x20, 0, 0}, -1, 56, Bytes(16)},
         {1, 2, 3, 15, 30, 45, 2, 4, 6}},
        // OS/2 1.x: 16-bit sizes and 3-byte entries; a 1 x 1 file is shorter than a Windows header.
        {"OS/2 1.x, 1 bit", {1, 1, 1, 0, 0, table_of(2, 3), {0x80, 0, 0, 0}, -1, 12}, {1, 2, 3}},
        {"OS/2 1.x, 8 bits", {3, 2, 8, 0, 0, table_of(256, 3), {4, 5, 6, 0, 1, 2, 3, 0}, -1, 12},
         {1, 2, 3, 2, 4, 6, 3, 6, 9, 4, 8, 12, 5, 10, 15, 6, 12, 18}},
        // A table shorter than the depth allows ends where the pixel data starts.
        {"OS/2 1.x, 8 bits, 3 entries", {2, 1, 8, 0, 0, table_of(3, 3), {2, 1, 0, 0}, -1, 12}, {2, 4, 6, 1, 2, 3}},
        {"OS/2 1.x, 24 bits", {2, 1, 24, 0, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0}, -1, 12}, {3, 2, 1, 6, 5, 4}},
        // OS/2 2.x: the 40-byte fields and 24 bytes of its own, 4-byte entries.
        {"OS/2 2.x, 4 bits", {3, 1, 4, 0, 0, table_of(16), {0x1F, 0x20, 0, 0}, -1, 64, Bytes(24)},
         {1, 2, 3, 15, 30, 45, 2, 4, 6}},
        {"OS/2 2.x, RLE8", {3, 1, 8, 1, 0, table_of(256), {2, 7, 1, 9, 0, 1}, -1, 64, Bytes(24)},
         {7, 14, 21, 7, 14, 21, 9, 18, 27}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(load(c.file), file_ok) << c.name;
        EXPECT_EQ(model::editing().main_width, c.file.width) << c.name;
        EXPECT_EQ(colours(), c.colours) << c.name;
        cross_check(path("test.bmp"), c.colours, c.name);
    }
}

TEST_F(BmpTest, SixteenAndThirtyTwoBitPixelsTakeTheirColoursFromTheirMasks) {
    // One row of pixels; `extra` holds the masks after the 40-byte header or the rest of a longer one.
    struct Case {
        const char* name;
        int bits;
        std::uint32_t compression;
        std::uint32_t information_size;
        Bytes extra;
        std::vector<std::uint32_t> pixels;
        std::vector<int> colours;
    };
    // Fewer bits than 8 are spread over the whole range: 31 of 5 bits is 255, 16 is 132; 32 of 6
    // bits is 130; 5 of 4 bits is 85. Of more than 8 bits the highest 8 are taken.
    const Case cases[] = {
        {"16 bits without masks: 5 bits each, red highest", 16, 0, 40, {}, {0x7C00 | 16 << 5 | 1, 0x7FFF},
         {255, 132, 8, 255, 255, 255}},
        {"16 bits, 5-6-5", 16, 3, 40, masks_of(0xF800, 0x07E0, 0x001F), {31 << 11 | 32 << 5 | 3, 1 << 11 | 63 << 5},
         {255, 130, 25, 8, 255, 0}},
        {"16 bits, 4-4-4 with alpha, version 5", 16, 3, 124, masks_of(0x0F00, 0x00F0, 0x000F, 124, 0xF000), {0x8F5A},
         {255, 85, 170}},
        {"16 bits, 1-5-5-5 with alpha, version 4", 16, 3, 108, masks_of(0x7C00, 0x03E0, 0x001F, 108, 0x8000),
         {0x8000 | 16 << 10 | 31 << 5 | 1}, {132, 255, 8}},
        {"16 bits, 2-12-2 bits", 16, 3, 40, masks_of(0xC000, 0x3FFC, 0x0003), {0x8000 | 0xABC << 2 | 3}, {170, 0xAB, 255}},
        {"32 bits, blue, green, red from the top byte", 32, 3, 40, masks_of(0x0000FF00, 0x00FF0000, 0xFF000000),
         {0x11223344, 0xFF000000}, {0x33, 0x22, 0x11, 0, 0, 255}},
        {"32 bits, red in the lowest byte, version 2", 32, 3, 52, masks_of(0xFF, 0xFF00, 0xFF0000, 52), {0x00090807},
         {7, 8, 9}},
        {"32 bits, 10 bits a colour", 32, 3, 40, masks_of(0x3FF00000, 0x000FFC00, 0x000003FF),
         {0x3FFu << 20 | 0x200 << 10 | 0x0FF}, {255, 128, 63}},
        {"32 bits, plain masks after the header", 32, 3, 40, masks_of(0xFF0000, 0xFF00, 0xFF), {0x00090807}, {9, 8, 7}},
        {"32 bits, plain masks, version 5", 32, 3, 124, masks_of(0xFF0000, 0xFF00, 0xFF, 124), {0x00090807}, {9, 8, 7}},
        // Without bit fields the masks a longer header holds do not count.
        {"32 bits without bit fields, version 5", 32, 0, 124, masks_of(0xFF, 0xFF00, 0xFF0000, 124), {0x00090807},
         {9, 8, 7}},
    };
    for (const Case& c : cases) {
        const auto width = static_cast<std::int32_t>(c.pixels.size());
        ASSERT_EQ(load(BmpFile{width, 1, c.bits, c.compression, 0, {}, words_of(c.pixels, c.bits, width), -1,
                               c.information_size, c.extra}),
                  file_ok)
            << c.name;
        EXPECT_EQ(colours(), c.colours) << c.name;
        cross_check(path("test.bmp"), c.colours, c.name, 8);
    }
}

TEST_F(BmpTest, SixteenBitPicturesOfManyColoursGoThroughTheReduction) {
    // 32 x 32 pixels, every one of another colour of 5-6-5 bits.
    Bytes data;
    std::vector<int> wanted(32 * 32 * 3);
    for (int line = 0; line < 32; ++line)
        for (int x = 0; x < 32; ++x) {
            const int r = x, g = line * 2 + x % 2, b = 31 - (x + line) % 32;
            const std::uint32_t pixel = static_cast<std::uint32_t>(r << 11 | g << 5 | b);
            data.insert(data.end(), {static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 8)});
            // The first row stored is the bottom one.
            int* want = &wanted[static_cast<std::size_t>(((31 - line) * 32 + x) * 3)];
            want[0] = (r * 255 + 15) / 31;
            want[1] = (g * 255 + 31) / 63;
            want[2] = (b * 255 + 15) / 31;
        }
    ASSERT_EQ(load(BmpFile{32, 32, 16, 3, 0, {}, data, -1, 40, masks_of(0xF800, 0x07E0, 0x001F)}), file_ok);
    testing::RgbImage want{32, 32, {}};
    want.rgb.assign(wanted.begin(), wanted.end());
    // The reduction's error on this picture, as measured (9.7), with a little room: with red and
    // blue read the wrong way round it is above 100.
    EXPECT_LE(testing::mean_error(want, testing::main_page_colours()), 10.5);
}

TEST_F(BmpTest, RunLengthCodesDrawRunsLinesDeltasAndAbsoluteRuns) {
    struct Case {
        const char* name;
        int bits, width, height;
        Bytes data;
        std::vector<int> pixels;  // top row first
    };
    const Case cases[] = {
        // Bottom row: a run of 3, an absolute run of 3 and its pad byte, end of line; then a delta
        // of 2 pixels and 1 row and a run of 2: the pixels skipped keep the page's 0.
        {"RLE8", 8, 7, 4, {3, 9, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 1, 2, 7, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 1, 2, 3, 0}},
        // Runs alternate the two nibbles; absolute runs of 5 and 6 pixels end with a pad byte, one
        // of 3 does not; pixels past the right edge are dropped.
        {"RLE4", 4, 7, 3,
         {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 0, 6, 0xAB, 0xCD, 0xEF, 0, 0, 3, 0x98, 0x70, 0, 1},
         {10, 11, 12, 13, 14, 15, 9, 3, 4, 5, 6, 7, 0, 0, 1, 2, 1, 2, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        BmpFile file{c.width, c.height, c.bits, c.bits == 8 ? 1u : 2u, 0, table_of(1 << c.bits), c.data};
        ASSERT_EQ(load(file), file_ok) << c.name;
        EXPECT_EQ(pixels(), c.pixels) << c.name;
        // No tool at hand writes RLE4, nor deltas: ImageMagick is asked how it reads them. (The
        // PIL at hand misreads deltas and absolute RLE4 runs of odd length; newer ImageMagick
        // builds refuse a file that ends right after its end code.)
        const testing::RgbImage seen = testing::read_with(testing::Reader::image_magick, path("test.bmp"));
        const std::vector<int> colour = colours();
        if (seen.rgb.empty()) testing::note_tool_difference("ImageMagick", std::string("refuses the ") + c.name + " file");
        else testing::tool_agrees(std::vector<int>(seen.rgb.begin(), seen.rgb.end()) == colour, "ImageMagick",
                                  std::string("reads the ") + c.name + " file otherwise");
    }
}

TEST_F(BmpTest, RunLengthDataWithoutAnEndCodeIsDamagedWithEveryPixelDecodedInPlace) {
    BmpFile file{4, 2, 8, 1, 0, table_of(256), {2, 5, 0, 0, 1, 6, 0, 3, 7, 8}};  // cut inside the absolute run
    EXPECT_EQ(load(file), file_damaged);
    EXPECT_EQ(pixels(), (std::vector<int>{6, 7, 8, 0, 5, 5, 0, 0}));
    // The bottom row ended with its end of line, short of the right edge; the top one was cut.
    EXPECT_EQ(read_problem("test.bmp"), "test.bmp is damaged: 1 of 2 rows read");
}

TEST_F(BmpTest, RunLengthCodesNeverLeaveThePicture) {
    // A run far past the right edge, a delta far past both edges, end-of-line codes past the top
    // and a run there: only what falls inside is drawn, and the end code is still found.
    BmpFile file{3, 2, 8, 1, 0, table_of(256),
                 {1, 4, 255, 5, 0, 0, 1, 6, 0, 2, 255, 255, 3, 7, 0, 0, 0, 0, 0, 0, 255, 8, 0, 1}};
    // The bottom row takes the 4 and two of the 255 fives, the next row its 6, and everything
    // after the delta falls outside. file_ok and not file_damaged shows that the end code was
    // reached.
    ASSERT_EQ(load(file), file_ok);
    EXPECT_EQ(pixels(), (std::vector<int>{6, 0, 0, 4, 5, 5}));
}

TEST_F(BmpTest, HeadersItCannotReadAreRefusedBeforeAnythingChanges) {
    struct Case {
        const char* name;
        BmpFile file;
        std::size_t cut = 0;  // bytes taken off the end
    };
    const Case cases[] = {
        {"257 colours", {2, 1, 8, 0, 257, table_of(256), {0, 0, 0, 0}}},
        {"17 colours in 4 bits", {2, 1, 4, 0, 17, table_of(17), {0, 0, 0, 0}}},
        {"3 colours in 1 bit", {2, 1, 1, 0, 3, table_of(3), {0, 0, 0, 0}}},
        {"2 bits", {2, 1, 2, 0, 0, table_of(4), {0, 0, 0, 0}}},
        {"bit fields in 8 bits", {2, 1, 8, 3, 0, table_of(256), {0, 0, 0, 0}, -1, 40, masks_of(0xE0, 0x1C, 0x03)}},
        {"bit fields in 24 bits", {2, 1, 24, 3, 0, {}, {0, 0, 0, 0, 0, 0, 0, 0}, -1, 40, masks_of(0xFF0000, 0xFF00, 0xFF)}},
        {"compressed 24 bits", {2, 1, 24, 1, 0, {}, {0, 0, 0, 0, 0, 0, 0, 0}}},
        // Masks that cannot be read: empty, overlapping, in two runs, outside the pixel.
        {"a mask of 0", {2, 1, 16, 3, 0, {}, {0, 0, 0, 0}, -1, 40, masks_of(0xF800, 0, 0x001F)}},
        {"masks of 0, version 5", {1, 1, 32, 3, 0, {}, {0, 0, 0, 0}, -1, 124, masks_of(0, 0, 0, 124)}},
        {"overlapping masks", {2, 1, 16, 3, 0, {}, {0, 0, 0, 0}, -1, 40, masks_of(0xF800, 0x0FE0, 0x001F)}},
        {"the same mask twice", {1, 1, 32, 3, 0, {}, {0, 0, 0, 0}, -1, 40, masks_of(0xFF, 0xFF, 0xFF00)}},
        {"a mask in two runs", {2, 1, 16, 3, 0, {}, {0, 0, 0, 0}, -1, 40, masks_of(0xF000, 0x0F0F, 0x00F0)}},
        {"a mask outside 16 bits", {2, 1, 16, 3, 0, {}, {0, 0, 0, 0}, -1, 40, masks_of(0x1F0000, 0x07E0, 0x001F)}},
        {"masks cut short", {2, 1, 16, 3, 0, {}, {}, -1, 40, Bytes(8, 0xFF)}},
        // OS/2 2.x numbers its compressions otherwise: 3 is Huffman coding, 4 runs of 24 bits.
        {"OS/2 2.x, compression 3", {2, 1, 1, 3, 0, table_of(2), {0, 0, 0, 0}, -1, 64, Bytes(24)}},
        {"OS/2 2.x, compression 4", {2, 1, 24, 4, 0, {}, {0, 0, 0, 0, 0, 0, 0, 0}, -1, 64, Bytes(24)}},
        {"OS/2 1.x, short colour table", {2, 1, 4, 0, 0, table_of(16, 3), {}, 26 + 48}, 1},
        {"an unknown header size", {2, 1, 8, 0, 0, table_of(256), {0, 0, 0, 0}, -1, 48, Bytes(8)}},
        {"negative width", {-2, 1, 8, 0, 0, table_of(256), {0, 0, 0, 0}}},
        {"smallest height", {2, INT_MIN, 8, 0, 0, table_of(256), {0, 0, 0, 0}}},
        {"short colour table", {2, 1, 8, 0, 0, table_of(256), {}}, 1},
    };
    model::EditingState& s = model::editing();
    s.main_pixels[0] = 42;
    s.main_palette[1] = {4, 5, 6};
    for (const Case& c : cases) {
        std::string bytes = c.file.bytes();
        bytes.resize(bytes.size() - c.cut);
        testing::write_text_file(path("bad.bmp"), bytes);
        EXPECT_EQ(load_file(path("bad.bmp"), true), file_unusable) << c.name;
        // Refused with its cause, for the flows to tell.
        EXPECT_EQ(read_problem("bad.bmp").rfind("bad.bmp cannot be read: ", 0), 0u) << c.name;
        EXPECT_EQ(s.main_pages.count, 1) << c.name;
        EXPECT_EQ(s.main_width, 640) << c.name;
        EXPECT_EQ(s.main_pixels[0], 42) << c.name;
        EXPECT_EQ(s.main_palette[1].g, 5) << c.name;
    }
}

TEST_F(BmpTest, TheDataOffsetIsUsedWhenItLiesInsideTheFile) {
    BmpFile file{2, 1, 8, 0, 2, table_of(2), {9, 9, 9, 9, 1, 0, 0, 0}};
    struct Case {
        std::int64_t offset;
        std::vector<int> pixels;
    };
    // Offset 66 skips the four 9s and reads 1, 0. Offset 0 points into the header and 100000 past
    // the end, so both fall back to the byte after the table. Index 9 is kept although the table
    // has 2 entries.
    for (const Case& c : {Case{54 + 8 + 4, {1, 0}}, Case{0, {9, 9}}, Case{100000, {9, 9}}}) {
        file.data_offset = c.offset;
        ASSERT_EQ(load(file), file_ok) << c.offset;
        EXPECT_EQ(pixels(), c.pixels) << c.offset;
    }
}

TEST_F(BmpTest, ACutFileKeepsTheRowsItHolds) {
    BmpFile indexed{4, 3, 8, 0, 0, table_of(256), {1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(load(indexed), file_damaged);
    EXPECT_EQ(pixels(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}));
    EXPECT_EQ(read_problem("test.bmp"), "test.bmp is damaged: 1 of 3 rows read");
    // A new brush starts zero-filled too.
    file_io().target = LoadTarget::brush;
    EXPECT_EQ(load_file(path("test.bmp"), false), file_damaged);
    file_io().target = LoadTarget::picture;
    const model::Brush& brush = model::editing().brush;
    EXPECT_EQ(std::vector<int>(brush.pixels.get(), brush.pixels.get() + 12), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}));
    // The rows of a true-colour file that were read are reduced; the rest is black.
    BmpFile rgb{2, 2, 24, 0, 0, {}, {10, 20, 30, 40, 50, 60, 0, 0, 70}};
    EXPECT_EQ(load(rgb), file_damaged);
    EXPECT_EQ(colours(), (std::vector<int>{0, 0, 0, 0, 0, 0, 30, 20, 10, 60, 50, 40}));
    EXPECT_EQ(read_problem("test.bmp"), "test.bmp is damaged: 1 of 2 rows read");
}

TEST_F(BmpTest, TrueColourFilesReachTheBrushAndASinkOfTheCallersOwn) {
    const BmpFile file{2, 1, 24, 0, 0, {}, {10, 20, 30, 40, 50, 60, 0, 0}};
    testing::write_text_file(path("brush.bmp"), file.bytes());
    model::EditingState& s = model::editing();
    file_io().target = LoadTarget::brush;
    ASSERT_EQ(load_file(path("brush.bmp"), false), file_ok);
    ASSERT_EQ(s.brush.width, 2);
    const platform::RgbColour& right = s.main_palette[s.brush.pixels[1]];
    EXPECT_EQ((std::vector<int>{right.r, right.g, right.b}), (std::vector<int>{60, 50, 40}));
    static std::vector<int> delivered;
    delivered.clear();
    file_io().target = LoadTarget::custom;
    file_io().custom_sink = [](int x, int y, std::uint8_t c) { delivered.insert(delivered.end(), {x, y, c}); };
    ASSERT_EQ(load_file(path("brush.bmp"), false), file_ok);
    file_io().target = LoadTarget::picture;
    ASSERT_EQ(delivered.size(), 6u);
    EXPECT_EQ(s.main_palette[static_cast<std::size_t>(delivered[5])].r, 60);
}

TEST_F(BmpTest, ATrueColourFileTooLargeForMemoryChangesNothing) {
    const BmpFile file{100, 100, 24, 0, 0, {}, Bytes(300 * 100)};
    model::EditingState& s = model::editing();
    s.main_pixels[0] = 42;
    backend().memory = static_cast<std::uint64_t>(model::memory_reserve) + 1000;
    bool shown = false;
    backend().queue_call([&] { shown = testing::shows_text(212 + 36, 202 + 3, "Not enough memory!"); });
    backend().type_key(0x0D);
    EXPECT_EQ(load(file), file_unusable);
    EXPECT_TRUE(shown);
    EXPECT_EQ(s.main_pages.count, 1);
    EXPECT_EQ(s.main_width, 640);
    EXPECT_EQ(s.main_pixels[0], 42);
}

TEST_F(BmpTest, TheWriterRefusesSizesItsHeaderCannotHold) {
    model::EditingState& s = model::editing();
    s.main_file_format = bmp_format_number;
    const int width = s.main_width, height = s.main_height;
    s.main_width = 1 << 29;  // 2^29 x 8 pixels and the header do not fit the 32-bit file size
    s.main_height = 8;
    // The writer alone: a picture of that size exists only in its width and height here.
    file_io().pixel_source = picture_source;
    file_formats()[bmp_format_number - 1].writer(path("huge.bmp"));
    EXPECT_EQ(file_io().file_error, file_unusable);
    s.main_width = width;
    s.main_height = height;
    EXPECT_FALSE(std::filesystem::exists(path("huge.bmp")));
}

}  // namespace
}  // namespace kelvra::files
