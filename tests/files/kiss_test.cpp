/*
 * Checks KiSS cells and palettes in both directions: a save is compared byte for byte with a
 * hand-built file or loaded back, and a load is judged by the pixels and palette entries it leaves
 * in the editing state. Both kinds have an old form without a header and a newer one behind a
 * 32-byte header, and the tests pin down which form a picture gets. That state is shared by
 * saving, loading and the checks, so round trips overwrite the picture or palette between the two
 * steps; otherwise a load that did nothing would pass. Other tests feed refused or cut-short files
 * and look for what must stay untouched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "files/file_io.h"
#include "files/kiss.h"
#include "model/editing_state.h"
#include "settings/settings.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

using testing::Bytes;

// Passed to save() to choose the kind of file; a loaded cell also leaves its number in
// main_file_format.
constexpr int cel_format = 10;
constexpr int kcf_format = 11;

// Takes ints so that byte lists need no casts; each value keeps only its low 8 bits.
Bytes bytes_of(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// A 32-byte KiSS header: kind, bits, then the four 16-bit numbers from offset 8.
Bytes kiss_header(int kind, int bits, int a, int b, int c = 0, int d = 0) {
    // Starts as all zeros, so bytes 6, 7 and 16 to 31 stay zero.
    Bytes header(32);
    std::memcpy(header.data(), "KiSS", 4);
    header[4] = static_cast<std::uint8_t>(kind);
    header[5] = static_cast<std::uint8_t>(bits);
    const int numbers[] = {a, b, c, d};
    // Low byte first: 256 is stored as 0x00, 0x01.
    for (std::size_t i = 0; i < 4; ++i) {
        header[8 + 2 * i] = static_cast<std::uint8_t>(numbers[i]);
        header[9 + 2 * i] = static_cast<std::uint8_t>(numbers[i] >> 8);
    }
    return header;
}

Bytes joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class KissTest : public testing::FormatTest {};

// The old form is a 4-byte header, width then height with the low byte first, followed by two
// pixels a byte, the left one in the high half. Five pixels need three bytes a row, so the last
// low half is padding: 1 2 3 4 5 becomes 12 34 50.
TEST_F(KissTest, A16ColourCellIsSavedInTheOldFormWithHalfBytes) {
    const std::uint8_t rows[2][5] = {{1, 2, 3, 4, 5}, {15, 14, 13, 12, 11}};
    make_picture(5, 2, [&](int x, int y) { return rows[y][x]; });
    ASSERT_EQ(save(path("c.cel"), cel_format), file_ok);
    EXPECT_EQ(testing::read_file_bytes(path("c.cel")), bytes_of({5, 0, 2, 0, 0x12, 0x34, 0x50, 0xFE, 0xDC, 0xB0}));
    // Another size and colour, so that the checks below can only be met by what the load brings
    // in.
    make_picture(3, 3, [](int, int) { return 7; });
    ASSERT_EQ(load(path("c.cel")), file_ok);
    const model::EditingState& s = model::editing();
    ASSERT_EQ(s.main_width, 5);
    ASSERT_EQ(s.main_height, 2);
    EXPECT_EQ(file_io().stored_screen_width, 5);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(pixel(x, y), rows[y][x]);
    EXPECT_EQ(s.main_file_format, cel_format);
}

// Colour 20 does not fit in half a byte, so the cell gets the header. The first pixels that are
// not 0 lie at column 2 and row 1, which become the offset, and the 6 by 5 picture shrinks to 4 by
// 4. Empty space to the right and below is kept, as the last row of zeros shows.
TEST_F(KissTest, ACellOfMoreColoursLeavesOutTheBorderAboveAndLeftOfIt) {
    make_picture(6, 5, [](int x, int y) { return std::uint8_t(x == 2 && y == 1 ? 20 : x == 4 && y == 3 ? 3 : 0); });
    ASSERT_EQ(save(path("c.cel"), cel_format), file_ok);
    const Bytes rows = bytes_of({20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0});
    EXPECT_EQ(testing::read_file_bytes(path("c.cel")), joined(kiss_header(0x20, 8, 4, 4, 2, 1), rows));
    make_picture(3, 3, [](int, int) { return 7; });
    ASSERT_EQ(load(path("c.cel")), file_ok);
    ASSERT_EQ(model::editing().main_width, 6) << "the picture is the cell at its offset";
    ASSERT_EQ(model::editing().main_height, 5);
    EXPECT_EQ(file_io().stored_screen_height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(pixel(x, y), x == 2 && y == 1 ? 20 : x == 4 && y == 3 ? 3 : 0);
}

// Three pixels take a byte and a half, so 0x30 ends the first row with an unused half and 0x45
// starts the next. The offset of 1, 1 is added to the 3 by 2 cell, giving a 4 by 3 picture with a
// border of 0.
TEST_F(KissTest, FourBitCellsWithAHeaderStartEveryRowOnANewByte) {
    testing::write_file_bytes(path("c.cel"), joined(kiss_header(0x20, 4, 3, 2, 1, 1), bytes_of({0x12, 0x30, 0x45, 0x60})));
    make_picture(2, 2, [](int, int) { return 9; });
    ASSERT_EQ(load(path("c.cel")), file_ok);
    ASSERT_EQ(model::editing().main_width, 4);
    ASSERT_EQ(model::editing().main_height, 3);
    const std::uint8_t want[3][4] = {{0, 0, 0, 0}, {0, 1, 2, 3}, {0, 4, 5, 6}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(x, y), want[y][x]) << x << "," << y;
}

TEST_F(KissTest, DamagedCellsAreRefusedOrKeepTheRowsTheyHold) {
    struct Case {
        const char* name;
        Bytes file;
        int error;
    };
    // The last case promises 2 by 3 pixels but holds three bytes: 5 and 6 fill the first row, and
    // 7 is only half of the second.
    const Case cases[] = {
        {"no width", joined(kiss_header(0x20, 8, 0, 2), Bytes(4)), file_unusable},
        {"no height", joined(kiss_header(0x20, 8, 2, 0), Bytes(4)), file_unusable},
        {"six bits", joined(kiss_header(0x20, 6, 2, 2), Bytes(4)), file_unusable},
        {"cut short", joined(kiss_header(0x20, 8, 2, 3), bytes_of({5, 6, 7})), file_damaged},
    };
    for (const Case& c : cases) {
        make_picture(4, 4, [](int, int) { return 9; });
        const int pages = model::editing().main_pages.count;
        testing::write_file_bytes(path("bad.cel"), c.file);
        EXPECT_EQ(load(path("bad.cel")), c.error) << c.name;
        // A refused file must leave the old picture and the number of pages as they were; there
        // are no pixels of the file to check.
        if (c.error == file_unusable) {
            EXPECT_EQ(model::editing().main_width, 4) << c.name;
            EXPECT_EQ(model::editing().main_pages.count, pages) << c.name;
            continue;
        }
        ASSERT_EQ(model::editing().main_width, 2);
        EXPECT_EQ(pixel(1, 0), 6);
        EXPECT_EQ(pixel(0, 1), 0) << "the row cut short is not delivered";
    }
}

TEST_F(KissTest, CellsRoundTripInBothForms) {
    // The highest colour decides the form: 16 keeps every pixel below 16, while 256 lets them
    // reach 179. The odd width of 33 also leaves a half-used byte at the end of each row in the
    // old form.
    for (int colours : {16, 256}) {
        const auto colour = [colours](int x, int y) { return static_cast<std::uint8_t>((x * 5 + y * 3 + 1) % colours); };
        make_picture(33, 7, colour);
        ASSERT_EQ(save(path("r.cel"), cel_format), file_ok);
        make_picture(3, 3, [](int, int) { return 0; });
        ASSERT_EQ(load(path("r.cel")), file_ok) << colours;
        ASSERT_EQ(model::editing().main_width, 33);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 33; ++x) ASSERT_EQ(pixel(x, y), colour(x, y)) << colours;
    }
}

// A cell's clear colour is always 0: a picture whose clear entry is another one is saved with the
// two entries' pixels exchanged, so that the same pixels come back clear, in both forms.
TEST_F(KissTest, APictureWhoseClearEntryIsNotZeroSavesWithThatEntryAndZeroExchanged) {
    for (const int clear : {5, 40}) {
        SCOPED_TRACE(clear);
        const auto look = [clear](int x, int y) { return std::uint8_t((x + 2 * y) % 3 == 0 ? clear : x == y ? 0 : 1 + x); };
        make_picture(7, 4, look);
        model::editing().main_transparency = model::Transparency::with_clear_entry(clear);
        ASSERT_EQ(save(path("c.cel"), cel_format), file_ok);
        make_picture(2, 2, [](int, int) { return 9; });
        // Cleared so that the clear entry 0 expected below has to come from the load.
        model::editing().main_transparency = model::Transparency{};
        ASSERT_EQ(load(path("c.cel")), file_ok);
        ASSERT_EQ(model::editing().main_width, 7);
        EXPECT_EQ(model::editing().main_transparency, model::Transparency::with_clear_entry(0));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 7; ++x) {
                const std::uint8_t was = look(x, y);
                EXPECT_EQ(pixel(x, y), was == clear ? 0 : was == 0 ? clear : was) << x << "," << y;
            }
    }
}

// The width is a 16-bit number, so 65536 is the first that does not fit and would wrap to 0. The
// refusal must also leave no file behind.
TEST_F(KissTest, CellsWiderThanTheirHeaderCanHoldAreRefused) {
    make_picture(65536, 1, [](int, int) { return 1; });
    EXPECT_EQ(refused_save(path("wide.cel"), cel_format), "wide.cel cannot be saved: too wide for CEL: at most 65535 pixels");
    EXPECT_FALSE(std::filesystem::exists(path("wide.cel")));
}

TEST_F(KissTest, TwelveBitPalettesGoFromEntry16AndCopyTheFirstSixteenDown) {
    Bytes colours;
    // Two bytes a colour: red in the high half of the first, blue in its low half, green in the
    // low half of the second. Colour 3 is 0x3C, 0x03, and each half is multiplied by 16: red 48,
    // green 48, blue 192.
    for (int i = 0; i < 16; ++i) colours.insert(colours.end(), {static_cast<std::uint8_t>(i << 4 | (15 - i)), static_cast<std::uint8_t>(i)});
    testing::write_file_bytes(path("p.kcf"), joined(kiss_header(0x10, 12, 16, 1), colours));
    model::EditingState& s = model::editing();
    // A marker just past the 16 colours loaded at entries 16 to 31; it must survive.
    s.main_palette[32] = {1, 2, 3};
    ASSERT_EQ(load(path("p.kcf")), file_ok);
    for (std::size_t i = 0; i < 16; ++i) {
        const int v = static_cast<int>(i) * 16;
        for (std::size_t entry : {i, i + 16}) {
            EXPECT_EQ(s.main_palette[entry].r, v) << entry;
            EXPECT_EQ(s.main_palette[entry].g, v) << entry;
            EXPECT_EQ(s.main_palette[entry].b, 240 - v) << entry;
        }
    }
    EXPECT_EQ(s.main_palette[32].r, 1);
}

TEST_F(KissTest, TwentyFourBitPalettesGoFromEntry0ThroughTheSixBitScale) {
    // Four colours, from the header's 2 times 2. Each component is rounded down to a multiple of
    // 4: 255 gives 252, 3 gives 0, 129 gives 128 and 6 gives 4.
    const Bytes colours = bytes_of({255, 3, 4, 128, 129, 130, 1, 2, 3, 4, 5, 6});
    testing::write_file_bytes(path("p.kcf"), joined(kiss_header(0x10, 24, 2, 2), colours));
    model::EditingState& s = model::editing();
    ASSERT_EQ(load(path("p.kcf")), file_ok);
    EXPECT_EQ(s.main_palette[0].r, 252);
    EXPECT_EQ(s.main_palette[0].g, 0);
    EXPECT_EQ(s.main_palette[0].b, 4);
    EXPECT_EQ(s.main_palette[1].g, 128);
    EXPECT_EQ(s.main_palette[3].b, 4);
}

TEST_F(KissTest, APaletteFileOfAnotherBitCountIsRefusedAndChangesNothing) {
    model::EditingState& s = model::editing();
    for (const int bits : {0, 4, 8, 16, 32, 255}) {
        SCOPED_TRACE(bits);
        // The 48 bytes would be enough for 16 colours even at 24 bits, so the bit count is the
        // reason for the refusal.
        testing::write_file_bytes(path("p.kcf"), joined(kiss_header(0x10, bits, 16, 1), Bytes(48, 0x77)));
        s.main_palette.fill({7, 8, 9});
        s.main_modified = false;
        EXPECT_EQ(load(path("p.kcf")), file_unusable);
        for (const platform::RgbColour& c : s.main_palette) ASSERT_EQ((std::vector<int>{c.r, c.g, c.b}), (std::vector<int>{7, 8, 9}));
        EXPECT_FALSE(s.main_modified);
    }
}

TEST_F(KissTest, APaletteFileCutShortKeepsTheColoursItHolds) {
    model::EditingState& s = model::editing();
    s.main_palette[2] = {7, 7, 7};
    // The header promises 256 colours, but the data ends after two and a single byte of the third,
    // so entry 2 must keep its old value.
    testing::write_file_bytes(path("p.kcf"), joined(kiss_header(0x10, 24, 256, 1), bytes_of({40, 40, 40, 80, 80, 80, 9})));
    EXPECT_EQ(load(path("p.kcf")), file_damaged);
    EXPECT_EQ(s.main_palette[1].r, 80);
    EXPECT_EQ(s.main_palette[2].r, 7);
}

TEST_F(KissTest, TheOldPaletteFormHolds160ColoursFromEntry16) {
    Bytes file(320);
    for (std::size_t i = 0; i < 160; ++i) {
        // Colour i has red i % 16, green i / 16 and blue 1, so each can be told by its place:
        // colour 37 lands in entry 53 with red 5, green 2 and blue 1, each times 16.
        file[2 * i] = static_cast<std::uint8_t>((i % 16) << 4 | 1);
        file[2 * i + 1] = static_cast<std::uint8_t>(i / 16);
    }
    testing::write_file_bytes(path("old.kcf"), file);
    // Entry 200 lies beyond the last one the file fills, 175, so the setting alone decides whether
    // it is zeroed or kept.
    for (int clear : {0, 1}) {
        settings::settings().clear_palette = clear;
        model::EditingState& s = model::editing();
        s.main_palette[200] = {5, 5, 5};
        ASSERT_EQ(load(path("old.kcf")), file_ok);
        EXPECT_EQ(s.main_palette[16 + 37].r, 5 * 16);
        EXPECT_EQ(s.main_palette[16 + 37].g, 2 * 16);
        EXPECT_EQ(s.main_palette[16 + 37].b, 16);
        EXPECT_EQ(s.main_palette[175].g, 9 * 16);
        EXPECT_EQ(s.main_palette[3].r, 3 * 16) << "entries 0 to 15 copy 16 to 31";
        EXPECT_EQ(s.main_palette[200].r, clear ? 0 : 5);
    }
    // Byte 101 is the second byte of colour 50. Without a header, the recognition has to rely on
    // such details of the contents.
    file[101] = 0x10;  // a high nibble where only green's low one may be
    testing::write_file_bytes(path("other.kcf"), file);
    EXPECT_FALSE(test_kcf(path("other.kcf")));
}

TEST_F(KissTest, PalettesAreSavedInTheFormTheColoursOfThePictureNeed) {
    make_picture(2, 2, [](int x, int) { return std::uint8_t(x == 0 ? 3 : 15); });
    model::EditingState& s = model::editing();
    // Entries 16 and 175 are the first and last the old form stores. Each component keeps its high
    // 4 bits: 255, 128, 17 become F, 8, 1, packed as F1 08.
    s.main_palette[16] = {255, 128, 17};
    s.main_palette[175] = {16, 32, 48};
    ASSERT_EQ(save(path("small.kcf"), kcf_format), file_ok);
    const Bytes small = testing::read_file_bytes(path("small.kcf"));
    ASSERT_EQ(small.size(), 320u);
    EXPECT_EQ(Bytes(small.begin(), small.begin() + 2), bytes_of({0xF1, 0x08}));
    EXPECT_EQ(Bytes(small.end() - 2, small.end()), bytes_of({0x13, 0x02}));

    // One pixel of colour 16 is enough to need the full form, with 256 colours of 3 bytes behind
    // the header.
    make_picture(2, 2, [](int x, int) { return std::uint8_t(x == 0 ? 3 : 16); });
    s.main_palette[0] = {255, 7, 8};
    ASSERT_EQ(save(path("full.kcf"), kcf_format), file_ok);
    const Bytes full = testing::read_file_bytes(path("full.kcf"));
    ASSERT_EQ(full.size(), 32u + 768);
    EXPECT_EQ(Bytes(full.begin(), full.begin() + 32), kiss_header(0x10, 24, 256, 1));
    EXPECT_EQ(Bytes(full.begin() + 32, full.begin() + 35), bytes_of({252, 4, 8}));
    const model::Palette saved = s.main_palette;
    s.main_palette = {};
    ASSERT_EQ(load(path("full.kcf")), file_ok);
    // The file holds components rounded down to multiples of 4, so the comparison rounds the saved
    // ones the same way.
    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(s.main_palette[i].g, saved[i].g / 4 * 4) << i;
}

}  // namespace
}  // namespace kelvra::files
