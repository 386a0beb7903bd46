#include <gtest/gtest.h>

#include <filesystem>

#include "core/editing_state.h"
#include "files/file_io.h"
#include "files/pi1_pc1.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

using testing::Bytes;

constexpr int pi1_format = 8;
constexpr int pc1_format = 9;

TEST(AtariPalette, WordsKeepThreeBitsAndAnExtraLowBitOfEachComponent) {
    struct Case {
        platform::RgbColour saved;
        std::uint16_t word;
        platform::RgbColour read;
    };
    const Case cases[] = {
        {{252, 252, 252}, 0x0FFF, {240, 240, 240}},
        {{255, 255, 255}, 0x0FFF, {240, 240, 240}},
        {{0, 0, 0}, 0x0000, {0, 0, 0}},
        {{16, 128, 0}, 0x0840, {16, 128, 0}},  // 16 is the extra bit alone
        {{252, 0, 36}, 0x0F01, {240, 0, 32}},
        {{300, -4, 64}, 0x0F02, {240, 0, 64}},  // out of range: clamped first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(atari_palette_word(c.saved), c.word) << c.saved.r;
        const platform::RgbColour read = atari_colour(c.word);
        EXPECT_EQ(read.r, c.read.r) << c.word;
        EXPECT_EQ(read.g, c.read.g) << c.word;
        EXPECT_EQ(read.b, c.read.b) << c.word;
    }
    EXPECT_EQ(atari_colour(0xF000).r, 0) << "the top four bits are no colour";
}

Bytes bytes_of(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

TEST(Pc1Packing, PacketsAsTheFormatPacksThem) {
    Bytes forty_equal(40, 0xFF);
    forty_equal.insert(forty_equal.end(), 3, 0x00);
    Bytes distinct;
    for (int i = 0; i < 45; ++i) distinct.push_back(static_cast<std::uint8_t>(i));
    Bytes distinct_packed = bytes_of({39});
    distinct_packed.insert(distinct_packed.end(), distinct.begin(), distinct.begin() + 40);
    distinct_packed.insert(distinct_packed.end(), {2, 40, 41, 42, 1, 43, 44});
    struct Case {
        const char* name;
        Bytes image, packed;
    };
    const Case cases[] = {
        // A run of 39, the 40th byte starting the next packet, which takes the next run's first byte.
        {"forty equal bytes", forty_equal, bytes_of({218, 0xFF, 1, 0xFF, 0x00, 1, 0x00, 0x00})},
        {"ends with unrepeated bytes", bytes_of({1, 2, 3, 4, 5}), bytes_of({2, 1, 2, 3, 1, 4, 5})},
        {"a run of three after a literal", bytes_of({9, 7, 7, 7, 8}), bytes_of({1, 9, 7, 0, 7, 1, 7, 8})},
        {"literals of at most 40 bytes", distinct, distinct_packed},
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
        std::size_t made = 99;
        EXPECT_EQ(unpack_pc1_image(c.packed.data(), c.packed.size(), image.data(), 8, made), c.result) << c.name;
        EXPECT_EQ(made, c.made) << c.name;
        EXPECT_EQ(image[8], 0xEE) << c.name;
    }
}

class AtariTest : public testing::FormatTest {
protected:
    // The colours of the first 16 entries differ in their top three bits, as the Atari keeps them.
    static platform::RgbColour atari_entry(int i) { return {(i & 7) * 32, (i >> 3) * 224, ((i * 3) & 7) * 32}; }
    void use_atari_palette() {
        for (int i = 0; i < 16; ++i) core::editing().main_palette[static_cast<std::size_t>(i)] = atari_entry(i);
    }
};

TEST_F(AtariTest, Pi1HoldsThePaletteWordsAndInterleavedPlanes) {
    make_picture(3, 1, [](int x, int) { return std::uint8_t(x == 0 ? 1 : x == 1 ? 6 : 17); });
    core::EditingState& s = core::editing();
    s.main_palette[0] = {252, 252, 252};
    s.main_palette[1] = {16, 128, 0};
    ASSERT_EQ(save(path("p.pi1"), pi1_format), file_ok);
    const Bytes file = testing::read_file_bytes(path("p.pi1"));
    ASSERT_EQ(file.size(), 32034u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), bytes_of({0, 0, 0x0F, 0xFF, 0x08, 0x40}));
    // Pixel 0 is colour 1, pixel 1 colour 6, pixel 2 colour 17 saved as 1.
    EXPECT_EQ(Bytes(file.begin() + 34, file.begin() + 42), bytes_of({0xA0, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00}));
    EXPECT_EQ(std::count(file.begin() + 42, file.end(), 0), 32034 - 42);
    ASSERT_EQ(load(path("p.pi1")), file_ok);
    EXPECT_EQ(s.main_palette[0].g, 240);
    EXPECT_EQ(s.main_palette[1].r, 16);
    EXPECT_EQ(s.main_palette[1].g, 128);
    EXPECT_EQ(pixel(1, 0), 6);
    EXPECT_EQ(pixel(2, 0), 1);
}

