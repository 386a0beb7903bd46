/*
 * Checks PNG loading, saving and conversion against files built sample by sample, made by outside
 * tools, or damaged on purpose. Each test writes a file into the program folder, loads it, and
 * compares the shared editing state (pixels, palette, comment, transparency) with what went into
 * the file. That state outlives a load, so tests plant marker values in it beforehand to see what
 * a load replaces and what it leaves. Tests that use the small seed picture must write it before
 * they load or damage it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "app/batch_convert.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "pages/history.h"
#include "support/format_fixture.h"
#include "support/image_tools.h"
#include "support/png_fixture.h"
#include "support/program_fixture.h"
#include "support/refused_arrays.h"

namespace kelvra::files {
namespace {

// Runs each test in a started program, whose first page is 640 pixels wide; tests of refused files
// rely on that width to see that the page is still there.
class PngTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
    std::string path(const std::string& name) const { return program_folder().file(name); }
    // Rows follow each other without padding, main_width bytes apart. The coordinates are not
    // checked, so callers keep within the page.
    std::uint8_t pixel(int x, int y) const {
        const model::EditingState& s = model::editing();
        return s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x];
    }
    // A 3 x 2 picture with a comment, saved as the program saves.
    void make_picture(const std::string& comment) {
        // Needs seed.png, so SetUpSeed must have run. A failed ASSERT here leaves only this
        // helper, and the calling test goes on.
        model::EditingState& s = model::editing();
        ASSERT_EQ(load_file(path("seed.png"), true), file_ok);
        s.main_comment = comment;
        // The six pixels get 250 to 255, the top of the palette, which a file with a shortened
        // palette would lose.
        for (int i = 0; i < 6; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(250 + i);
        s.main_palette[251] = {1, 2, 3};
        s.main_palette[255] = {255, 254, 253};
    }
    // Googletest does not call this by itself, unlike SetUp: a test that wants the seed picture
    // calls it. It only writes the file and leaves the page as it is.
    void SetUpSeed() {
        testing::PngLayout seed;
        seed.width = 3;
        seed.height = 2;
        seed.samples = {0, 0, 0, 0, 0, 0};
        seed.palette = {0, 0, 0};
        testing::write_png_file(path("seed.png"), seed);
    }
};

// Counts 0, 1, ... modulo - 1 and starts again, so with modulo 4 the samples run 0, 1, 2, 3, 0, 1.
std::vector<int> ramp(int count, int modulo) {
    std::vector<int> samples;
    for (int i = 0; i < count; ++i) samples.push_back(i % modulo);
    return samples;
}

TEST_F(PngTest, PaletteFilesOfEveryDepthLoadTheirIndicesAndPalette) {
    for (int depth : {1, 2, 4, 8}) {
        const int colours = 1 << depth;
        testing::PngLayout layout;
        // At depth 1 a row is 19 bits, so 3 bytes with 5 bits unused; at depth 4 it is 76 bits, so
        // 10 bytes. A reader that carried on inside the unused bits would shift the second and
        // third rows.
        layout.width = 19;  // not a whole number of bytes at the small depths
        layout.height = 3;
        layout.bit_depth = depth;
        layout.samples = ramp(19 * 3, colours);
        // Green is 7 in each entry of the file, which sets these entries apart from the black ones
        // after them.
        for (int i = 0; i < colours; ++i) layout.palette.insert(layout.palette.end(), {std::uint8_t(i), 7, std::uint8_t(255 - i)});
        const std::string file = path("palette" + std::to_string(depth) + ".png");
        testing::write_png_file(file, layout);
        ASSERT_EQ(load_file(file, true), file_ok) << depth;
        const model::EditingState& s = model::editing();
        ASSERT_EQ(s.main_width, 19);
        ASSERT_EQ(s.main_height, 3);
        for (int i = 0; i < 19 * 3; ++i) ASSERT_EQ(pixel(i % 19, i / 19), i % colours) << "depth " << depth;
        // The last entry of the file, for example blue 252 in entry 3 at depth 2.
        EXPECT_EQ(s.main_palette[static_cast<std::size_t>(colours - 1)].b, 255 - (colours - 1));
        // At depth 8 the file fills the palette, and there is no entry 256 to look at.
        if (colours < 256) {
            EXPECT_EQ(s.main_palette[static_cast<std::size_t>(colours)].g, 0) << "entries past the file's are black";
        }
        EXPECT_EQ(s.main_file_format, png_format_number);
        EXPECT_FALSE(s.main_modified);
    }
}

TEST_F(PngTest, GreyFilesGiveOneIndexPerPixelAndLeaveThePalette) {
    model::EditingState& s = model::editing();
    // Set once before the loop, so it has to survive all five loads.
    s.main_palette[3] = {9, 9, 9};
    struct Case {
        int depth;
        int sample;
        int index;
    };
    // Grey below 8 bits is widened to the 8-bit scale; 16 bits keep their high byte.
    for (const Case c : {Case{1, 1, 255}, Case{2, 1, 85}, Case{4, 3, 51}, Case{8, 77, 77}, Case{16, 0x1234, 0x12}}) {
        testing::PngLayout layout;
        layout.width = 5;
        layout.height = 1;
        layout.bit_depth = c.depth;
        layout.colour_type = 0;
        // Zeros between the samples show that each pixel is taken from its own bits. The widening
        // is sample * 255 / (2^depth - 1): at depth 2, 1 * 255 / 3 = 85, and at depth 4, 3 * 255 /
        // 15 = 51.
        layout.samples = {c.sample, 0, c.sample, 0, c.sample};
        const std::string file = path("grey.png");
        testing::write_png_file(file, layout);
        ASSERT_EQ(load_file(file, true), file_ok) << c.depth;
        EXPECT_EQ(pixel(0, 0), c.index) << c.depth;
        EXPECT_EQ(pixel(1, 0), 0);
        EXPECT_EQ(pixel(4, 0), c.index);
        EXPECT_EQ(s.main_palette[3].r, 9);
    }
}

// The colours of the page, pixel by pixel, as R, G, B.
std::vector<int> page_colours() {
    const model::EditingState& s = model::editing();
    std::vector<int> colours;
    // Looking up each pixel's colour makes the result independent of the order in which the
    // reduction numbers its entries.
    for (int i = 0; i < s.main_width * s.main_height; ++i) {
        const platform::RgbColour& c = s.main_palette[s.main_pixels[i]];
        colours.insert(colours.end(), {c.r, c.g, c.b});
    }
    return colours;
}

TEST_F(PngTest, ColourFilesLoadThroughTheReduction) {
    // Four pixels of three components each. All values are multiples of 4, and four colours leave
    // the reduction nothing to merge.
    const std::vector<int> colours = {0, 0, 0, 4, 4, 8, 252, 252, 248, 120, 200, 16};
    struct Case {
        int colour_type, depth;
    };
    model::EditingState& s = model::editing();
    for (const Case c : {Case{2, 8}, Case{2, 16}, Case{6, 8}}) {
        testing::PngLayout layout;
        layout.width = 4;
        layout.colour_type = c.colour_type;
        layout.bit_depth = c.depth;
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 3; ++k) {
                const int v = colours[static_cast<std::size_t>(3 * i + k)];
                // v * 257 repeats the byte in both halves of the 16-bit sample: 200 becomes 51400,
                // which is C8C8 in hex, so its high byte is 200 again.
                layout.samples.push_back(c.depth == 16 ? v * 257 : v);
            }
            // The alphas are 1, 81, 161 and 241: none is 0, so no pixel counts as clear.
            if (c.colour_type == 6) layout.samples.push_back(i * 80 + 1);  // partial alpha, not kept
        }
        testing::write_png_file(path("colour.png"), layout);
        // Entry 200 lies far beyond the four colours loaded. It is set anew for each case.
        s.main_palette[200] = {1, 2, 3};
        ASSERT_EQ(load_file(path("colour.png"), true), file_ok) << c.colour_type << " " << c.depth;
        EXPECT_EQ(s.main_width, 4);
        EXPECT_EQ(page_colours(), colours) << c.colour_type << " " << c.depth;
        EXPECT_EQ(s.main_palette[200].b, 3) << "entries past the reduced palette keep their colours";
        // The true-colour rows are only needed until the reduction is done, and none may stay
        // behind after the load.
        EXPECT_FALSE(file_io().true_colour.rgb);
    }
}

TEST_F(PngTest, ASavedPictureReloadsIdenticallyWithItsComment) {
    SetUpSeed();
    make_picture("A comment of exactly 32 letters!");
    model::EditingState& s = model::editing();
    // A copy of the palette, taken before the one in the editing state is wiped below.
    const model::Palette palette = s.main_palette;
    ASSERT_EQ(save_file(path("saved.png"), true), file_ok);
    EXPECT_FALSE(s.main_modified);
    // Comment and palette are emptied, so that the values found after the load come from the file.
    s.main_comment.clear();
    s.main_palette = {};
    ASSERT_EQ(load_file(path("saved.png"), true), file_ok);
    EXPECT_EQ(s.main_comment, "A comment of exactly 32 letters!");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.main_pixels[i], 250 + i);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(s.main_palette[static_cast<std::size_t>(i)].b, palette[static_cast<std::size_t>(i)].b);
    const testing::DecodedImage written = testing::read_png_file(path("saved.png"));
    // 256 entries of three bytes, although the picture uses only six of them.
    EXPECT_EQ(written.palette.size(), 768u);  // always the whole palette
}

TEST_F(PngTest, EveryPictureTheReaderAcceptsCanBeSaved) {
    model::EditingState& s = model::editing();
    // begin_picture reports through file_error, so an error left from earlier must not be taken
    // for its own.
    file_io().file_error = file_ok;
    begin_picture(8000000, 1, 0, png_format_number, false);  // wider than libpng's own limit
    ASSERT_EQ(file_io().file_error, file_ok);
    s.main_pixels[7999999] = 77;
    ASSERT_EQ(save_file(path("wide.png"), true), file_ok);
    // The last pixel is wiped between save and load; the 77 found afterwards has come from the far
    // end of the row in the file.
    s.main_pixels[7999999] = 0;
    ASSERT_EQ(load_file(path("wide.png"), true), file_ok);
    EXPECT_EQ(s.main_width, 8000000);
    EXPECT_EQ(pixel(7999999, 0), 77);
}

TEST_F(PngTest, AnEmptyCommentWritesNoTextChunk) {
    SetUpSeed();
    make_picture("");
    ASSERT_EQ(save_file(path("plain.png"), true), file_ok);
    std::ifstream file(path("plain.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("tEXt"), std::string::npos);
    make_picture("hello");
    ASSERT_EQ(save_file(path("commented.png"), true), file_ok);
    std::ifstream second(path("commented.png"), std::ios::binary);
    const std::string more((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>());
    // The chunk's type is followed at once by its keyword, so one search finds both.
    const std::size_t chunk = more.find("tEXtcomments");
    ASSERT_NE(chunk, std::string::npos);
    // The search starts after the type just found: a second text chunk would be an error.
    EXPECT_EQ(more.find("tEXt", chunk + 4), std::string::npos);
}

TEST_F(PngTest, CommentsWrittenByOtherProgramsReadAsTheirCharacters) {
    struct Case {
        int compression;
        std::string bytes;
        std::string comment;  // code page 437
    };
    // The compression selects the kind of chunk in libpng: -1 is tEXt, 0 is zTXt, 1 is iTXt and 2
    // is compressed iTXt. The first two hold Latin-1, the iTXt kinds UTF-8, so E9 and C3 A9 both
    // stand for the letter that is 82 in code page 437. A character missing there, such as the
    // euro sign, becomes a question mark, and control characters are dropped. The last literal is
    // split because b would otherwise count as a hex digit of the escape.
    const Case cases[] = {
        {-1, "h\xE9llo", "h\x82llo"},
        {0, "h\xE9llo", "h\x82llo"},
        {1, "h\xC3\xA9llo", "h\x82llo"},
        {2, "\xE2\x89\xA5 5\xE2\x82\xAC", "\xF2 5?"},
        {-1, "a\x85\x01" "b", "ab"},
    };
    for (const Case& c : cases) {
        testing::PngLayout layout;
        layout.width = 2;
        layout.samples = {1, 0};
        layout.palette = {0, 0, 0, 9, 9, 9};
        layout.comment = c.bytes;
        layout.comment_compression = c.compression;
        testing::write_png_file(path("other.png"), layout);
        // Emptied each time, so a case can't pass on the comment of the one before.
        model::editing().main_comment.clear();
        ASSERT_EQ(load_file(path("other.png"), true), file_ok);
        EXPECT_EQ(model::editing().main_comment, c.comment) << c.bytes;
    }
}

TEST_F(PngTest, CommentsAreWrittenAsLatinOneAndReadBackAsThemselves) {
    SetUpSeed();
    // B3 is a box-drawing line in code page 437, which Latin-1 lacks, so it is written as a
    // question mark; the control character 01 is left out.
    make_picture("h\x82llo \xB3\x01!");
    ASSERT_EQ(save_file(path("latin.png"), true), file_ok);
    std::ifstream file(path("latin.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t chunk = bytes.find("tEXtcomments");
    ASSERT_NE(chunk, std::string::npos);
    // The four length bytes stand before the type; without them the subtraction below would wrap
    // around.
    ASSERT_GE(chunk, 4u);
    std::size_t length = 0;
    // PNG stores the length with its high byte first. It counts the data alone: 8 for the keyword,
    // 1 for the zero byte and 8 for the text, 17 in all.
    for (std::size_t i = chunk - 4; i < chunk; ++i) length = length * 256 + static_cast<unsigned char>(bytes[i]);
    const std::string key_and_text = bytes.substr(chunk + 4, length);
    // The zero byte is added as a character, since a string literal would end at it.
    EXPECT_EQ(key_and_text, std::string("comments") + '\0' + "h\xE9llo ?!");
    model::editing().main_comment.clear();
    ASSERT_EQ(load_file(path("latin.png"), true), file_ok);
    EXPECT_EQ(model::editing().main_comment, "h\x82llo ?!");
}

TEST_F(PngTest, GreyPicturesWithAlphaGiveTheirClearPixelsOneEntry) {
    struct Case {
        const char* name;
        int colour_type, depth;
        bool interlaced;
    };
    // 9 x 9, so that every pass of an interlaced picture holds pixels.
    const Case cases[] = {
        {"8-bit grey and alpha", 4, 8, false},
        {"16-bit grey and alpha", 4, 16, false},
        {"interlaced 8-bit grey and alpha", 4, 8, true},
        {"interlaced 16-bit grey and alpha", 4, 16, true},
        {"16-bit grey with a clear grey", 0, 16, false},
        {"interlaced 16-bit grey with a clear grey", 0, 16, true},
    };
    constexpr int size = 9, clear_grey = 0x1234;
    // At most 81 pixels, so at most 81 greys: the palette has room for each of them beside the
    // clear entry, and no grey needs to be approximated.
    const auto grey = [](int x, int y) { return (x * 29 + y * 7) % 256; };
    const auto is_clear = [](int x, int y) { return (x + y) % 4 == 0; };
    model::EditingState& s = model::editing();
    for (const Case& c : cases) {
        testing::PngLayout layout;
        layout.width = layout.height = size;
        layout.colour_type = c.colour_type;
        layout.bit_depth = c.depth;
        layout.interlaced = c.interlaced;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (c.colour_type == 4) {
                    // Clear pixels keep their differing greys below an alpha of 0, yet all of them
                    // must end up in the same entry.
                    layout.samples.push_back(c.depth == 16 ? grey(x, y) * 257 : grey(x, y));
                    // The 8-bit cases use an alpha of 200 for the other pixels: partly see-through
                    // is not clear.
                    layout.samples.push_back(is_clear(x, y) ? 0 : c.depth == 16 ? 65535 : 200);
                } else {
                    // Opaque greys of the clear grey's high byte tell 16-bit values apart.
                    layout.samples.push_back(is_clear(x, y) ? clear_grey : (x + y) % 4 == 1 ? clear_grey + 1 : grey(x, y) * 257);
                }
            }
        layout.transparency = c.colour_type == 0;
        layout.transparent_sample = clear_grey;
        testing::write_png_file(path("grey-alpha.png"), layout);
        ASSERT_EQ(load_file(path("grey-alpha.png"), true), file_ok) << c.name;
        // Negative when the palette has no clear entry.
        const int clear = s.main_transparency.first_clear_entry();
        ASSERT_GE(clear, 0) << c.name << ": no clear entry";
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(x) + "," + std::to_string(y));
                if (is_clear(x, y)) {
                    ASSERT_EQ(pixel(x, y), clear);
                    continue;
                }
                // An opaque pixel may have the same grey as a clear one, but never its entry.
                ASSERT_NE(pixel(x, y), clear);
                // The opaque neighbours of the clear grey are expected as their high byte, 12 in
                // hex.
                const int want = c.colour_type == 0 && (x + y) % 4 == 1 ? clear_grey >> 8 : grey(x, y);
                const platform::RgbColour& got = s.main_palette[pixel(x, y)];
                ASSERT_EQ(std::vector<int>({got.r, got.g, got.b}), std::vector<int>({want, want, want}));
            }
    }
}

TEST_F(PngTest, GreyAndAlphaPicturesOfTheOutsideToolsKeepTheirClearPixels) {
    // A grey picture with clear pixels as PAM (grey and alpha), which each tool turns into a PNG.
    constexpr int width = 11, height = 7;
    const auto grey = [](int x, int y) { return (x * 23 + y * 41) % 256; };
    const auto is_clear = [](int x, int y) { return (x * 3 + y) % 5 == 0; };
    std::string pam = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                      "\nDEPTH 2\nMAXVAL 255\nTUPLTYPE GRAYSCALE_ALPHA\nENDHDR\n";
    testing::Bytes bytes(pam.begin(), pam.end());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes.insert(bytes.end(), {std::uint8_t(grey(x, y)), std::uint8_t(is_clear(x, y) ? 0 : 255)});
    testing::write_file_bytes(path("source.pam"), bytes);
    // The same samples without the PAM header, because frombytes in PIL takes bare pixels.
    testing::write_file_bytes(path("source.raw"), testing::Bytes(bytes.begin() + static_cast<long>(pam.size()), bytes.end()));
    const std::string in = path("source.pam"), raw = path("source.raw"), out = path("tool.png");
    struct Case {
        const char* name;
        std::string command;
    };
    // Each command is later wrapped in single quotes for bash, so none may contain a single quote;
    // the Python code uses escaped double quotes instead.
    const Case cases[] = {
        {"PIL, mode LA", testing::python + " -c \"import sys; from PIL import Image; Image.frombytes(\\\"LA\\\", (11, 7), " +
                             "open(sys.argv[1], \\\"rb\\\").read()).save(sys.argv[2])\" " + raw + " " + out},
        {"ImageMagick, 16-bit", testing::image_magick + " " + in + " -define png:color-type=4 -depth 16 " + out},
        {"ImageMagick, interlaced", testing::image_magick + " " + in + " -define png:color-type=4 -interlace PNG " + out},
        {"netpbm", "pamtopng " + in + " > " + out},
    };
    const model::EditingState& s = model::editing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a tool that fails would be judged by the file of the tool before it.
        std::remove(out.c_str());
        if (!testing::tool_made("bash -c '" + c.command + "'")) continue;
        // The file as libpng gives it decides what the page must hold; a tool that wrote another
        // kind of PNG, or other pixels, is noted.
        const testing::DecodedImage file = testing::read_png_file(out);
        // The checks below read two samples per pixel, grey and alpha, so a file with another
        // number of channels or another size must not reach them.
        if (!testing::tool_agrees(file.channels == 2 && file.width == width && file.height == height, c.name,
                                  "wrote no grey and alpha picture of the size"))
            continue;
        bool as_made = true;
        for (int i = 0; i < width * height; ++i)
            as_made = as_made && file.samples[2 * static_cast<std::size_t>(i)] == grey(i % width, i / width) &&
                      (file.samples[2 * static_cast<std::size_t>(i) + 1] == 0) == is_clear(i % width, i / width);
        // Only noted: the load is still tested, because the expected values are taken from the
        // file and not from the formulas above.
        testing::tool_agrees(as_made, c.name, "wrote other greys or other clear pixels");
        ASSERT_EQ(load_file(out, true), file_ok);
        ASSERT_EQ(s.main_width, width);
        const int clear = s.main_transparency.first_clear_entry();
        ASSERT_GE(clear, 0) << "no clear entry";
        for (int i = 0; i < width * height; ++i) {
            const int x = i % width, y = i / width;
            // The grey as libpng decodes it from this tool's file.
            const std::uint8_t want = file.samples[2 * static_cast<std::size_t>(i)];
            if (file.samples[2 * static_cast<std::size_t>(i) + 1] == 0) {
                ASSERT_EQ(pixel(x, y), clear) << x << "," << y;
                continue;
            }
            ASSERT_NE(pixel(x, y), clear) << x << "," << y;
            const platform::RgbColour& got = s.main_palette[pixel(x, y)];
            ASSERT_EQ(std::vector<int>({got.r, got.g, got.b}), std::vector<int>({want, want, want})) << x << "," << y;
        }
    }
}

// Bytes of the file that no compression squeezes much: each row starts a new stretch of noise.
int noisy_sample(int i) {
    // The unsigned multiplication wraps at 32 bits and spreads neighbouring indices far apart; the
    // shift then mixes high bits into the low ones. Index 0 gives 0 % 255 + 1 = 1, and the range
    // is 1 to 255.
    std::uint32_t v = static_cast<std::uint32_t>(i) * 2654435761u;
    v ^= v >> 13;
    return static_cast<int>(v % 255) + 1;  // never 0, which a row never delivered holds
}

// An interlaced file of indices is put together in the page's own rows: a load takes no second
// buffer of the picture's size, which a large picture may not have room for.
TEST_F(PngTest, AnInterlacedPaletteFileIsPutTogetherInThePageItself) {
    model::EditingState& s = model::editing();
    // The file gets the size of the page already open, so the backup made below has just the size
    // the new page needs.
    const int width = s.main_width, height = s.main_height;
    testing::PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.interlaced = true;
    for (int i = 0; i < width * height; ++i) layout.samples.push_back(noisy_sample(i));
    for (int n = 0; n < 256; ++n) layout.palette.insert(layout.palette.end(), {std::uint8_t(n), std::uint8_t(n), 0});
    testing::write_png_file(path("interlaced.png"), layout);
    // A step leaves a backup of the picture's size, which the new page takes as its buffer.
    ASSERT_TRUE(pages::backup_page());
    const auto n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    {
        // The refusal covers the load alone: the inner block ends before the pixels are compared.
        testing::RefusedArrays refused(n, n);  // any other array of the picture's size
        ASSERT_EQ(load_file(path("interlaced.png"), true), file_ok);
    }
    ASSERT_EQ(s.main_width, width);
    // Each sample differs from the 0 of a row never filled, so a missed pass of the interlacing
    // shows up at its first pixel.
    for (int i = 0; i < width * height; ++i)
        ASSERT_EQ(s.main_pixels[i], noisy_sample(i)) << "pixel " << i % width << ", " << i / width;
}

TEST_F(PngTest, ACutFileKeepsTheRowsThatDecodedAsDamage) {
    struct Case {
        const char* name;
        int colour_type;
        bool interlaced;
    };
    const Case cases[] = {
        {"palette", 3, false},
        {"interlaced palette", 3, true},
        {"colour", 2, false},
        {"interlaced colour and alpha", 6, true},
    };
    // 1200 noisy pixels make the image data by far the largest part of the file, which puts the
    // cut at three quarters inside it.
    constexpr int width = 40, height = 30;
    model::EditingState& s = model::editing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::PngLayout layout;
        layout.width = width;
        layout.height = height;
        layout.colour_type = c.colour_type;
        layout.interlaced = c.interlaced;
        // At most 255 colours, which the reduction keeps exactly.
        const auto colour_at = [](int x, int y) {
            // n is at least 1, so no pixel is black: red equals n, and cleared black rows can't
            // pass for decoded ones. n = 1 gives 1, 7, 254.
            const int n = noisy_sample(y * width + x);
            return std::vector<int>{n, n * 7 % 256, 255 - n};
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (c.colour_type == 3) {
                    layout.samples.push_back(noisy_sample(y * width + x));
                    continue;
                }
                for (int v : colour_at(x, y)) layout.samples.push_back(v);
                if (c.colour_type == 6) layout.samples.push_back(255);
            }
        // Entry n has the colour that colour_at makes from n, so palette and colour files can be
        // compared in the same way below.
        if (c.colour_type == 3)
            for (int n = 0; n < 256; ++n)
                layout.palette.insert(layout.palette.end(), {std::uint8_t(n), std::uint8_t(n * 7 % 256), std::uint8_t(255 - n)});
        testing::write_png_file(path("whole.png"), layout);
        const testing::Bytes whole = testing::read_file_bytes(path("whole.png"));
        // Cut inside the image data, three quarters of the way through the file.
        testing::write_file_bytes(path("cut.png"), testing::Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 3 / 4)));
        ASSERT_EQ(load_file(path("cut.png"), true), file_damaged);
        ASSERT_EQ(s.main_width, width);
        ASSERT_EQ(s.main_height, height);
        EXPECT_EQ(s.main_file_format, png_format_number);
        // The rows read come first, exactly as the file holds them; the others are cleared.
        int rows = 0;
        // Counts the rows from the top that match in full and stops at the first that does not.
        while (rows < height) {
            bool same = true;
            for (int x = 0; x < width && same; ++x) {
                const platform::RgbColour& got = s.main_palette[pixel(x, rows)];
                same = std::vector<int>{got.r, got.g, got.b} == colour_at(x, rows);
            }
            if (!same) break;
            ++rows;
        }
        EXPECT_GT(rows, 0) << "rows were decoded before the cut";
        EXPECT_LT(rows, height);
        // Everything below must be cleared, in interlaced pictures too, whose earlier passes have
        // already put pixels all over the page.
        for (int y = rows; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const platform::RgbColour& got = s.main_palette[pixel(x, y)];
                // Entry 0 of the palette files is 0, 0, 255 and not black, so there the index is
                // checked; the colour files are checked by colour.
                if (c.colour_type == 3) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
                else ASSERT_TRUE(got.r == 0 && got.g == 0 && got.b == 0) << x << "," << y;
            }
        // Converted, the file gives what it holds and says it is damaged.
        std::string message;
        // The damage is reported, and still a file of the full size is written.
        EXPECT_EQ(app::convert_file(path("cut.png"), path("rescued.png"), "", message), app::input_damaged) << message;
        const testing::DecodedImage rescued = testing::read_png_file(path("rescued.png"));
        EXPECT_EQ(rescued.width, width);
        EXPECT_EQ(rescued.height, height);
    }
}

TEST_F(PngTest, AFileDamagedBeforeItsPictureChangesNothingAndDamagedPictureDataIsDamage) {
    SetUpSeed();
    // Only the file is made so far; the open page is still the program's first one.
    const testing::Bytes good = testing::read_file_bytes(path("seed.png"));
    const auto damaged_at = [&](std::size_t at) {
        testing::Bytes bytes = good;
        // The exclusive or with a value other than 0 is certain to change the byte.
        bytes[at] ^= 0x55;
        return bytes;
    };
    const auto find = [&](const char* id) {
        // The position of the chunk's type; its length lies in the four bytes before and its data
        // starts four bytes after.
        return static_cast<std::size_t>(std::search(good.begin(), good.end(), id, id + 4) - good.begin());
    };
    model::EditingState& s = model::editing();
    // Marks in the open page and its palette, to show that a refused file has touched neither.
    s.main_pixels[5] = 9;
    s.main_palette[4] = {4, 4, 4};
    struct Case {
        const char* name;
        testing::Bytes bytes;
    };
    // IHDR + 6 is the third byte of the width, and PLTE + 5 the green of entry 0. The cut file
    // ends after the length of the IDAT chunk, before its type.
    const Case unusable[] = {
        {"the header's checksum fails", damaged_at(find("IHDR") + 6)},
        {"the palette's checksum fails", damaged_at(find("PLTE") + 5)},
        {"cut before the picture data", testing::Bytes(good.begin(), good.begin() + static_cast<long>(find("IDAT")))},
    };
    for (const Case& c : unusable) {
        testing::write_file_bytes(path("bad.png"), c.bytes);
        EXPECT_EQ(load_file(path("bad.png"), true), file_unusable) << c.name;
        // The seed picture is 3 pixels wide, so 640 means the old page is still open.
        EXPECT_EQ(s.main_width, 640) << c.name;
        EXPECT_EQ(s.main_pixels[5], 9) << c.name;
        EXPECT_EQ(s.main_palette[4].g, 4) << c.name;
        EXPECT_EQ(s.main_pages.count, 1) << c.name << ": no page was added";
    }
    // libpng checks the picture data's checksum: a change there is damage, never a clean load.
    testing::write_file_bytes(path("bad.png"), damaged_at(find("IDAT") + 6));
    // IDAT + 6 is the first byte after the two of the zlib header. By then header and palette have
    // been accepted, so the new page of width 3 stays.
    EXPECT_EQ(load_file(path("bad.png"), true), file_damaged);
    EXPECT_EQ(s.main_width, 3);
}

// The largest block the allocator handed out while recording, under AddressSanitizer.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));
// Written by the hook below, and only while recording_allocations is set.
std::size_t largest_allocation = 0;
bool recording_allocations = false;
// Runs inside the allocator, at each allocation of the whole program, so it must not allocate
// anything itself.
void note_allocation(const volatile void*, std::size_t size) {
    if (recording_allocations) largest_allocation = std::max(largest_allocation, size);
}
// Does nothing; the sanitizer takes the two hooks as a pair.
void note_free(const volatile void*) {}

TEST_F(PngTest, AChunkLongerThanTheRestOfTheFileIsDamageAndNoRoomIsTakenForIt) {
    // The function is declared weak: in a build without the sanitizer its address is null, and
    // calling it would crash.
    if (!__sanitizer_install_malloc_and_free_hooks) GTEST_SKIP() << "the allocation is seen in the sanitizer build";
    // Static, so that repeating the test in the same process does not install the hooks a second
    // time.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(note_allocation, note_free) != 0;
    ASSERT_TRUE(installed);
    SetUpSeed();
    std::ifstream in(path("seed.png"), std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A text chunk before the image data that claims almost 2 GB.
    std::string text_chunk = {'\x73', '\x62', '\0', '\0'};
    // The length before it is 73620000 in hex, 1935802368 bytes. That is below the PNG limit of
    // 2^31 - 1, so the length is legal in itself and only the size of the file gives it away.
    text_chunk += "tEXtcomments";
    text_chunk += '\0';
    text_chunk += "x";
    // Four bytes before the type, which is where the IDAT chunk begins with its length.
    file.insert(file.find("IDAT") - 4, text_chunk);
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // loaded.
    std::ofstream(path("long.png"), std::ios::binary) << file;
    largest_allocation = 0;
    recording_allocations = true;
    // The result is kept and checked later, so that allocations of the test macros are not
    // recorded.
    const int error = load_file(path("long.png"), true);
    recording_allocations = false;
    EXPECT_EQ(error, file_unusable);
    EXPECT_EQ(model::editing().main_width, 640);
    // 64 MB leaves ample room for what a load needs, yet is about 29 times less than the chunk
    // claims.
    EXPECT_LT(largest_allocation, std::size_t{64} << 20);
}

TEST_F(PngTest, AFileNoFormatAcceptsIsRefusedWithItsCause) {
    std::ofstream(path("text.png")) << "not a picture";
    // Both files give the same error number, so only the message tells the user whether the
    // content or the file itself is the trouble.
    EXPECT_EQ(load_file(path("text.png"), true), file_unusable);
    EXPECT_EQ(read_problem("text.png"), "text.png cannot be read: it is in none of the formats Kelvra reads");
    EXPECT_EQ(load_file(path("absent.png"), true), file_unusable);
    EXPECT_EQ(read_problem("absent.png"), "absent.png cannot be read: it does not exist");
    EXPECT_TRUE(take_errors().empty()) << "the flows tell the user, in the program's own box";
}

}  // namespace
}  // namespace kelvra::files
