/*
 * Builds PCX files byte by byte, loads them through the common file functions and compares pixels,
 * palette and result code with values worked out by hand; saving is checked against exact bytes as
 * well. PcxFile describes a file, PcxTest::load writes it to the program's folder and reads it
 * back, and the static helpers then look at the global editing state. The cases cover depths and
 * plane layouts, the sources of the palette, refused headers, damaged data and the size limits of
 * the writer.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "files/byte_words.h"
#include "files/file_io.h"
#include "files/pcx_format.h"
#include "model/editing_state.h"
#include "support/program_fixture.h"

namespace kelvra::files {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A PCX file as the tests need it: the header fields the reader looks at, the scan-line data as
// it is stored, and what follows it.
struct PcxFile {
    // The braced cases below fill these fields by position, so their order is part of the tests:
    // {8, 1, 3, 2, 3, 1, ...} means 8 bits, 1 plane, 3 by 2 pixels, 3 bytes a line and encoding 1.
    int bits = 8;
    int planes = 1;
    int width = 1;
    int height = 1;
    int bytes_per_line = 2;
    int encoding = 1;
    // Stored exactly as given: with encoding 1 the case itself writes the run bytes, and nothing
    // here compares the length with the size in the header.
    Bytes data{};
    Bytes tail{};
    Bytes colour_map = Bytes(48);
    int version = 5;
    int screen_width = 0, screen_height = 0;

    std::string bytes() const {
        Bytes h(128);
        h[0] = 10;
        h[1] = static_cast<std::uint8_t>(version);
        h[2] = static_cast<std::uint8_t>(encoding);
        h[3] = static_cast<std::uint8_t>(bits);
        // The header holds the last column and line, not the size, and the first ones stay 0 at
        // offsets 4 and 6: a width of 321 is stored as 320.
        put_little_endian_16(&h[8], static_cast<std::uint32_t>(width - 1));
        put_little_endian_16(&h[10], static_cast<std::uint32_t>(height - 1));
        // The map fills offsets 16 to 63. The copy has no length check, so a map longer than 48
        // bytes would run on into the bytes after it.
        std::copy(colour_map.begin(), colour_map.end(), h.begin() + 16);
        h[65] = static_cast<std::uint8_t>(planes);
        put_little_endian_16(&h[66], static_cast<std::uint32_t>(bytes_per_line));
        put_little_endian_16(&h[70], static_cast<std::uint32_t>(screen_width));
        put_little_endian_16(&h[72], static_cast<std::uint32_t>(screen_height));
        h.insert(h.end(), data.begin(), data.end());
        h.insert(h.end(), tail.begin(), tail.end());
        return std::string(h.begin(), h.end());
    }
};

// Header entries i = (10i, 5i, 255 - i).
Bytes header_map() {
    Bytes map;
    for (int i = 0; i < 16; ++i) map.insert(map.end(), {std::uint8_t(10 * i), std::uint8_t(5 * i), std::uint8_t(255 - i)});
    return map;
}

// A 48-byte header colour map holding these entries first, the rest 0.
Bytes map_of(std::initializer_list<std::array<std::uint8_t, 3>> entries) {
    Bytes map;
    for (const auto& e : entries) map.insert(map.end(), e.begin(), e.end());
    map.resize(48);
    return map;
}

// The 768-byte palette after the pixels: entries i = (i, 255 - i, 7).
Bytes standard_tail() {
    // The leading 12 is the marker, which makes the whole tail 769 bytes.
    Bytes tail = {12};
    for (int i = 0; i < 256; ++i) tail.insert(tail.end(), {std::uint8_t(i), std::uint8_t(255 - i), 7});
    return tail;
}

class PcxTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
    std::string path(const std::string& name) const { return program_folder().file(name); }
    int load(const PcxFile& file) {
        testing::write_text_file(path("test.pcx"), file.bytes());
        return load_file(path("test.pcx"), true);
    }
    static std::vector<int> pixels() {
        const model::EditingState& s = model::editing();
        return std::vector<int>(s.main_pixels, s.main_pixels + s.main_width * s.main_height);
    }
    static std::vector<int> entry(int i) {
        const platform::RgbColour& c = model::editing().main_palette[static_cast<std::size_t>(i)];
        return {c.r, c.g, c.b};
    }
    // Looks each pixel up in the palette, so a true-colour test need not know which entries the
    // reduction chose.
    static std::vector<int> colours() {
        const model::EditingState& s = model::editing();
        std::vector<int> out;
        for (int i = 0; i < s.main_width * s.main_height; ++i) {
            const std::vector<int> c = entry(s.main_pixels[i]);
            out.insert(out.end(), c.begin(), c.end());
        }
        return out;
    }
};

TEST_F(PcxTest, APictureIsWrittenAsRunsOfAtMost63InsideEachEvenRow) {
    model::EditingState& s = model::editing();
    file_io().file_error = file_ok;
    begin_picture(321, 1, 0, png_format_number, false);
    // In the packed line a byte with its top two bits set is a run count, the low six bits being
    // the length: 63 gives 0xFF and 37 gives 0xE5. The value 200 has both bits set itself, so even
    // alone it must go out as a run of one, 0xC1, where 7 needs no count.
    for (int x = 0; x < 321; ++x) s.main_pixels[x] = x < 100 ? 5 : x == 100 ? 200 : x == 101 ? 7 : 9;
    for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = {i, 255 - i, i / 3};
    s.main_file_format = pcx_format_number;
    ASSERT_EQ(save_file(path("row.pcx"), true), file_ok);
    const std::string file = testing::read_text_file(path("row.pcx"));
    const Bytes bytes(file.begin(), file.end());
    ASSERT_EQ(bytes.size(), 128u + 16u + 769u);
    Bytes header(128);
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    put_little_endian_16(&header[8], 320);
    for (int i = 0; i < 16; ++i) {
        header[static_cast<std::size_t>(16 + 3 * i)] = static_cast<std::uint8_t>(i);
        header[static_cast<std::size_t>(17 + 3 * i)] = static_cast<std::uint8_t>(255 - i);
        header[static_cast<std::size_t>(18 + 3 * i)] = static_cast<std::uint8_t>(i / 3);
    }
    header[65] = 1;
    // The odd width of 321 is rounded up to 322 bytes a line; the extra byte is the final 0 of the
    // packed data.
    put_little_endian_16(&header[66], 322);
    put_little_endian_16(&header[68], 1);
    put_little_endian_16(&header[70], 640);
    put_little_endian_16(&header[72], 480);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 128), header);
    // 100 fives as 63 and 37; 200 alone as a run of one, 7 as itself; 219 nines; the pad pixel.
    EXPECT_EQ(Bytes(bytes.begin() + 128, bytes.begin() + 144),
              (Bytes{0xFF, 5, 0xE5, 5, 0xC1, 200, 7, 0xFF, 9, 0xFF, 9, 0xFF, 9, 0xDE, 9, 0}));
    EXPECT_EQ(bytes[144], 12);
    EXPECT_EQ(Bytes(bytes.begin() + 145 + 3 * 200, bytes.begin() + 148 + 3 * 200), (Bytes{200, 55, 66}));

    s.main_palette = {};
    ASSERT_EQ(load_file(path("row.pcx"), true), file_ok);
    EXPECT_EQ(s.main_width, 321);
    EXPECT_EQ(s.main_pixels[99], 5);
    EXPECT_EQ(s.main_pixels[100], 200);
    EXPECT_EQ(s.main_pixels[320], 9);
    EXPECT_EQ(entry(200), (std::vector<int>{200, 55, 66}));
}

TEST_F(PcxTest, IndexedKindsLoadTheirPixelsAndColours) {
    struct Case {
        const char* name;
        PcxFile file;
        std::vector<int> pixels;
        std::vector<std::vector<int>> entries;  // from entry 0
    };
    // Byte 3 of the map is a settings byte for 4-colour pictures: bit 6 set picks cyan, magenta
    // and white, bit 6 clear picks green, red and yellow. A map with nothing but settings in it
    // gives no colours.
    Bytes cga_set(48);
    cga_set[3] = 0x40;
    // A background colour in the high nibble of the first byte is a setting too.
    Bytes cga_background = cga_set;
    cga_background[0] = 0x30;
    // What PIL writes for a 1-bit picture: black in the first half of the map, white after it.
    Bytes halves(48);
    // Entries 0 to 7 become black and 8 to 15 white, so the first two are equal and could not tell
    // the two pixel values apart; the expected colours are then plain black and white.
    std::fill(halves.begin() + 24, halves.end(), 0xFF);
    const Bytes four = map_of({{200, 30, 40}, {10, 250, 60}, {70, 80, 90}, {1, 2, 3}});
    // Packed 0x1B is 00 01 10 11, giving pixels 0, 1, 2, 3. Planar 0x50 and 0x30 start 0101 and
    // 0011, and taking the second as the higher bit gives the same four. In the 4-plane case the
    // first pixel has its bit in 0xF0, 0xCC and 0xAA but not in 0x01, so it is 1 + 2 + 4 = 7.
    const Case cases[] = {
        {"4 colours packed, bit 6 clear", {2, 1, 4, 1, 1, 0, {0x1B}},
         {0, 1, 2, 3}, {{0, 0, 0}, {84, 252, 84}, {252, 84, 84}, {252, 252, 84}}},
        {"4 colours planar, bit 6 set", {1, 2, 4, 1, 1, 1, {0x50, 0x30}, {}, cga_set},
         {0, 1, 2, 3}, {{0, 0, 0}, {84, 252, 252}, {252, 84, 252}, {252, 252, 252}}},
        {"4 colours planar, bit 6 set, a background", {1, 2, 4, 1, 1, 1, {0x50, 0x30}, {}, cga_background},
         {0, 1, 2, 3}, {{0, 0, 0}, {84, 252, 252}, {252, 84, 252}, {252, 252, 252}}},
        {"2 colours", {1, 1, 8, 1, 2, 1, {0x81, 0}}, {1, 0, 0, 0, 0, 0, 0, 1}, {{0, 0, 0}, {252, 252, 252}}},
        {"2 colours, equal first entries", {1, 1, 8, 1, 2, 1, {0x81, 0}, {}, halves}, {1, 0, 0, 0, 0, 0, 0, 1},
         {{0, 0, 0}, {252, 252, 252}}},
        // A map that holds colours gives them, at every depth of 2 and 4 colours.
        {"2 colours of the map", {1, 1, 8, 1, 2, 1, {0x81, 0}, {}, four}, {1, 0, 0, 0, 0, 0, 0, 1},
         {{200, 30, 40}, {10, 250, 60}, {0, 0, 0}}},
        {"4 colours packed, of the map", {2, 1, 4, 1, 1, 0, {0x1B}, {}, four}, {0, 1, 2, 3},
         {{200, 30, 40}, {10, 250, 60}, {70, 80, 90}, {1, 2, 3}}},
        {"4 colours planar, of the map", {1, 2, 4, 1, 1, 1, {0x50, 0x30}, {}, four}, {0, 1, 2, 3},
         {{200, 30, 40}, {10, 250, 60}, {70, 80, 90}, {1, 2, 3}}},
        // 3 colours are stored as 4, the last entry unused.
        {"3 colours of the map", {2, 1, 4, 1, 1, 0, {0x18}, {}, map_of({{5, 3, 1}, {42, 14, 74}, {79, 25, 147}})},
         {0, 1, 2, 0}, {{5, 3, 1}, {42, 14, 74}, {79, 25, 147}, {0, 0, 0}}},
        {"4 colours, the map differing past the settings bytes", {2, 1, 4, 1, 1, 0, {0x1B}, {}, map_of({{0x10, 0, 0}, {0x40, 0, 1}})},
         {0, 1, 2, 3}, {{16, 0, 0}, {64, 0, 1}, {0, 0, 0}, {0, 0, 0}}},
        // Plane 0 gives the least significant bit of each pixel.
        {"16 colours in 4 planes", {1, 4, 8, 1, 1, 0, {0xF0, 0xCC, 0xAA, 0x01}, {}, header_map()},
         {7, 3, 5, 1, 6, 2, 4, 8}, {{0, 0, 255}, {10, 5, 254}}},
        {"8 colours in 3 planes", {1, 3, 8, 1, 1, 0, {0xF0, 0xCC, 0xAA}, {}, header_map()},
         {7, 3, 5, 1, 6, 2, 4, 0}, {{0, 0, 255}, {10, 5, 254}}},
        {"16 colours packed", {4, 1, 3, 1, 2, 1, {0x1F, 0x80}, {}, header_map()}, {1, 15, 8}, {{0, 0, 255}}},
        // An odd row length, as common writers store it.
        {"256 colours", {8, 1, 3, 2, 3, 1, {0xC3, 5, 1, 0xC1, 200, 2}, standard_tail()},
         {5, 5, 5, 1, 200, 2}, {{0, 255, 7}, {1, 254, 7}}},
    };
    for (const Case& c : cases) {
        // Filled with 9s so that an entry left untouched shows up. The case with 2 colours of the
        // map relies on it: its entry 2 must turn black and not stay 9.
        model::editing().main_palette.fill({9, 9, 9});
        ASSERT_EQ(load(c.file), file_ok) << c.name;
        EXPECT_EQ(pixels(), c.pixels) << c.name;
        for (std::size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(entry(static_cast<int>(i)), c.entries[i]) << c.name << " " << i;
    }
}

TEST_F(PcxTest, TheStandardPaletteAndTheOlderWideOneAreBothRead) {
    Bytes wide = {12};
    for (int i = 0; i < 256; ++i)
        for (std::uint32_t v : {std::uint32_t(i), i == 1 ? 300u : 0u, i == 1 ? 0x100000FFu : 7u}) {
            // Each component takes 4 bytes, so the wide tail is 1 + 256 * 3 * 4 = 3073 bytes. The
            // pointer below is taken after the resize, which may move the buffer.
            wide.resize(wide.size() + 4);
            put_little_endian_32(&wide[wide.size() - 4], v);
        }
    PcxFile file{8, 1, 2, 1, 2, 1, {1, 2}};
    // One entry tells the palettes apart: entry 2 is (20, 10, 253) in the header map, (2, 253, 7)
    // in the standard tail and (2, 0, 7) in the wide one, so each load shows which of them was
    // used.
    file.colour_map = header_map();
    file.tail = standard_tail();
    ASSERT_EQ(load(file), file_ok);
    EXPECT_EQ(entry(2), (std::vector<int>{2, 253, 7}));
    file.tail = wide;
    ASSERT_EQ(load(file), file_ok);
    EXPECT_EQ(entry(1), (std::vector<int>{1, 255, 255})) << "numbers above 255 are clamped";
    EXPECT_EQ(entry(2), (std::vector<int>{2, 0, 7}));
    // Before version 5 the palette after the pixels is not looked for.
    file.version = 4;
    file.tail = standard_tail();
    ASSERT_EQ(load(file), file_ok);
    EXPECT_EQ(entry(2), (std::vector<int>{20, 10, 253}));
    // The header map ends at entry 15; the entries after it are set to black, not left over from
    // the load before.
    EXPECT_EQ(entry(16), (std::vector<int>{0, 0, 0}));
}

TEST_F(PcxTest, TrueColourPlanesGoThroughTheReduction) {
    // The last run of the first line goes on into the second.
    PcxFile rgb{8, 3, 2, 2, 2, 1, {10, 20, 30, 40, 50, 0xC4, 70, 80, 0xC2, 90}};
    // Planes follow each other within a line: 10 20 is red, 30 40 green, and 50 with the first 70
    // of the run blue. The other three 70s are the second line's red pair and its first green.
    ASSERT_EQ(load(rgb), file_ok);
    EXPECT_EQ(colours(), (std::vector<int>{10, 30, 50, 20, 40, 70, 70, 70, 90, 70, 80, 90}));
    // A fourth plane of alpha is not used.
    PcxFile rgba{8, 4, 1, 1, 1, 0, {5, 6, 7, 255}};
    ASSERT_EQ(load(rgba), file_ok);
    EXPECT_EQ(colours(), (std::vector<int>{5, 6, 7}));
    PcxFile screen{8, 1, 1, 1, 1, 1, {3}};
    screen.screen_width = 800;
    screen.screen_height = 600;
    ASSERT_EQ(load(screen), file_ok);
    EXPECT_EQ(file_io().stored_screen_width, 800);
    EXPECT_EQ(file_io().stored_screen_height, 600);
}

TEST_F(PcxTest, HeadersItCannotReadAreRefusedBeforeAnythingChanges) {
    struct Case {
        const char* name;
        PcxFile file;
    };
    // Line lengths are checked in whole bytes: 17 one-bit pixels need 3, and the header claims 2.
    // The last two cases have lines long enough and are refused for their mix of bits and planes.
    const Case cases[] = {
        {"no bytes per line", {8, 1, 2, 1, 0, 1, {1, 2}}},
        {"8-bit rows too short", {8, 1, 10, 1, 9, 0, Bytes(9)}},
        {"1-bit rows too short", {1, 1, 17, 1, 2, 0, Bytes(2)}},
        {"true-colour rows too short", {8, 3, 4, 1, 3, 0, Bytes(9)}},
        {"4 bits in 8 planes", {4, 8, 2, 1, 1, 0, Bytes(8)}},
        {"8 bits in 2 planes", {8, 2, 2, 1, 2, 0, Bytes(4)}},
    };
    model::EditingState& s = model::editing();
    // Set once before the loop: no refused file may touch the state, so these marks have to last
    // through all the cases.
    s.main_pixels[0] = 42;
    s.main_palette[1] = {4, 5, 6};
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.file), file_unusable) << c.name;
        EXPECT_EQ(s.main_pages.count, 1) << c.name;
        EXPECT_EQ(s.main_width, 640) << c.name;
        EXPECT_EQ(s.main_pixels[0], 42) << c.name;
        EXPECT_EQ(s.main_palette[1].g, 5) << c.name;
    }
}

TEST_F(PcxTest, DamagedDataKeepsWhatWasDecoded) {
    struct Case {
        const char* name;
        PcxFile file;
        std::vector<int> pixels;
    };
    // What happens to a partial line depends on its kind: the encoded 8-bit line keeps the 5 and 6
    // it got, while the 1-bit line whose run is too long and the raw line that got only a 3 stay
    // all 0.
    const Case cases[] = {
        {"a run overflowing a 1-bit line", {1, 1, 8, 2, 1, 1, {0x81, 0xC2, 0xFF}}, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"8-bit data ending inside a line", {8, 1, 4, 2, 4, 1, {0xC4, 3, 5, 6}}, {3, 3, 3, 3, 5, 6, 0, 0}},
        {"a run past the last line", {8, 1, 2, 1, 2, 1, {0xC3, 7}}, {7, 7}},
        {"raw data ending early", {8, 1, 2, 2, 2, 0, {1, 2, 3}}, {1, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.file), file_damaged) << c.name;
        EXPECT_EQ(pixels(), c.pixels) << c.name;
    }
    PcxFile rgb{8, 3, 1, 2, 1, 1, {1, 2, 3, 4}};
    EXPECT_EQ(load(rgb), file_damaged);
    EXPECT_EQ(colours(), (std::vector<int>{1, 2, 3, 0, 0, 0})) << "the line read is reduced, the rest black";
}

TEST_F(PcxTest, APaletteCutShortAfterThePixelsIsDamage) {
    // The pixels are whole; the marker of a palette follows them, then too few of its bytes: of
    // the standard form (768 after the marker) or of the older wide one (3072).
    const Bytes wide = [] {
        Bytes tail(3073, 9);
        tail[0] = 12;
        return tail;
    }();
    struct Case {
        const Bytes tail;
        std::size_t kept;
    };
    // The kept length counts the marker, so 1 is the marker alone, and 768 and 3072 are each one
    // byte short of a whole tail.
    for (const Case& c : {Case{standard_tail(), 1}, Case{standard_tail(), 100}, Case{standard_tail(), 768},
                          Case{wide, 1500}, Case{wide, 3072}}) {
        PcxFile file{8, 1, 2, 1, 2, 1, {1, 2}};
        file.colour_map = header_map();
        file.tail = Bytes(c.tail.begin(), c.tail.begin() + static_cast<long>(c.kept));
        EXPECT_EQ(load(file), file_damaged) << c.kept << " of " << c.tail.size() << " bytes of the palette";
        EXPECT_EQ(pixels(), (std::vector<int>{1, 2}));
    }
    // Without a palette after them the picture is whole.
    PcxFile bare{8, 1, 2, 1, 2, 1, {1, 2}};
    EXPECT_EQ(load(bare), file_ok);
}

TEST_F(PcxTest, TheWriterRefusesSizesItsHeaderCannotHold) {
    struct Case {
        int width, height;
        bool fits;
    };
    model::EditingState& s = model::editing();
    // The width is limited by the line length, which is rounded up to even: 65535 would need
    // 65536, more than 16 bits hold. The height is stored less one, so 65536 still fits as 65535
    // and 65537 does not.
    for (const Case c : {Case{65535, 1, false}, Case{1, 65537, false}, Case{65534, 1, true}, Case{1, 65536, true}}) {
        if (c.fits) {
            file_io().file_error = file_ok;
            begin_picture(c.width, c.height, 0, png_format_number, false);
            ASSERT_EQ(file_io().file_error, file_ok);
        } else {
            s.main_width = c.width;  // refused before any pixel is read
            s.main_height = c.height;
        }
        s.main_file_format = pcx_format_number;
        if (c.fits) {
            EXPECT_EQ(save_file(path("big.pcx"), true), file_ok) << c.width << "x" << c.height;
        } else {
            // The writer alone: a picture of that size exists only in its width and height here.
            file_io().pixel_source = picture_source;
            file_formats()[pcx_format_number - 1].writer(path("big.pcx"));
            EXPECT_EQ(file_io().file_error, file_unusable) << c.width << "x" << c.height;
        }
        EXPECT_EQ(std::filesystem::exists(path("big.pcx")), c.fits);
        // Removed each round, or the next existence check would find the old file.
        std::filesystem::remove(path("big.pcx"));
        // Page 0 keeps the real size, which undoes the made-up width and height of a refused case.
        s.main_width = s.main_pages.pages[0].width;
        s.main_height = s.main_pages.pages[0].height;
    }
}

}  // namespace
}  // namespace kelvra::files