TEST_F(AtariTest, Pc1PacksTheLinePlanarImageAsOneStream) {
    make_picture(320, 200, [](int, int y) { return std::uint8_t(y == 0 ? 1 : 0); });
    ASSERT_EQ(save(path("p.pc1"), pc1_format), file_ok);
    const Bytes file = testing::read_file_bytes(path("p.pc1"));
    // Line 0's plane 0 is 40 bytes of 0xFF, everything after it 0: 31959 zeros are 819 runs of 39
    // and one of 18.
    Bytes packed = bytes_of({218, 0xFF, 1, 0xFF, 0x00});
    for (int i = 0; i < 819; ++i) packed.insert(packed.end(), {218, 0});
    packed.insert(packed.end(), {257 - 18, 0});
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
        make_picture(c.width, c.height, [&](int x, int y) { return static_cast<std::uint8_t>(colour(x, y) + 16); });
        use_atari_palette();
        const std::string file = path("size" + std::to_string(c.format));
        ASSERT_EQ(save(file, c.format), file_ok);
        make_picture(7, 7, [](int, int) { return 9; });
        ASSERT_EQ(load(file), file_ok) << c.format;
        const core::EditingState& s = core::editing();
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
    for (; count > 0; count -= 39) packed.insert(packed.end(), {static_cast<std::uint8_t>(257 - std::min(count, 39)), 0xFF});
    return packed;
}

TEST_F(AtariTest, DamagedPc1FilesAreRefusedOrKeepTheirWholeLines) {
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
        make_picture(4, 4, [](int, int) { return 3; });
        testing::write_file_bytes(path("bad.pc1"), c.file);
        EXPECT_EQ(load(path("bad.pc1")), c.error) << c.name;
        const core::EditingState& s = core::editing();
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

TEST_F(AtariTest, APictureTooBusyForAPc1FileIsRefusedAndStaysSavableAsPi1) {
    std::uint32_t seed = 7;
    make_picture(320, 200, [&seed](int, int) {
        seed = seed * 1103515245 + 12345;
        return static_cast<std::uint8_t>(seed >> 16 & 15);
    });
    EXPECT_EQ(refused_save(path("busy.pc1"), pc1_format), "busy.pc1 cannot be saved: the PC1 format cannot hold this picture");
    EXPECT_FALSE(std::filesystem::exists(path("busy.pc1")));
    EXPECT_EQ(save(path("busy.pi1"), pi1_format), file_ok);
}

TEST_F(AtariTest, FileSizesTellPi1FromPc1) {
    struct Case {
        std::size_t size;
        std::uint8_t first;
        int format;  // 0: neither
    };
    const Case cases[] = {{32034, 0, pi1_format}, {32066, 0, pi1_format}, {32035, 0, 0},
                          {32066, 0x80, pc1_format}, {32067, 0x80, 0}};
    for (const Case& c : cases) {
        Bytes file(c.size);
        file[0] = c.first;
        testing::write_file_bytes(path("atari"), file);
        EXPECT_EQ(test_pi1(path("atari")), c.format == pi1_format) << c.size;
        EXPECT_EQ(test_pc1(path("atari")), c.format == pc1_format) << c.size;
    }
}

// A binary PPM with the Atari's own maxval of 7.
void write_seven_level_ppm(const std::string& file, int width, int height,
                           const std::function<platform::RgbColour(int, int)>& colour) {
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n7\n";
    Bytes bytes(header.begin(), header.end());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const platform::RgbColour c = colour(x, y);
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)});
        }
    testing::write_file_bytes(file, bytes);
}

int seven_level(int component) { return (component * 7 + 127) / 255; }
int pattern_index(int x, int y) { return (x / 3 + y) % 16; }

TEST_F(AtariTest, Pi1FilesOfNetpbmLoadWithTheirColoursAndOursReadBackThere) {
    ASSERT_TOOL("/usr/bin/ppmtopi1");
    ASSERT_TOOL("/usr/bin/pi1toppm");
    ASSERT_TOOL("/usr/bin/pnmdepth");
    // Theirs to ours: sixteen colours of the 8-level scale, each pixel's index naming its colour.
    const auto level_colour = [](int i) { return platform::RgbColour{i & 7, (i >> 3) * 7, (i * 3) & 7}; };
    write_seven_level_ppm(path("theirs.ppm"), 320, 200, [&](int x, int y) { return level_colour(pattern_index(x, y)); });
    const core::EditingState& s = core::editing();
    if (testing::tool_made("ppmtopi1 " + path("theirs.ppm") + " >" + path("theirs.pi1"))) {
        ASSERT_EQ(load(path("theirs.pi1")), file_ok);
        EXPECT_EQ(s.main_file_format, pi1_format);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const platform::RgbColour& got = s.main_palette[pixel(x, y)];
                const platform::RgbColour want = level_colour(pattern_index(x, y));
                ASSERT_TRUE(got.r == want.r * 32 && got.g == want.g * 32 && got.b == want.b * 32) << x << "," << y;
            }
    }

    // Ours to theirs: each pixel comes back as the colour of its own index (colours cut to 4 bits).
    make_picture(320, 200, [](int x, int y) { return static_cast<std::uint8_t>(pattern_index(x, y) + 16 * (x % 2)); });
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
            same = seven_level(rgb[0]) == want.r / 32 && seven_level(rgb[1]) == want.g / 32 &&
                   seven_level(rgb[2]) == want.b / 32;
        }
    testing::tool_agrees(same, "pi1toppm", "reads other colours or another size");
}

}  // namespace
}  // namespace kelvra::files
