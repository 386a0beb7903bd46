/*
 * Checks the two Atari picture formats at several levels: the palette words and the PC1 packing as
 * plain functions, then whole files saved and loaded through the editing state. PI1 stores 320 by
 * 200 pixels in four interleaved bit planes; PC1 packs each line's 40 bytes of each plane on its
 * own. AtariTest adds a palette that the 3-bit colours keep exactly, so that saved and loaded
 * colours can be compared without rounding. The later tests cut or overfill files, tell the
 * formats apart by size and first bytes, and compare results with the netpbm tools.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "files/file_io.h"
#include "files/pi1_pc1.h"
#include "model/editing_state.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

using testing::Bytes;

constexpr int pi1_format = 8;
constexpr int pc1_format = 9;

// The eight levels of the ST on the full scale: 7 is 255.
int st_level(int value) { return (value * 255 + 3) / 7; }

TEST(AtariPalette, ComponentsSpanTheWholeRangeOnTheScaleOfTheirWords) {
    using Words = std::array<std::uint16_t, atari_colour_count>;
    using Colours = std::vector<std::vector<int>>;
    struct Case {
        const char* name;
        Words words;
        Colours colours;  // of the first entries; the others are black
    };
    // On the ST scale level 1 is (255 + 3) / 7 = 36, level 2 is 73 and level 3 is 109. On the
    // STE's the fourth bit of each digit is its lowest: digit 8 means 1, or 17, and digit 1 means
    // 2, or 34. Hence 0x0123 reads as (36, 73, 109) in one palette and (34, 68, 102) in the other.
    const Case cases[] = {
        {"the ST's three bits: 7 is 255", {0x0777, 0x0000, 0x0123, 0x0765},
         {{255, 255, 255}, {0, 0, 0}, {st_level(1), st_level(2), st_level(3)}, {st_level(7), st_level(6), st_level(5)}}},
        // One word with the fourth bit makes the whole palette the STE's: 15 is 255.
        {"the STE's four bits: 15 is 255", {0x0FFF, 0x0888, 0x0123, 0x0777},
         {{255, 255, 255}, {17, 17, 17}, {34, 68, 102}, {238, 238, 238}}},
    };
    for (const Case& c : cases) {
        const AtariPalette read = atari_colours(c.words);
        for (std::size_t i = 0; i < atari_colour_count; ++i) {
            const std::vector<int> want = i < c.colours.size() ? c.colours[i] : std::vector<int>{0, 0, 0};
            EXPECT_EQ((std::vector<int>{read[i].r, read[i].g, read[i].b}), want) << c.name << ", entry " << i;
        }
        // Written again, each palette gives the same words.
        EXPECT_EQ(atari_palette_words(read), c.words) << c.name;
    }
}

TEST(AtariPalette, ColoursAreWrittenOnTheEightLevelsWhenAllLieThereAndOnTheSixteenOtherwise) {
    struct Case {
        const char* name;
        std::vector<platform::RgbColour> colours;
        std::vector<std::uint16_t> words;
    };
    // One colour off the eight levels moves the whole palette to the sixteen: 36 is an ST level,
    // yet beside 252 it is written as 36 / 17, about 2, whose digit is 1. In the same palette 128
    // rounds to 8 and gives digit 4, and 16 rounds to 1 and gives digit 8.
    const Case cases[] = {
        {"black and white", {{0, 0, 0}, {255, 255, 255}}, {0x0000, 0x0777}},
        {"ST levels", {{36, 73, 109}, {146, 182, 219}}, {0x0123, 0x0456}},
        {"other colours", {{252, 252, 252}, {16, 128, 0}, {255, 0, 36}}, {0x0FFF, 0x0840, 0x0F01}},
        {"outside the range: clamped", {{300, -4, 64}}, {0x0F02}},
    };
    for (const Case& c : cases) {
        AtariPalette colours{};
        std::copy(c.colours.begin(), c.colours.end(), colours.begin());
        const std::array<std::uint16_t, atari_colour_count> words = atari_palette_words(colours);
        EXPECT_EQ(std::vector<std::uint16_t>(words.begin(), words.begin() + static_cast<long>(c.words.size())), c.words)
            << c.name;
        // 0 and 255 come back as themselves on either scale.
        const AtariPalette read = atari_colours(words);
        // Values between the ends may shift by rounding, as 252 comes back as 255, so only the
        // ends are compared.
        for (std::size_t i = 0; i < c.colours.size(); ++i)
            for (const auto& [saved, got] : {std::pair{c.colours[i].r, read[i].r}, std::pair{c.colours[i].g, read[i].g},
                                             std::pair{c.colours[i].b, read[i].b}})
                if (saved == 0 || saved == 255) {
                    EXPECT_EQ(got, saved) << c.name << ", entry " << i;
                }
    }
}

Bytes bytes_of(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// A control byte n below 128 is followed by n + 1 plain bytes; one above 128 repeats the next byte
// 257 - n times. So 218 is a run of 39 and 254 a run of 3. Forty bytes are one line of one plane,
// 320 / 8, and no packet crosses from one plane to the next.
TEST(Pc1Packing, PacketsAsTheFormatPacksThem) {
    Bytes forty_equal(40, 0xFF);
    forty_equal.insert(forty_equal.end(), 3, 0x00);
    Bytes distinct;
    for (int i = 0; i < 45; ++i) distinct.push_back(static_cast<std::uint8_t>(i));
    Bytes distinct_packed = bytes_of({39});
    distinct_packed.insert(distinct_packed.end(), distinct.begin(), distinct.begin() + 40);
    distinct_packed.insert(distinct_packed.end(), {4, 40, 41, 42, 43, 44});
    struct Case {
        const char* name;
        Bytes image, packed;
    };
    const Case cases[] = {
        // A run of 39, the 40th byte starting the next packet; the next plane is packed on its own.
        {"forty equal bytes", forty_equal, bytes_of({218, 0xFF, 0, 0xFF, 254, 0x00})},
        {"ends with unrepeated bytes", bytes_of({1, 2, 3, 4, 5}), bytes_of({4, 1, 2, 3, 4, 5})},
        // The run loses its first byte to the literal before it, and is too short after that.
        {"a run of three after a literal", bytes_of({9, 7, 7, 7, 8}), bytes_of({1, 9, 7, 2, 7, 7, 8})},
        {"literals of at most 40 bytes, none across planes", distinct, distinct_packed},
        {"two bytes", bytes_of({5, 5}), bytes_of({1, 5, 5})},
        {"one byte", bytes_of({5}), bytes_of({0, 5})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pack_pc1_image(c.image.data(), c.image.size()), c.packed) << c.name;
        Bytes unpacked(c.image.size());
        std::size_t made = 0;
        EXPECT_EQ(unpack_pc1_image(c.packed.data(), c.packed.size(), unpacked.data(), unpacked.size(), made),
                  Unpacked::whole)
            << c.name;
        EXPECT_EQ(unpacked, c.image) << c.name;
    }
}

TEST(Pc1Packing, UnpackingStaysInsideTheImageAndThePackedBytes) {
    struct Case {
        const char* name;
        Bytes packed;
        Unpacked result;
        std::size_t made;
    };
    // The image is 8 bytes. After the first packet makes 3, the literal of 6 and the run of 257 -
    // 250 = 7 both have room for 5, which are still written: made is 8 although the result is
    // overflowed.
    const Case cases[] = {
        {"a literal past the end", bytes_of({2, 1, 1, 1, 5, 1, 2, 3, 4, 5, 6}), Unpacked::overflowed, 8},
        {"a run past the end", bytes_of({2, 1, 1, 1, 250, 9}), Unpacked::overflowed, 8},
        {"data ends", bytes_of({2, 1, 1, 1}), Unpacked::cut_short, 3},
        {"a literal cut short", bytes_of({4, 1, 1}), Unpacked::cut_short, 2},
        {"a run without its byte", bytes_of({2, 1, 1, 1, 250}), Unpacked::cut_short, 3},
        {"nothing at all", {}, Unpacked::cut_short, 0},
    };
    for (const Case& c : cases) {
        Bytes image(9, 0xEE);  // one byte more than the image, which must stay untouched
        // Preset to a value that no case expects, so that made has to be written even for empty
        // input.
        std::size_t made = 99;
        EXPECT_EQ(unpack_pc1_image(c.packed.data(), c.packed.size(), image.data(), 8, made), c.result) << c.name;
        EXPECT_EQ(made, c.made) << c.name;
        EXPECT_EQ(image[8], 0xEE) << c.name;
    }
}

class AtariTest : public testing::FormatTest {
protected:
    // The colours of the first 16 entries lie on the ST's eight levels, which the files keep.
    static platform::RgbColour atari_entry(int i) { return {st_level(i & 7), st_level((i >> 3) * 7), st_level((i * 3) & 7)}; }
    // Call this before saving: a colour off the eight levels would switch the file to STE words,
    // and the exact comparisons would fail. Red holds the low three bits of the index and green
    // the fourth, so all 16 entries differ; entry 9 is (36, 255, 109).
    void use_atari_palette() {
        for (int i = 0; i < 16; ++i) model::editing().main_palette[static_cast<std::size_t>(i)] = atari_entry(i);
    }
};

TEST_F(AtariTest, Pi1HoldsThePaletteWordsAndInterleavedPlanes) {
    // Pixels are stored as four words for each group of 16, one word a plane, lowest plane first.
    // Pixels 0 and 2 set bit 0, giving 0xA000 in the first word, and pixel 1 sets bits 1 and 2,
    // giving 0x4000 in the next two.
    make_picture(3, 1, [](int x, int) { return std::uint8_t(x == 0 ? 1 : x == 1 ? 6 : 17); });
    model::EditingState& s = model::editing();
    s.main_palette[0] = {252, 252, 252};
    s.main_palette[1] = {16, 128, 0};
    ASSERT_EQ(save(path("p.pi1"), pi1_format), file_ok);
    const Bytes file = testing::read_file_bytes(path("p.pi1"));
    ASSERT_EQ(file.size(), 32034u);
    // The file begins with a zero word, then come the palette words, high byte first. With 16 of
    // them the pixels start at offset 34.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), bytes_of({0, 0, 0x0F, 0xFF, 0x08, 0x40}));
    // Pixel 0 is colour 1, pixel 1 colour 6, pixel 2 colour 17 saved as 1.
    EXPECT_EQ(Bytes(file.begin() + 34, file.begin() + 42), bytes_of({0xA0, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00}));
    // The 3 by 1 picture is filled up to 320 by 200 with colour 0, so no other byte is set.
    EXPECT_EQ(std::count(file.begin() + 42, file.end(), 0), 32034 - 42);
    ASSERT_EQ(load(path("p.pi1")), file_ok);
    // Read on the STE's scale, which the other colours of the palette need.
    EXPECT_EQ(s.main_palette[0].g, 255);
    EXPECT_EQ(s.main_palette[1].r, 17);
    EXPECT_EQ(s.main_palette[1].g, 136);
    EXPECT_EQ(pixel(1, 0), 6);
    EXPECT_EQ(pixel(2, 0), 1);
}

TEST_F(AtariTest, Pc1PacksEachPlaneOfEveryLineOnItsOwn) {
    make_picture(320, 200, [](int, int y) { return std::uint8_t(y == 0 ? 1 : 0); });
    ASSERT_EQ(save(path("p.pc1"), pc1_format), file_ok);
    const Bytes file = testing::read_file_bytes(path("p.pc1"));
    // Line 0's plane 0 is 40 bytes of 0xFF, the 799 other planes of 40 bytes are 0: each is a run
    // of 39 and a literal of its 40th byte, as the longest run is 39.
    Bytes packed = bytes_of({218, 0xFF, 0, 0xFF});
    for (int i = 0; i < 799; ++i) packed.insert(packed.end(), {218, 0, 0, 0});
    // This comes to 34 + 800 * 4 + 16 = 3250 bytes: 200 lines of 4 planes, each packed into 4
    // bytes, then 16 zero bytes after the image.
    ASSERT_EQ(file.size(), 34 + packed.size() + 16);
    EXPECT_EQ(file[0], 0x80);
    EXPECT_EQ(file[1], 0x00);
    EXPECT_EQ(Bytes(file.begin() + 34, file.end() - 16), packed);
    EXPECT_EQ(Bytes(file.end() - 16, file.end()), Bytes(16, 0));
}

TEST_F(AtariTest, OtherSizesAreCutToOrFilledUpTo320By200) {
    struct Case {
        int format, width, height;
    };
    const auto colour = [](int x, int y) { return static_cast<std::uint8_t>((x * 3 + y * 5) % 16); };
    for (const Case c : {Case{pi1_format, 640, 400}, Case{pc1_format, 640, 400}, Case{pi1_format, 100, 100},
                         Case{pc1_format, 100, 100}}) {
        // Adding 16 puts each index above the 16 colours kept: 21 is stored as its low four bits,
        // 5, which is what the check below expects.
        make_picture(c.width, c.height, [&](int x, int y) { return static_cast<std::uint8_t>(colour(x, y) + 16); });
        use_atari_palette();
        const std::string file = path("size" + std::to_string(c.format));
        ASSERT_EQ(save(file, c.format), file_ok);
        // A 7 by 7 picture of 9s takes its place, so that the size and pixels checked must come
        // from the file.
        make_picture(7, 7, [](int, int) { return 9; });
        ASSERT_EQ(load(file), file_ok) << c.format;
        const model::EditingState& s = model::editing();
        EXPECT_EQ(s.main_file_format, c.format);
        ASSERT_EQ(s.main_width, 320);
        ASSERT_EQ(s.main_height, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(pixel(x, y), x < c.width && y < c.height ? colour(x, y) : 0) << c.format << " " << x << "," << y;
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(s.main_palette[static_cast<std::size_t>(i)].r, atari_entry(i).r);
            EXPECT_EQ(s.main_palette[static_cast<std::size_t>(i)].b, atari_entry(i).b);
        }
    }
}

// A PC1 file of the given packed bytes after the header and palette.
Bytes pc1_file(const Bytes& packed) {
    Bytes file(34);
    file[0] = 0x80;
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

// Packed bytes making `count` bytes of 0xFF in runs of 39 and less.
Bytes ones(int count) {
    Bytes packed;
    // A run of n is written as 257 - n. A last piece of 1 gives 256, which the cast turns into 0:
    // a literal of one byte, and the 0xFF behind it still makes that byte. 530 bytes become 13
    // runs of 39 and one of 23.
    for (; count > 0; count -= 39) packed.insert(packed.end(), {static_cast<std::uint8_t>(257 - std::min(count, 39)), 0xFF});
    return packed;
}

TEST_F(AtariTest, DamagedPc1FilesAreRefusedOrKeepTheirWholeLines) {
    // The image is 200 lines of 160 bytes, 32000 in all. 31990 bytes leave room for 10, and
    // control 19 brings 20 plain bytes, so the packet goes 10 past the end; the run of 20 in the
    // next case does the same.
    Bytes overflowing = ones(31990);
    overflowing.push_back(19);
    overflowing.insert(overflowing.end(), 20, 0xFF);
    Bytes run_over = ones(31990);
    run_over.insert(run_over.end(), {257 - 20, 0xFF});
    Bytes cut = ones(160 * 3 + 50);
    cut.push_back(250);  // a run control without its byte
    struct Case {
        const char* name;
        Bytes file;
        int error;
        int lines;  // the whole lines delivered
    };
    const Case cases[] = {
        {"shorter than its header and palette", Bytes{0x80, 0x00, 0, 0, 0}, file_unusable, 0},
        // The image is whole; only the last packet claims more.
        {"a literal past the image", pc1_file(overflowing), file_damaged, 200},
        {"a run past the image", pc1_file(run_over), file_damaged, 200},
        {"cut short", pc1_file(cut), file_damaged, 3},
    };
    for (const Case& c : cases) {
        // Each round starts from a small picture of 3s, so a refused file shows by the 4 by 4 size
        // and the 3 staying.
        make_picture(4, 4, [](int, int) { return 3; });
        testing::write_file_bytes(path("bad.pc1"), c.file);
        EXPECT_EQ(load(path("bad.pc1")), c.error) << c.name;
        const model::EditingState& s = model::editing();
        if (c.error == file_unusable) {
            EXPECT_EQ(s.main_width, 4) << c.name;
            EXPECT_EQ(pixel(0, 0), 3) << c.name;
            continue;
        }
        ASSERT_EQ(s.main_width, 320);
        EXPECT_EQ(s.main_file_format, pc1_format);
        EXPECT_EQ(pixel(319, c.lines - 1), 15) << "four planes of ones";
        if (c.lines < 200) {
            EXPECT_EQ(pixel(0, c.lines), 0) << "a line short of its planes is not delivered";
        }
    }
}

TEST_F(AtariTest, ABusyPicturePacksToALongerPc1AndReadsBack) {
    ASSERT_TOOL("/usr/bin/pc1toppm");
    // A fixed seed makes the same noise on every run, and capturing it by reference lets each call
    // go on from the last. The sum wraps in 32 unsigned bits; bits 16 to 19 are taken, which gives
    // 12 for the first call.
    std::uint32_t seed = 7;
    const auto random_colour = [&seed](int, int) {
        seed = seed * 1103515245 + 12345;
        return static_cast<std::uint8_t>(seed >> 16 & 15);
    };
    make_picture(320, 200, random_colour);
    use_atari_palette();
    const Bytes picture(model::editing().main_pixels, model::editing().main_pixels + 320 * 200);
    ASSERT_EQ(save(path("busy.pc1"), pc1_format), file_ok);
    EXPECT_GT(testing::read_file_bytes(path("busy.pc1")).size(), 32066u) << "more than the image unpacked";
    make_picture(4, 4, [](int, int) { return 3; });
    ASSERT_EQ(load(path("busy.pc1")), file_ok);
    EXPECT_EQ(model::editing().main_file_format, pc1_format);
    EXPECT_EQ(Bytes(model::editing().main_pixels, model::editing().main_pixels + 320 * 200), picture);
    // The program's own reading decides; netpbm's is compared with it.
    if (!testing::tool_made("pc1toppm " + path("busy.pc1") + " | pnmdepth 255 >" + path("busy.ppm"))) return;
    const testing::RgbImage image = testing::read_ppm(path("busy.ppm"));
    bool same = image.width == 320 && image.height == 200;
    // Testing same in the condition keeps the index inside image.rgb: an image of another size
    // ends the loop before its first step.
    for (int i = 0; same && i < 320 * 200; ++i) {
        const platform::RgbColour want = atari_entry(picture[static_cast<std::size_t>(i)]);
        same = image.rgb[3 * static_cast<std::size_t>(i)] == want.r && image.rgb[3 * static_cast<std::size_t>(i) + 1] == want.g &&
               image.rgb[3 * static_cast<std::size_t>(i) + 2] == want.b;
    }
    testing::tool_agrees(same, "pc1toppm", "reads other colours or another size");
}

TEST_F(AtariTest, ACutPi1KeepsItsWholeLinesAsDamage) {
    // The pixels run from 1 to 15 and are never 0, so a 0 after loading means a line that was not
    // delivered.
    make_picture(320, 200, [](int x, int y) { return static_cast<std::uint8_t>(1 + (x + y) % 15); });
    use_atari_palette();
    ASSERT_EQ(save(path("whole.pi1"), pi1_format), file_ok);
    const Bytes whole = testing::read_file_bytes(path("whole.pi1"));
    struct Case {
        std::size_t length;
        int error;
        int lines;
    };
    for (const Case c : {Case{34 + 160 * 3 + 50, file_damaged, 3}, Case{32033, file_damaged, 199},
                         Case{34 + 160 - 1, file_unusable, 0}, Case{20, file_unusable, 0}}) {
        make_picture(4, 4, [](int, int) { return 3; });
        testing::write_file_bytes(path("cut.pi1"), Bytes(whole.begin(), whole.begin() + static_cast<long>(c.length)));
        EXPECT_EQ(load(path("cut.pi1")), c.error) << c.length;
        // A file that is no PI1 any more is refused with its cause, for the flows to tell.
        if (c.error == file_unusable) {
            EXPECT_EQ(read_problem("cut.pi1"), "cut.pi1 cannot be read: it is in none of the formats Kelvra reads")
                << c.length;
        }
        const model::EditingState& s = model::editing();
        if (c.error == file_unusable) {
            EXPECT_EQ(s.main_width, 4) << c.length;
            EXPECT_EQ(pixel(0, 0), 3) << c.length;
            continue;
        }
        ASSERT_EQ(s.main_width, 320);
        EXPECT_EQ(s.main_file_format, pi1_format);
        EXPECT_EQ(s.main_palette[5].g, atari_entry(5).g);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(pixel(x, y), y < c.lines ? 1 + (x + y) % 15 : 0) << c.length << ": " << x << "," << y;
    }
}

TEST_F(AtariTest, FileSizesAndHeadersTellPi1FromPc1) {
    struct Case {
        const char* name;
        std::size_t size;
        std::uint8_t first;
        std::uint8_t palette;  // the first byte of the first palette word
        int format;            // 0: neither
    };
    // A size of 32066 fits both formats, and the first byte decides: 0x80 is a PC1, 0 a PI1. A cut
    // PI1 is held to more: at 10000 bytes top bits in a palette word rule it out, though at the
    // full 32034 they do not. All-zero files of 3072 and 320 bytes could pass for cut PI1s, yet
    // neither test may claim them. The longest PC1 allows 64000 packed bytes, twice the 32000 of
    // the image.
    const Case cases[] = {
        {"a PI1", 32034, 0, 0, pi1_format},
        {"a PI1 with its 32 bytes of colour cycling", 32066, 0, 0, pi1_format},
        {"a PI1 whose palette words have their top bits", 32034, 0, 0xF0, pi1_format},
        {"a PI1 and one byte", 32035, 0, 0, 0},
        {"a cut PI1", 10000, 0, 0, pi1_format},
        {"a cut PI1 without a whole line", 193, 0, 0, 0},
        {"cut, with top bits in a palette word", 10000, 0, 0x10, 0},
        {"a PAL palette of black", 3072, 0, 0, 0},
        {"a KCF palette of black", 320, 0, 0, 0},
        {"a PC1", 32066, 0x80, 0, pc1_format},
        {"a PC1 of a busy picture", 40000, 0x80, 0, pc1_format},
        {"the longest PC1", 34 + 64000 + 16, 0x80, 0, pc1_format},
        {"longer than any PC1", 34 + 64000 + 17, 0x80, 0, 0},
    };
    for (const Case& c : cases) {
        Bytes file(c.size);
        file[0] = c.first;
        file[2] = c.palette;
        testing::write_file_bytes(path("atari"), file);
        EXPECT_EQ(test_pi1(path("atari")), c.format == pi1_format) << c.name;
        EXPECT_EQ(test_pc1(path("atari")), c.format == pc1_format) << c.name;
    }
}

// A binary PPM with the Atari's own maxval of 7.
void write_seven_level_ppm(const std::string& file, int width, int height,
                           const std::function<platform::RgbColour(int, int)>& colour) {
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n7\n";
    Bytes bytes(header.begin(), header.end());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Components go out as single bytes of 0 to 7, not scaled: with a maxval of 7 in the
            // header, 7 is full brightness.
            const platform::RgbColour c = colour(x, y);
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)});
        }
    testing::write_file_bytes(file, bytes);
}

// Gives bands 3 pixels wide that move on by one index a line, through all 16: at x = 10, y = 15 it
// is (3 + 15) % 16 = 2.
int pattern_index(int x, int y) { return (x / 3 + y) % 16; }

TEST_F(AtariTest, Pi1FilesOfNetpbmLoadWithTheirColoursAndOursReadBackThere) {
    ASSERT_TOOL("/usr/bin/ppmtopi1");
    ASSERT_TOOL("/usr/bin/pi1toppm");
    ASSERT_TOOL("/usr/bin/pnmdepth");
    // Theirs to ours: sixteen colours of the 8-level scale, each pixel's index naming its colour.
    const auto level_colour = [](int i) { return platform::RgbColour{i & 7, (i >> 3) * 7, (i * 3) & 7}; };
    write_seven_level_ppm(path("theirs.ppm"), 320, 200, [&](int x, int y) { return level_colour(pattern_index(x, y)); });
    const model::EditingState& s = model::editing();
    if (testing::tool_made("ppmtopi1 " + path("theirs.ppm") + " >" + path("theirs.pi1"))) {
        ASSERT_EQ(load(path("theirs.pi1")), file_ok);
        EXPECT_EQ(s.main_file_format, pi1_format);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                // Compared by colour and not by index, since the order of the palette is up to
                // ppmtopi1.
                const platform::RgbColour& got = s.main_palette[pixel(x, y)];
                const platform::RgbColour want = level_colour(pattern_index(x, y));
                ASSERT_TRUE(got.r == st_level(want.r) && got.g == st_level(want.g) && got.b == st_level(want.b))
                    << x << "," << y;
            }
    }

    // Ours to theirs: each pixel comes back as the colour of its own index (colours cut to 4 bits).
    make_picture(320, 200, [](int x, int y) { return static_cast<std::uint8_t>(pattern_index(x, y) + 16 * (x % 2)); });
    // The odd columns hold indices 16 to 31; cut to four bits on saving, they land on these 16
    // entries too.
    use_atari_palette();
    ASSERT_EQ(save(path("ours.pi1"), pi1_format), file_ok);
    // The program's own reading of the file decides; pi1toppm's is compared with it.
    ASSERT_EQ(load(path("ours.pi1")), file_ok);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const platform::RgbColour& got = s.main_palette[pixel(x, y)];
            const platform::RgbColour want = atari_entry(pattern_index(x, y));
            ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << x << "," << y;
        }
    if (!testing::tool_made("pi1toppm " + path("ours.pi1") + " | pnmdepth 255 >" + path("ours.ppm"))) return;
    const testing::RgbImage image = testing::read_ppm(path("ours.ppm"));
    bool same = image.width == 320 && image.height == 200;
    for (int y = 0; same && y < 200; ++y)
        for (int x = 0; same && x < 320; ++x) {
            const std::uint8_t* rgb = &image.rgb[(static_cast<std::size_t>(y) * 320 + x) * 3];
            const platform::RgbColour want = atari_entry(pattern_index(x, y));
            same = rgb[0] == want.r && rgb[1] == want.g && rgb[2] == want.b;
        }
    testing::tool_agrees(same, "pi1toppm", "reads other colours or another size");
}

}  // namespace
}  // namespace kelvra::files
