/*
 * Checks the LBM reader and writer and the byte-run packing under them. The helpers build IFF
 * files in memory chunk by chunk; a test writes such a file to the fixture's folder, loads it, and
 * compares the pixels, palette and back colour in the shared editing state with the values it was
 * built from. Saving is tested by reading the written bytes at fixed offsets and then loading them
 * again. Because the editing state outlives a load, tests overwrite it between saving and loading,
 * so that a value left over cannot pass for one that was read.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "files/buffered_io.h"
#include "files/byte_run.h"
#include "files/file_io.h"
#include "files/lbm.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support/format_fixture.h"
#include "support/image_tools.h"

namespace kelvra::files {
namespace {

using testing::Bytes;

struct Chunk {
    std::string id;
    Bytes data;
};

// IFF numbers are big-endian, so the top byte goes out first: 768 becomes 0, 0, 3, 0.
void put_32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk's size field holds its data length without the pad byte that keeps the next chunk at an
// even offset: 13 bytes of data are recorded as 13 but take up 14. The FORM size covers the type
// and the padded chunks, but not its own eight bytes.
Bytes iff_file(const char* type, const std::vector<Chunk>& chunks) {
    Bytes body(type, type + 4);
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        put_32(body, static_cast<std::uint32_t>(c.data.size()));
        body.insert(body.end(), c.data.begin(), c.data.end());
        if (c.data.size() % 2) body.push_back(0);
    }
    Bytes file = {'F', 'O', 'R', 'M'};
    put_32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The 5 at offset 12 is the first byte of the clear-colour field, which tests expect back as the
// back colour. The last four bytes are the page size, 320 (1 * 256 + 64) by 200.
Bytes bmhd(int width, int height, int planes, int masking = 0, int compression = 0) {
    return {std::uint8_t(width >> 8), std::uint8_t(width), std::uint8_t(height >> 8), std::uint8_t(height), 0, 0, 0, 0,
            std::uint8_t(planes), std::uint8_t(masking), std::uint8_t(compression), 0, 5, 0, 10, 11, 1, 64, 0, 200};
}

// Entry i is (4i, 2i, 255 - i), each cut to a byte, so red starts over at entry 64. Blue differs
// in all of up to 256 entries, so a test can tell from it which entry was loaded.
Bytes cmap(int count) {
    Bytes data;
    for (int i = 0; i < count; ++i) data.insert(data.end(), {std::uint8_t(i * 4), std::uint8_t(i * 2), std::uint8_t(255 - i)});
    return data;
}

// Bit-plane rows, most significant bit first, each plane padded to 16 pixels; packed rows are
// literal packets only.
template <class Values>
Bytes planar_body(int width, int height, int planes, const Values& pixels, bool mask, bool packed) {
    // Rounds up to whole 16-bit words: 21 pixels take 4 bytes per plane, 8 pixels take 2.
    const int plane_bytes = (width + 15) / 16 * 2;
    Bytes body;
    for (int y = 0; y < height; ++y) {
        Bytes row;
        // The mask plane, if there is one, follows the colour planes of the same row, so a reader
        // has to step over it on every row even if it makes no use of it.
        for (int p = 0; p < planes + (mask ? 1 : 0); ++p)
            for (int i = 0; i < plane_bytes; ++i) {
                std::uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = i * 8 + bit;
                    // Plane p carries bit p of each pixel and the mask is 1 across the picture.
                    // Columns past the width become 0, which also keeps the index inside the
                    // pixels.
                    const int value = x < width ? (p < planes ? pixels[static_cast<std::size_t>(y * width + x)] >> p : 1) : 0;
                    if (value & 1) byte |= static_cast<std::uint8_t>(0x80 >> bit);
                }
                row.push_back(byte);
            }
        if (!packed) {
            body.insert(body.end(), row.begin(), row.end());
            continue;
        }
        // A packet holds at most 128 literals, with its length less one in front. Packing starts
        // afresh on each row, so no packet crosses a row end.
        for (std::size_t at = 0; at < row.size(); at += 128) {
            const std::size_t count = std::min<std::size_t>(128, row.size() - at);
            body.push_back(static_cast<std::uint8_t>(count - 1));
            body.insert(body.end(), row.begin() + static_cast<std::ptrdiff_t>(at),
                        row.begin() + static_cast<std::ptrdiff_t>(at + count));
        }
    }
    return body;
}

Bytes packed(const Bytes& bytes) {
    testing::TempDirectory folder;
    {
        // The inner scope ends the packer and the writer before the file is read back. The flush
        // has to come before the close, since a packer cannot know by itself that its last run or
        // literal is complete.
        BufferedWriter out(folder.file("packed"));
        ByteRunPacker packer(out);
        for (std::uint8_t b : bytes) packer.add(b);
        packer.flush();
        out.close();
    }
    return testing::read_file_bytes(folder.file("packed"));
}

TEST(ByteRun, PacksRunsAndLiteralsAsLongAsAPacketAllows) {
    // One byte more than a literal packet can hold, with no two alike, so the expected result is a
    // full packet (0x7F, 128 bytes) and then a packet of one.
    Bytes distinct(129);
    for (std::size_t i = 0; i < distinct.size(); ++i) distinct[i] = static_cast<std::uint8_t>(i);
    Bytes literal_then_128 = {0x7F};
    literal_then_128.insert(literal_then_128.end(), distinct.begin(), distinct.begin() + 128);
    literal_then_128.insert(literal_then_128.end(), {0x00, 128});
    // A control byte n up to 127 is followed by n + 1 literals; one above 128 repeats the next
    // byte 257 - n times. So 200 sevens are 0x81 (128 times) and 0xB9 (72 times). A pair inside
    // literals stays literal, as in 1, 2, 2, 3, 3, while three alike break off into a run of their
    // own.
    const std::pair<Bytes, Bytes> cases[] = {
        {Bytes(200, 7), {0x81, 7, 0xB9, 7}},
        {{5}, {0x00, 5}},
        {{5, 5}, {0xFF, 5}},
        {{1, 2, 3}, {0x02, 1, 2, 3}},
        {{1, 2, 2, 2, 3}, {0x00, 1, 0xFE, 2, 0x00, 3}},
        {{1, 2, 2, 3, 3}, {0x04, 1, 2, 2, 3, 3}},
        {{4, 4, 4, 1}, {0xFE, 4, 0x00, 1}},
        {distinct, literal_then_128},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(packed(bytes), expected) << bytes.size() << " bytes";
}

TEST(ByteRun, UnpackingSkipsTheNoOpAndReportsAPacketPastTheEnd) {
    testing::TempDirectory folder;
    // The first row is a no-op, three nines and the literals 1 and 2. Then come another no-op, a
    // run of four fours and a last packet with 7 and 8.
    testing::write_file_bytes(folder.file("runs"), {0x80, 0xFE, 9, 0x01, 1, 2, 0x80, 0xFD, 4, 0x01, 7, 8});
    reset_file_io();
    BufferedReader in(folder.file("runs"));
    Bytes row(5);
    EXPECT_TRUE(unpack_byte_run(in, row.data(), row.size()));
    EXPECT_EQ(row, (Bytes{9, 9, 9, 1, 2}));
    // The bytes that fit are still stored, so row[2] becomes 4. The packet is consumed whole as
    // well, which leaves the reader at the next control byte instead of in the middle of the data.
    EXPECT_FALSE(unpack_byte_run(in, row.data(), 3)) << "four bytes for a row of three";
    EXPECT_EQ(row[2], 4);
    EXPECT_TRUE(unpack_byte_run(in, row.data(), 2)) << "the packet after it starts where it ended";
    EXPECT_EQ(row[0], 7);
    // A packet past the row's end is reported by the return value alone; the shared file error
    // stays as it was, and acting on the result is left to the caller.
    EXPECT_EQ(file_io().file_error, file_ok);
}

class LbmTest : public testing::FormatTest {
protected:
    // Returns a copy, so that pixels taken before a load can be compared with the page after it.
    // Rows lie one after another with no padding, unlike those in the file.
    Bytes page() const {
        const model::EditingState& s = model::editing();
        return Bytes(s.main_pixels, s.main_pixels + static_cast<std::size_t>(s.main_width) * s.main_height);
    }
};

TEST_F(LbmTest, APbmPictureIsWrittenWithEvenRowsAndReadsBack) {
    // The fixed seed gives the same pixels on every run. The width of 5 is odd on purpose, as rows
    // in the file are padded to 6 bytes.
    std::mt19937 random(3);
    make_picture(5, 3, [&](int, int) { return static_cast<std::uint8_t>(random() % 3); });
    model::EditingState& s = model::editing();
    s.back_colour = 77;
    s.main_palette[2] = {1, 2, 3};
    const Bytes before = page();
    ASSERT_EQ(save(path("small.lbm"), lbm_format_number), file_ok);
    const Bytes file = testing::read_file_bytes(path("small.lbm"));
    ASSERT_EQ(file.size() % 2, 0u);
    // Reads a big-endian number. The bytes are promoted to int, so the result is signed, which
    // does for the small sizes in this file.
    auto word = [&](std::size_t at) { return file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3]; };
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "FORM");
    EXPECT_EQ(word(4), static_cast<int>(file.size()) - 8);
    // The explicit length of 12 is needed because the text contains zero bytes, where a plain C
    // string would end. The size 0x14 is the 20 bytes of the BMHD.
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 20), std::string("PBM BMHD\0\0\0\x14", 12));
    const int width = platform::display().screen_width, height = platform::display().screen_height;
    // In order: 5 by 3 pixels, position 0, 8 planes, no masking, byte-run compression, a pad byte,
    // the clear-colour field, the aspect 1 to 1 and the display's size. With no clear colour set,
    // the field's first byte carries the back colour 77.
    EXPECT_EQ(Bytes(file.begin() + 20, file.begin() + 40),
              (Bytes{0, 5, 0, 3, 0, 0, 0, 0, 8, 0, 1, 0, 77, 0, 1, 1, std::uint8_t(width >> 8), std::uint8_t(width),
                     std::uint8_t(height >> 8), std::uint8_t(height)}));
    EXPECT_EQ(std::string(file.begin() + 40, file.begin() + 44), "CMAP");
    EXPECT_EQ(word(44), 768);
    // The CMAP data starts at 48, so entry 2 is at 48 + 2 * 3 = 54. Its 768 bytes end at 816,
    // where the BODY header follows.
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 57), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::string(file.begin() + 816, file.begin() + 820), "BODY");
    // Every row of six bytes is one packet or more, and the body fills the rest but for a pad byte.
    const int body = word(820);
    EXPECT_TRUE(body == static_cast<int>(file.size()) - 824 || body == static_cast<int>(file.size()) - 825);

    // The back colour and the picture are replaced first, so the checks below hold only if the
    // load brings both back from the file.
    s.back_colour = 0;
    make_picture(2, 2, [](int, int) { return 0; });
    ASSERT_EQ(load(path("small.lbm")), file_ok);
    ASSERT_EQ(s.main_width, 5);
    EXPECT_EQ(page(), before);
    EXPECT_EQ(s.back_colour, 77);
    EXPECT_EQ(s.main_palette[2].b, 3);
    EXPECT_EQ(s.main_file_format, lbm_format_number);
    EXPECT_EQ(file_io().stored_screen_width, width);
}

// A picture with a clear colour is written with masking 2 naming it, and reads back with it and
// with it as the back colour (the field's first byte is the high byte of the number then); a
// picture without one keeps masking 0 and its back colour.
TEST_F(LbmTest, AClearColourIsWrittenAsTheMaskColourAndReadsBack) {
    model::EditingState& s = model::editing();
    // -1 stands for a picture with no clear colour. Entry 0 is in the list because it must not be
    // mistaken for none, and 255 is the highest entry.
    for (const int clear : {0, 9, 255, -1}) {
        SCOPED_TRACE(clear);
        make_picture(6, 3, [](int x, int y) { return std::uint8_t(x * 50 + y); });
        s.main_transparency = clear < 0 ? model::Transparency{} : model::Transparency::with_clear_entry(clear);
        // A load makes the clear colour the back colour, so the two start out equal here; without
        // a clear colour, 77 has to survive by itself.
        s.back_colour = static_cast<std::uint8_t>(clear < 0 ? 77 : clear);
        const Bytes before = page();
        ASSERT_EQ(save(path("clear.lbm"), lbm_format_number), file_ok);
        const Bytes file = testing::read_file_bytes(path("clear.lbm"));
        // The BMHD data starts at 20, after the FORM header, the type and the chunk header, and
        // masking is its tenth byte.
        EXPECT_EQ(file[20 + 9], clear < 0 ? 0 : 2) << "masking";
        // Leaves a different clear entry in place, so the load has to replace it, or remove it
        // when the file has masking 0.
        s.main_transparency = model::Transparency::with_clear_entry(100);
        make_picture(2, 2, [](int, int) { return 1; });
        ASSERT_EQ(load(path("clear.lbm")), file_ok);
        EXPECT_EQ(page(), before);
        EXPECT_EQ(s.main_transparency, clear < 0 ? model::Transparency{} : model::Transparency::with_clear_entry(clear));
        EXPECT_EQ(s.back_colour, clear < 0 ? 77 : clear);
        s.back_colour = 0;
    }
}

TEST_F(LbmTest, BitPlanePicturesOfOneToEightPlanesLoad) {
    for (int planes = 1; planes <= 8; ++planes)
        for (bool compressed : {false, true})
            for (bool mask : {false, true}) {
                // 21 is no multiple of 16: every plane row has 11 padding bits, which must not
                // turn up as pixels.
                const int width = 21, height = 3;
                Bytes pixels(width * height);
                // Since 7 is odd, the values run through every number below 2^planes before they
                // repeat; the 63 pixels are enough for that up to five planes.
                for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7 + 3) % (1u << planes));
                const Bytes file = iff_file("ILBM", {{"BMHD", bmhd(width, height, planes, mask, compressed)},
                                                     {"CMAP", cmap(1 << planes)},
                                                     {"BODY", planar_body(width, height, planes, pixels, mask, compressed)}});
                testing::write_file_bytes(path("planes.lbm"), file);
                ASSERT_EQ(load(path("planes.lbm")), file_ok) << planes << compressed << mask;
                ASSERT_EQ(page(), pixels) << planes << compressed << mask;
                // The last entry, 2^planes - 1, has blue 255 - (2^planes - 1). For three planes
                // that is entry 7 with 248.
                EXPECT_EQ(model::editing().main_palette[static_cast<std::size_t>((1 << planes) - 1)].b, 256 - (1 << planes));
                EXPECT_EQ(model::editing().back_colour, 5);
            }
}

TEST_F(LbmTest, ExtraHalfBriteAndHoldAndModifyOnlyWhenTheFileSaysSo) {
    model::EditingState& s = model::editing();
    settings::settings().clear_palette = 0;  // entries the file does not set keep their colour
    // With 32 colours in the CMAP, 33 and 63 lie past its end. As half-brite pixels they are
    // entries 1 and 31 at half brightness; as plain ones they are entries 33 and 63 themselves.
    const Bytes pixels = {0, 33, 63, 1};
    // CAMG holds the Amiga view mode as a big-endian number. 0x80 is its extra-half-brite bit and
    // 0x800, used further down, its hold-and-modify bit.
    const Bytes camg_ehb = {0, 0, 0, 0x80};
    auto load_with = [&](const char* type, int planes, int colours, const Bytes* camg) {
        std::vector<Chunk> chunks = {{"BMHD", bmhd(4, 1, planes)}, {"CMAP", cmap(colours)}};
        if (camg) chunks.push_back({"CAMG", *camg});
        const bool pbm = std::string(type) == "PBM ";
        chunks.push_back({"BODY", pbm ? pixels : planar_body(4, 1, planes, pixels, false, false)});
        // Nine marks the entries the load does not set, so the red of entry 33 shows whether the
        // half-bright colours were made.
        s.main_palette.fill({9, 9, 9});
        testing::write_file_bytes(path("mode.lbm"), iff_file(type, chunks));
        return load(path("mode.lbm"));
    };
    ASSERT_EQ(load_with("ILBM", 6, 32, nullptr), file_ok);
    EXPECT_EQ(page(), pixels);
    EXPECT_EQ(s.main_palette[33].r, 9) << "no CAMG: a normal 64-colour picture";
    ASSERT_EQ(load_with("ILBM", 6, 32, &camg_ehb), file_ok);
    EXPECT_EQ(page(), pixels);
    // Entry 33 is entry 1 halved: red 4 gives 2. Entry 63 is entry 31 halved: blue 224 gives 112.
    EXPECT_EQ(s.main_palette[33].r, 4 / 2);
    EXPECT_EQ(s.main_palette[63].b, (255 - 31) / 2);
    ASSERT_EQ(load_with("ILBM", 8, 16, nullptr), file_ok);
    EXPECT_EQ(page(), pixels) << "eight planes and 16 colours without CAMG are not hold-and-modify";
    const Bytes camg_ham = {0, 0, 0x08, 0};
    ASSERT_EQ(load_with("PBM ", 8, 16, &camg_ham), file_ok);
    EXPECT_EQ(page(), pixels) << "never for PBM";
}

// The colour of every pixel of the page.
std::vector<std::vector<int>> page_colours() {
    const model::EditingState& s = model::editing();
    std::vector<std::vector<int>> colours;
    for (int i = 0; i < s.main_width * s.main_height; ++i) {
        const platform::RgbColour& c = s.main_palette[s.main_pixels[i]];
        colours.push_back({c.r, c.g, c.b});
    }
    return colours;
}

// The top two bits of a pixel choose what it does: 0 takes a base colour, while 1, 2 and 3 set
// blue, red and green and keep the other two components of the pixel to its left. The remaining
// bits are the data, so 0x2F in six planes sets red to 15 of 15, which is 255.
TEST_F(LbmTest, HoldAndModifyPixelsBecomeTheirExactColours) {
    struct Case {
        const char* name;
        int planes;
        Bytes pixels;
        std::vector<std::vector<int>> colours;
    };
    // Base colour 1, then red, green and blue set to full one after another; then base 0.
    const Case steps[] = {
        {"six planes", 6, {0x01, 0x2F, 0x3F, 0x1F, 0x00}, {{0, 0, 0}, {255, 0, 0}, {255, 255, 0}, {255, 255, 255}, {0, 0, 255}}},
        {"eight planes", 8, {0x01, 0xBF, 0xFF, 0x7F, 0x00}, {{0, 0, 0}, {255, 0, 0}, {255, 255, 0}, {255, 255, 255}, {0, 0, 255}}},
    };
    // Gradients of every level of red the data bits give, on the full scale, from colour 0: one
    // colour for each.
    const auto gradient = [](int planes) {
        const int data_bits = planes - 2, levels = 1 << data_bits;
        Case c{planes == 6 ? "a gradient of six planes" : "a gradient of eight planes", planes, {}, {}};
        for (int level = 0; level < levels; ++level) {
            // Code 2 sets red, so level 5 in six planes is 0x25. Green and blue stay those of
            // colour 0, hence the 0 and 255 expected below.
            c.pixels.push_back(static_cast<std::uint8_t>(2 << data_bits | level));
            // Widens a level to eight bits by repeating its top bits, so that the highest level
            // reaches 255. With four data bits 5 becomes 0x55 = 85; with six, 33 becomes 132 | 2 =
            // 134.
            c.colours.push_back({(level << (8 - data_bits)) | (level >> (2 * data_bits - 8)), 0, 255});
        }
        return c;
    };
    std::vector<Case> cases(std::begin(steps), std::end(steps));
    cases.push_back(gradient(6));
    cases.push_back(gradient(8));
    for (const Case& c : cases) {
        // Two of the planes are the code, so the base palette has 16 colours for six planes and 64
        // for eight.
        Bytes base = cmap(1 << (c.planes - 2));  // colour 0, which every row starts from, is (0, 0, 255)
        base[3] = base[4] = base[5] = 0;          // colour 1 black
        const int width = static_cast<int>(c.pixels.size());
        testing::write_file_bytes(path("ham.lbm"), iff_file("ILBM", {{"BMHD", bmhd(width, 1, c.planes)}, {"CMAP", base},
                                                                     {"CAMG", {0, 0, 0x08, 0}},
                                                                     {"BODY", planar_body(width, 1, c.planes, c.pixels, false, false)}}));
        ASSERT_EQ(load(path("ham.lbm")), file_ok) << c.name;
        ASSERT_EQ(model::editing().main_width, width);
        EXPECT_EQ(page_colours(), c.colours) << c.name;
    }
}

TEST_F(LbmTest, APictureOfOneColourWithACmapOfOneEntryLoads) {
    const Bytes pixels(5 * 2, 0);
    // Three bytes are a whole CMAP of one entry, though one plane could name two colours. The odd
    // length also puts a pad byte before the BODY.
    const Bytes colour = {10, 200, 30};
    for (const char* type : {"ILBM", "PBM "}) {
        const bool pbm = std::string(type) == "PBM ";
        // Unpacked PBM rows are padded to an even length, so five pixels take six bytes, while the
        // planar row takes a whole word.
        const Bytes file = iff_file(type, {{"BMHD", bmhd(5, 2, pbm ? 8 : 1)}, {"CMAP", colour},
                                           {"BODY", pbm ? Bytes(6 * 2, 0) : planar_body(5, 2, 1, pixels, false, false)}});
        testing::write_file_bytes(path("one.lbm"), file);
        ASSERT_EQ(load(path("one.lbm")), file_ok) << type;
        EXPECT_EQ(page(), pixels) << type;
        EXPECT_EQ(page_colours()[0], (std::vector<int>{10, 200, 30})) << type;
    }
}

TEST_F(LbmTest, DeepPicturesOf24PlanesLoadTheirColours) {
    constexpr int width = 21, height = 3;
    std::vector<std::uint32_t> pixels;
    std::vector<std::vector<int>> colours;
    for (int i = 0; i < width * height; ++i) {
        // 37 is odd, so red differs in all 63 pixels. That makes 63 colours, few enough for a
        // palette of 256 to hold each one exactly.
        const int r = (i * 37 + 5) % 256, g = (i * 11 + 200) % 256, b = (i * 73 + 1) % 256;
        // Pixel 0 is red 5, green 200 and blue 1, stored as 0x01C805; green fills planes 8 to 15
        // and blue planes 16 to 23.
        pixels.push_back(static_cast<std::uint32_t>(r | g << 8 | b << 16));  // red in planes 0 to 7
        colours.push_back({r, g, b});
    }
    for (const bool compressed : {false, true})
        for (const bool mask : {false, true}) {
            // No CMAP: the pixels are their colours.
            const Bytes file = iff_file("ILBM", {{"BMHD", bmhd(width, height, 24, mask, compressed)},
                                                 {"BODY", planar_body(width, height, 24, pixels, mask, compressed)}});
            testing::write_file_bytes(path("deep.lbm"), file);
            ASSERT_EQ(load(path("deep.lbm")), file_ok) << compressed << mask;
            ASSERT_EQ(model::editing().main_width, width);
            EXPECT_EQ(page_colours(), colours) << compressed << mask;
        }
}

// A PPM of at most 256 colours.
testing::RgbImage tool_picture(int colours) {
    testing::RgbImage image{16, 8, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int i = colours == 1 ? 0 : (x + y * 16) % colours;
            // Green falls by 2 with each i, so no two of the colours are alike for the counts used
            // here; at i = 99 it is 57.
            image.rgb.insert(image.rgb.end(), {std::uint8_t(i * 17 % 256), std::uint8_t(255 - i * 2), std::uint8_t(i * 85 % 256)});
        }
    return image;
}

TEST_F(LbmTest, PicturesOfNetpbmLoadWithTheColoursItReads) {
    ASSERT_TOOL("/usr/bin/ppmtoilbm");
    ASSERT_TOOL("/usr/bin/ilbmtoppm");
    struct Case {
        const char* name;
        int colours;
        std::string options;
        bool exact;  // the kind of file keeps every colour of the picture
    };
    const Case cases[] = {
        {"deep, for more than 32 colours", 100, "", true},
        {"one colour, a CMAP of one entry", 1, "", true},
        {"eight colours", 8, "", true},
        {"hold-and-modify of six planes", 100, "-hamforce", false},
        {"hold-and-modify of eight planes", 100, "-hamforce -hambits 6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::RgbImage source = tool_picture(c.colours);
        testing::write_ppm(path("source.ppm"), source);
        // A case whose file the tool did not make is passed over, and the remaining cases still
        // run.
        if (!testing::tool_made("ppmtoilbm " + c.options + " " + path("source.ppm") + " >" + path("theirs.lbm"))) continue;
        ASSERT_EQ(load(path("theirs.lbm")), file_ok);
        const testing::RgbImage loaded = testing::main_page_colours();
        ASSERT_EQ(loaded.width, source.width);
        ASSERT_EQ(loaded.height, source.height);
        // Hold-and-modify can only approximate some colours, so for those files only the size is
        // held to the source; their colours are compared with what ilbmtoppm reads.
        if (c.exact) {
            EXPECT_EQ(loaded.rgb, source.rgb);
        }
        if (!testing::tool_made("ilbmtoppm " + path("theirs.lbm") + " >" + path("seen.ppm"))) continue;
        testing::tool_agrees(testing::read_ppm(path("seen.ppm")).rgb == loaded.rgb, "ilbmtoppm", std::string(c.name) + ": reads other colours");
    }
}

TEST_F(LbmTest, ChunksAreWalkedByTheirPaddedSizes) {
    Bytes odd_cmap = cmap(4);
    odd_cmap.push_back(99);  // 13 bytes: four colours and one stray byte, then a pad byte
    const Bytes pixels = {1, 3, 2};
    // ANNO has one byte and CMAP 13, both followed by a pad byte. A walk by the bare sizes would
    // look for the next chunk's name one byte too early.
    const Bytes file = iff_file("PBM ", {{"BMHD", bmhd(3, 1, 8)}, {"ANNO", {'x'}}, {"CMAP", odd_cmap},
                                        {"CAMG", {0, 0, 0, 0}}, {"BODY", {1, 3, 2, 0}}});
    testing::write_file_bytes(path("odd.lbm"), file);
    ASSERT_EQ(load(path("odd.lbm")), file_ok);
    EXPECT_EQ(page(), pixels);
    EXPECT_EQ(model::editing().main_palette[3].r, 12);
}

TEST_F(LbmTest, UnusableFilesLeaveThePictureAndCutBodiesKeepTheirRows) {
    make_picture(3, 3, [](int, int) { return 7; });
    model::EditingState& s = model::editing();
    s.main_modified = true;
    // Eight pixels in two planes make a row of 4 bytes and a body of 8. The value 1 differs from
    // the 7 on the page, so it shows which picture is there.
    const Bytes pixels(8 * 2, 1);
    const Bytes body = planar_body(8, 2, 2, pixels, false, false);
    struct Case {
        const char* what;
        std::vector<Chunk> chunks;
    };
    // Each case leaves out or spoils one thing that a load cannot do without. The answer must be
    // file_unusable, with the size, pixels and modified mark of the current picture untouched.
    const Case unusable[] = {
        {"nine planes", {{"BMHD", bmhd(8, 2, 9)}, {"CMAP", cmap(4)}, {"BODY", body}}},
        {"no CMAP", {{"BMHD", bmhd(8, 2, 2)}, {"BODY", body}}},
        {"no colour", {{"BMHD", bmhd(8, 2, 2)}, {"CMAP", {}}, {"BODY", body}}},
        {"no BODY", {{"BMHD", bmhd(8, 2, 2)}, {"CMAP", cmap(4)}}},
        {"no BMHD", {{"CMAP", cmap(4)}, {"BODY", body}}},
        {"zero width", {{"BMHD", bmhd(0, 2, 2)}, {"CMAP", cmap(4)}, {"BODY", body}}},
        {"unknown packing", {{"BMHD", bmhd(8, 2, 2, 0, 2)}, {"CMAP", cmap(4)}, {"BODY", body}}},
    };
    for (const Case& c : unusable) {
        testing::write_file_bytes(path("bad.lbm"), iff_file("ILBM", c.chunks));
        EXPECT_EQ(load(path("bad.lbm")), file_unusable) << c.what;
        EXPECT_EQ(s.main_width, 3) << c.what;
        EXPECT_EQ(pixel(1, 1), 7) << c.what;
        EXPECT_TRUE(s.main_modified) << c.what;
    }
    struct Damaged {
        const char* what;
        Bytes file;
    };
    Bytes cut = iff_file("ILBM", {{"BMHD", bmhd(8, 2, 2)}, {"CMAP", cmap(4)}, {"BODY", body}});
    // The body has an even length and no pad byte, so this takes away the last data byte of the
    // second row.
    cut.resize(cut.size() - 1);
    // The first packet, 7 and eight ones, is the whole first row. 0xF9 announces a run of eight
    // for the second, but the file ends before the byte to repeat.
    Bytes cut_pbm = iff_file("PBM ", {{"BMHD", bmhd(8, 2, 8, 0, 1)}, {"CMAP", cmap(4)}, {"BODY", {7, 1, 1, 1, 1, 1, 1, 1, 1, 0xF9}}});
    Bytes overlong = planar_body(8, 2, 2, pixels, false, true);
    // Each packed row is a count byte and four data bytes, so the second count is at index 5. The
    // zero added below supplies the fifth literal, so the packet is too long for its row but not
    // cut off.
    overlong[5] = 4;  // the second row's packet: five literal bytes for a row of four
    overlong.push_back(0);
    Bytes long_packet = iff_file("ILBM", {{"BMHD", bmhd(8, 2, 2, 0, 1)}, {"CMAP", cmap(4)}, {"BODY", overlong}});
    for (const Damaged& d : {Damaged{"a planar body cut short", cut}, Damaged{"a packed PBM body cut short", cut_pbm},
                             Damaged{"a packet past the row's end", long_packet}}) {
        // Goes back to a 3 by 3 page for each case, so a width of 8 afterwards proves that the
        // damaged file was still taken as the new picture.
        make_picture(3, 3, [](int, int) { return 7; });
        testing::write_file_bytes(path("cut.lbm"), d.file);
        EXPECT_EQ(load(path("cut.lbm")), file_damaged) << d.what;
        EXPECT_EQ(s.main_width, 8) << d.what;
        EXPECT_EQ(Bytes(s.main_pixels, s.main_pixels + 8), Bytes(8, 1)) << d.what << ": the first row is kept";
    }
}

}  // namespace
}  // namespace kelvra::files
