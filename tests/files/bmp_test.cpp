#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "core/editing_state.h"
#include "files/bmp_format.h"
#include "files/byte_words.h"
#include "files/file_io.h"
#include "pages/page_memory.h"
#include "support/image_tools.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"

namespace kelvra::files {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A bitmap file as the tests need it: the header fields the reader looks at, the colour table
// (blue, green, red, 0 per entry) and the pixel data, which starts right after the table unless
// an offset is given.
struct BmpFile {
    std::int32_t width = 1;
    std::int32_t height = 1;
    int bits = 8;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
    Bytes table;
    Bytes data;
    std::int64_t data_offset = -1;

    std::string bytes() const {
        Bytes h(54);
        h[0] = 'B';
        h[1] = 'M';
        put_little_endian_32(&h[10], static_cast<std::uint32_t>(data_offset >= 0 ? data_offset : 54 + static_cast<std::int64_t>(table.size())));
        put_little_endian_32(&h[14], 40);
        put_little_endian_32(&h[18], static_cast<std::uint32_t>(width));
        put_little_endian_32(&h[22], static_cast<std::uint32_t>(height));
        put_little_endian_16(&h[26], 1);
        put_little_endian_16(&h[28], static_cast<std::uint32_t>(bits));
        put_little_endian_32(&h[30], compression);
        put_little_endian_32(&h[46], colours_used);
        h.insert(h.end(), table.begin(), table.end());
        h.insert(h.end(), data.begin(), data.end());
        put_little_endian_32(&h[2], static_cast<std::uint32_t>(h.size()));
        return std::string(h.begin(), h.end());
    }
};

// Entries i = (i, 2i, 3i) for i < count.
Bytes table_of(int count) {
    Bytes table;
    for (int i = 0; i < count; ++i)
        table.insert(table.end(), {std::uint8_t(3 * i), std::uint8_t(2 * i), std::uint8_t(i), 0});
    return table;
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
        const core::EditingState& s = core::editing();
        return std::vector<int>(s.main_pixels, s.main_pixels + s.main_width * s.main_height);
    }
    static std::vector<int> colours() {
        const core::EditingState& s = core::editing();
        std::vector<int> out;
        for (int i = 0; i < s.main_width * s.main_height; ++i) {
            const platform::RgbColour& c = s.main_palette[s.main_pixels[i]];
            out.insert(out.end(), {c.r, c.g, c.b});
        }
        return out;
    }
};

