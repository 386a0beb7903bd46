/*
 * Checks how the IMG and SCx formats are written and read: exact header bytes, round trips,
 * bit-plane pictures, damaged and shortened files, and width limits. Writing is tested by saving a
 * made picture and looking at the bytes of the file. Reading starts from files that scx_file or a
 * test builds by hand, or from saved files cut short. The results are taken from the shared
 * editing state, so a test puts another picture on the page before loading, which exposes anything
 * left unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "files/file_io.h"
#include "files/img_scx.h"
#include "model/editing_state.h"
#include "settings/settings.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

using testing::Bytes;

constexpr int img_format = 6;
constexpr int scx_format = 7;

// Low byte first. The vector must already reach at + 1, as nothing is appended. A negative value
// is stored in two's complement, -2 as FE FF.
void put_16(Bytes& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void put_32(Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An SCx file: header, `entries` palette entries (entry i is i, i + 1, i + 2) and the pixel bytes.
Bytes scx_file(int width, int height, int storage, int entries, const Bytes& pixels, char version = '3') {
    // Ten bytes of header, then twelve per palette entry: red, green and blue as 32-bit numbers.
    Bytes file(10 + static_cast<std::size_t>(entries) * 12);
    std::memcpy(file.data(), "RIX", 3);
    file[3] = static_cast<std::uint8_t>(version);
    put_16(file, 4, width);
    put_16(file, 6, height);
    file[8] = 0xAF;
    // Byte 9 is 0 for one byte per pixel; otherwise the tests give the number of bit planes here.
    file[9] = static_cast<std::uint8_t>(storage);
    for (int i = 0; i < entries; ++i)
        for (int c = 0; c < 3; ++c) put_32(file, 10 + static_cast<std::size_t>(i * 12 + c * 4), i + c);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

class ImgScxTest : public testing::FormatTest {};

TEST_F(ImgScxTest, ImgHeaderHoldsTheSizeTheTextAndThePaletteAsThirtyTwoBitNumbers) {
    make_picture(3, 2, [](int x, int y) { return static_cast<std::uint8_t>(10 * y + x); });
    model::editing().main_palette[1] = {255, 0, 7};
    ASSERT_EQ(save(path("p.img"), img_format), file_ok);
    const Bytes file = testing::read_file_bytes(path("p.img"));
    // 128 bytes of header and 256 * 12 bytes of palette make 3200, followed by one byte for each
    // of the 3 * 2 pixels.
    ASSERT_EQ(file.size(), 3200u + 6);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16),
              (Bytes{0x01, 0x00, 0x47, 0x12, 0x6D, 0xB0, 3, 0, 2, 0, 0, 0, 0, 0, 0xFF, 0}));
    // The length of the text comes before it and includes the closing zero: 63 characters and one
    // zero.
    EXPECT_EQ(file[32], 64);
    const std::string text(file.begin() + 33, file.begin() + 97);
    EXPECT_EQ(text, std::string("KELVRA by Tarnwick (IMG format taken from an older viewer tool)") + '\0');
    // The palette starts at byte 128, so entry 1 starts at 140.
    EXPECT_EQ(Bytes(file.begin() + 140, file.begin() + 152), (Bytes{255, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(Bytes(file.begin() + 3200, file.end()), (Bytes{0, 1, 2, 10, 11, 12}));
}

TEST_F(ImgScxTest, ScxHeaderIsRix3WithTheSizeAndAWholePalette) {
    make_picture(2, 1, [](int x, int) { return static_cast<std::uint8_t>(200 + x); });
    ASSERT_EQ(save(path("p.scx"), scx_format), file_ok);
    const Bytes file = testing::read_file_bytes(path("p.scx"));
    ASSERT_EQ(file.size(), 10u + 3072 + 2);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 10), (Bytes{'R', 'I', 'X', '3', 2, 0, 1, 0, 0xAF, 0}));
    // Entry 5 starts at 10 + 12 * 5 = 70, and the low byte of its red value comes first.
    EXPECT_EQ(file[10 + 12 * 5], testing::palette_component(5, 0));
    EXPECT_EQ(Bytes(file.end() - 2, file.end()), (Bytes{200, 201}));
}

TEST_F(ImgScxTest, BothFormatsGiveBackEveryPixelAndTheWholePalette) {
    for (int format : {img_format, scx_format}) {
        // A width of 257 needs both bytes of the size field; a reader that used one would see 1.
        make_picture(257, 3, [](int x, int y) { return static_cast<std::uint8_t>(x * 7 + y); });
        model::EditingState& s = model::editing();
        // Three different values in the last entry reveal swapped channels as well as a palette
        // that ends early.
        s.main_palette[255] = {255, 254, 253};
        const model::Palette palette = s.main_palette;
        // The name has no extension, so it gives the reader no hint of the format, which is
        // checked after loading.
        const std::string file = path("round" + std::to_string(format));
        ASSERT_EQ(save(file, format), file_ok);
        make_picture(5, 5, [](int, int) { return 0; });
        s.main_palette = {};
        ASSERT_EQ(load(file), file_ok) << format;
        EXPECT_EQ(s.main_file_format, format);
        ASSERT_EQ(s.main_width, 257);
        ASSERT_EQ(s.main_height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 257; ++x) ASSERT_EQ(pixel(x, y), static_cast<std::uint8_t>(x * 7 + y)) << format;
        for (std::size_t i = 0; i < 256; ++i) {
            ASSERT_EQ(s.main_palette[i].r, palette[i].r);
            ASSERT_EQ(s.main_palette[i].g, palette[i].g);
            ASSERT_EQ(s.main_palette[i].b, palette[i].b);
        }
    }
}

TEST_F(ImgScxTest, BitPlanePicturesTakeTheirPaletteAndKeepTheOtherEntriesUnlessAsked) {
    // Width 12, 4 planes: rows of 4 planes of 2 bytes. Pixel x of row 0 is colour x; row 1 is 15 - x.
    Bytes rows;
    for (int y = 0; y < 2; ++y)
        for (int plane = 0; plane < 4; ++plane) {
            // One plane of a row: the leftmost pixel is the top bit, and planes come lowest first.
            // Row 0 has odd colours at x = 1, 3, 5, 7, 9 and 11, so its plane 0 is 0x5550, written
            // as 0x55, 0x50. The last four bits pad the twelve pixels to two bytes.
            std::uint16_t bits = 0;
            for (int x = 0; x < 12; ++x) {
                const int colour = y == 0 ? x : 15 - x;
                if (colour >> plane & 1) bits |= static_cast<std::uint16_t>(0x8000 >> x);
            }
            rows.push_back(static_cast<std::uint8_t>(bits >> 8));
            rows.push_back(static_cast<std::uint8_t>(bits));
        }
    testing::write_file_bytes(path("planes.scx"), scx_file(12, 2, 4, 16, rows, '1'));
    for (int clear : {0, 1}) {
        make_picture(5, 5, [](int, int) { return 0; });
        model::EditingState& s = model::editing();
        settings::settings().clear_palette = clear;
        // Entry 16 is the first one the 16-entry file doesn't define. It keeps this colour unless
        // clear_palette is set, in which case it becomes black.
        s.main_palette[16] = {9, 9, 9};
        ASSERT_EQ(load(path("planes.scx")), file_ok) << "a fourth letter other than 3 is still SCx";
        ASSERT_EQ(s.main_width, 12);
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(pixel(x, 0), x);
            EXPECT_EQ(pixel(x, 1), 15 - x);
        }
        // Entry i is i, i + 1, i + 2 in the file, so blue of entry 15 is 17.
        EXPECT_EQ(s.main_palette[15].b, 17);
        EXPECT_EQ(s.main_palette[16].r, clear ? 0 : 9) << clear;
    }
}

TEST_F(ImgScxTest, DamagedHeadersAreRefusedBeforeThePictureChanges) {
    Bytes img(3200 + 4);
    std::memcpy(img.data(), "\x01\x00\x47\x12\x6D\xB0", 6);
    put_16(img, 6, -2);  // a negative width
    put_16(img, 8, 2);
    // A whole palette ends at byte 10 + 3072 = 3082, so cutting the file at 2000 leaves it
    // incomplete.
    Bytes short_palette = scx_file(8, 1, 0, 256, {});
    short_palette.resize(2000);
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"more planes than colours", scx_file(8, 1, 9, 512, Bytes(9, 0))},
        {"palette cut short", short_palette},
        {"negative IMG width", img},
    };
    for (const Case& c : cases) {
        make_picture(4, 4, [](int, int) { return 3; });
        // The page count is compared as well, since a refused file must not leave an additional
        // page behind.
        const int pages = model::editing().main_pages.count;
        testing::write_file_bytes(path("bad"), c.file);
        EXPECT_EQ(load(path("bad")), file_unusable) << c.name;
        EXPECT_EQ(model::editing().main_width, 4) << c.name;
        EXPECT_EQ(pixel(3, 3), 3) << c.name;
        EXPECT_EQ(model::editing().main_pages.count, pages) << c.name;
    }
}

TEST_F(ImgScxTest, FilesCutShortKeepTheRowsTheyHold) {
    for (int format : {img_format, scx_format}) {
        // The pixels are 1 to 12 and never 0, so a zero found after loading can only come from
        // clearing.
        make_picture(4, 3, [](int x, int y) { return static_cast<std::uint8_t>(1 + x + 4 * y); });
        const std::string file = path("cut" + std::to_string(format));
        ASSERT_EQ(save(file, format), file_ok);
        // Both formats end with the pixels, so six of the twelve remain: row 0 whole and half of
        // row 1. The half row is dropped, which is why pixel (0, 1) is expected to be 0 and not 5.
        std::filesystem::resize_file(file, std::filesystem::file_size(file) - 6);  // a row and a half short
        make_picture(4, 3, [](int, int) { return 99; });
        EXPECT_EQ(load(file), file_damaged) << format;
        EXPECT_EQ(pixel(3, 0), 4);
        EXPECT_EQ(pixel(0, 1), 0) << "the page of a cut file starts clear, not with the old picture";
        EXPECT_EQ(pixel(3, 2), 0);
        EXPECT_EQ(model::editing().main_file_format, format);
    }
}

TEST_F(ImgScxTest, PaletteNumbersOutsideTheRangeAreClamped) {
    // One plane and two entries; the top bit of 0x80 makes the only pixel colour 1, the entry
    // whose numbers are replaced next.
    Bytes file = scx_file(1, 1, 1, 2, {0x80});
    // Entry 1 starts at 10 + 12. Taking only the low byte would turn 300 into 44; clamping gives
    // 255, and -5 becomes 0.
    put_32(file, 10 + 12, 300);
    put_32(file, 10 + 16, -5);
    put_32(file, 10 + 20, 0x7FFFFFFF);
    testing::write_file_bytes(path("range.scx"), file);
    ASSERT_EQ(load(path("range.scx")), file_ok);
    const platform::RgbColour c = model::editing().main_palette[1];
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(pixel(0, 0), 1);
}

TEST_F(ImgScxTest, WritersRefuseSizesTheirHeaderCannotHold) {
    struct Case {
        int format, width;
    };
    // Each width is the first one refused: IMG stops at 32767, the largest signed 16-bit number,
    // and SCx at 65535, the largest unsigned one.
    for (const Case c : {Case{img_format, 32768}, Case{scx_format, 65536}}) {
        make_picture(c.width, 1, [](int, int) { return 1; });
        EXPECT_EQ(refused_save(path("wide"), c.format),
                  std::string("wide cannot be saved: too wide for ") + (c.format == img_format ? "IMG" : "SCx") +
                      ": at most " + std::to_string(c.width - 1) + " pixels");
        // A refused save must not leave even an empty file behind.
        EXPECT_FALSE(std::filesystem::exists(path("wide")));
        make_picture(c.width - 1, 1, [](int, int) { return 1; });
        EXPECT_EQ(save(path("wide"), c.format), file_ok) << c.format;
        // Both cases use the same path, so the file has to go before the next one checks that none
        // exists.
        std::filesystem::remove(path("wide"));
    }
}

TEST(ScxFileName, TheLastLetterTellsTheWidth) {
    struct Case {
        int width;
        const char* name;
    };
    for (const Case c : {Case{1, "a.scI"}, Case{320, "a.scI"}, Case{321, "a.scQ"}, Case{360, "a.scQ"},
                         Case{640, "a.scF"}, Case{800, "a.scN"}, Case{801, "a.scO"}})
        EXPECT_EQ(scx_file_name("a.sc?", c.width), c.name) << c.width;
    // Only a question mark is replaced: at width 320 the letter would be I, but a name that
    // already ends in F keeps it.
    EXPECT_EQ(scx_file_name("a.scF", 320), "a.scF");
    EXPECT_EQ(scx_file_name("", 320), "");
}

}  // namespace
}  // namespace kelvra::files