TEST_F(BmpTest, APictureIsSavedAMultipleOfEightWideAndReadsBackSo) {
    core::EditingState& s = core::editing();
    file_io().file_error = file_ok;
    begin_picture(321, 10, 0, png_format_number, false);
    for (int i = 0; i < 321 * 10; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(i % 251 + 1);
    for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = {i, 255 - i, i / 2};
    s.main_file_format = bmp_format_number;
    ASSERT_EQ(save_file(path("wide.bmp"), true), file_ok);
    const std::string file = testing::read_text_file(path("wide.bmp"));
    ASSERT_EQ(file.size(), 4358u);
    const auto* b = reinterpret_cast<const std::uint8_t*>(file.data());
    const Bytes header(b, b + 54);
    Bytes expected(54);
    expected[0] = 'B';
    expected[1] = 'M';
    put_little_endian_32(&expected[2], 4358);
    put_little_endian_32(&expected[10], 1078);
    put_little_endian_32(&expected[14], 40);
    put_little_endian_32(&expected[18], 328);
    put_little_endian_32(&expected[22], 10);
    put_little_endian_16(&expected[26], 1);
    put_little_endian_16(&expected[28], 8);
    EXPECT_EQ(header, expected);
    EXPECT_EQ(Bytes(b + 54 + 4 * 7, b + 54 + 4 * 8), (Bytes{3, 248, 7, 0})) << "blue, green, red, 0";
    // The bottom row comes first; the extra columns take what the picture source answers outside.
    EXPECT_EQ(b[1078], s.main_pixels[9 * 321]);
    EXPECT_EQ(b[1078 + 320], s.main_pixels[9 * 321 + 320]);
    EXPECT_EQ(Bytes(b + 1078 + 321, b + 1078 + 328), Bytes(7, 0));

    const std::vector<int> saved = pixels();
    ASSERT_EQ(load_file(path("wide.bmp"), true), file_ok);
    EXPECT_EQ(s.main_width, 328);
    EXPECT_EQ(s.main_height, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 328; ++x)
            ASSERT_EQ(s.main_pixels[y * 328 + x], x < 321 ? saved[static_cast<std::size_t>(y * 321 + x)] : 0) << x << "," << y;
    EXPECT_EQ(s.main_palette[200].g, 55);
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
    core::EditingState& s = core::editing();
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
    EXPECT_EQ(colours(), (std::vector<int>{12, 11, 10, 15, 14, 13, 18, 17, 16, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
    BmpFile rgbx{2, 1, 32, 0, 0, {}, {1, 2, 3, 99, 4, 5, 6, 99}};
    ASSERT_EQ(load(rgbx), file_ok);
    EXPECT_EQ(colours(), (std::vector<int>{3, 2, 1, 6, 5, 4}));
}

TEST_F(BmpTest, LongerHeadersAndPlainBitFieldsAreReadAndOtherMasksRefused) {
    const Bytes plain_masks = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    // A 124-byte header: its masks first, then colour-space data the reader skips.
    Bytes long_header = plain_masks;
    long_header.resize(124 - 40, 0x55);
    struct Case {
        const char* name;
        std::uint32_t information_size;
        Bytes extra;  // after the first 40 bytes of the information header
        BmpFile file;
        std::vector<int> colours;  // empty: refused
    };
    const Case cases[] = {
        {"version 5, 8 bits", 124, long_header, {2, 1, 8, 0, 2, {1, 2, 3, 0, 4, 5, 6, 0}, {1, 0, 0, 0}}, {6, 5, 4, 3, 2, 1}},
        {"bit fields after the header", 40, plain_masks, {1, 1, 32, 3, 0, {}, {7, 8, 9, 0}}, {9, 8, 7}},
        {"version 5 bit fields", 124, long_header, {1, 1, 32, 3, 0, {}, {7, 8, 9, 0}}, {9, 8, 7}},
        {"other masks", 40, {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0}, {1, 1, 32, 3, 0, {}, {7, 8, 9, 0}}, {}},
        {"bit fields in 24 bits", 40, plain_masks, {1, 1, 24, 3, 0, {}, {7, 8, 9, 0}}, {}},
    };
    for (const Case& c : cases) {
        std::string bytes = c.file.bytes();
        bytes.insert(54, std::string(c.extra.begin(), c.extra.end()));
        Bytes h(bytes.begin(), bytes.begin() + 54);
        put_little_endian_32(&h[14], c.information_size);
        put_little_endian_32(&h[10], static_cast<std::uint32_t>(54 + c.extra.size() + c.file.table.size()));
        bytes.replace(0, 54, std::string(h.begin(), h.end()));
        testing::write_text_file(path("long.bmp"), bytes);
        EXPECT_EQ(load_file(path("long.bmp"), true), c.colours.empty() ? file_unusable : file_ok) << c.name;
        if (!c.colours.empty()) {
            EXPECT_EQ(colours(), c.colours) << c.name;
        }
    }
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
        // No tool at hand writes RLE4, nor deltas: ImageMagick reads them as we do. (The PIL at
        // hand misreads deltas and absolute RLE4 runs of odd length.)
        const testing::RgbImage seen = testing::read_with(testing::Reader::image_magick, path("test.bmp"));
        const std::vector<int> colour = colours();
        EXPECT_EQ(std::vector<int>(seen.rgb.begin(), seen.rgb.end()), colour) << c.name;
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
        {"16 bits", {2, 1, 16, 0, 0, {}, {0, 0, 0, 0}}},
        {"2 bits", {2, 1, 2, 0, 0, table_of(4), {0, 0, 0, 0}}},
        {"bit fields", {2, 1, 8, 3, 0, table_of(256), {0, 0, 0, 0}}},
        {"compressed 24 bits", {2, 1, 24, 1, 0, {}, {0, 0, 0, 0, 0, 0, 0, 0}}},
        {"negative width", {-2, 1, 8, 0, 0, table_of(256), {0, 0, 0, 0}}},
        {"smallest height", {2, INT_MIN, 8, 0, 0, table_of(256), {0, 0, 0, 0}}},
        {"short colour table", {2, 1, 8, 0, 0, table_of(256), {}}, 1},
    };
    core::EditingState& s = core::editing();
    s.main_pixels[0] = 42;
    s.main_palette[1] = {4, 5, 6};
    for (const Case& c : cases) {
        std::string bytes = c.file.bytes();
        bytes.resize(bytes.size() - c.cut);
        testing::write_text_file(path("bad.bmp"), bytes);
        EXPECT_EQ(load_file(path("bad.bmp"), true), file_unusable) << c.name;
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
    const core::Brush& brush = core::editing().brush;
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
    core::EditingState& s = core::editing();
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
    core::EditingState& s = core::editing();
    s.main_pixels[0] = 42;
    backend().memory = static_cast<std::uint64_t>(pages::memory_reserve) + 1000;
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
    core::EditingState& s = core::editing();
    s.main_file_format = bmp_format_number;
    const int width = s.main_width, height = s.main_height;
    s.main_width = 1 << 29;  // 2^29 x 8 pixels and the header do not fit the 32-bit file size
    s.main_height = 8;
    EXPECT_EQ(save_file(path("huge.bmp"), true), file_unusable);
    s.main_width = width;
    s.main_height = height;
    EXPECT_FALSE(std::filesystem::exists(path("huge.bmp")));
}

}  // namespace
}  // namespace kelvra::files
