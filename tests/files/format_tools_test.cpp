// GIF and LBM files exchanged with independent programs that know the formats: the Python
// imaging library, ImageMagick, netpbm and giflib's tools. Pixels are compared by colour, since
// each program orders its palette in its own way.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/editing_state.h"
#include "files/file_io.h"
#include "files/gif.h"
#include "files/lbm.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

using testing::Bytes;
using testing::RgbImage;

// Each test names the tools it is about to run in ASSERT_TOOL before it runs them, so a path added
// here needs naming there as well.
const std::string python = "/usr/bin/python3";
const std::string convert = "/usr/bin/convert";
const std::string giftopnm = "/usr/bin/giftopnm";
const std::string pamtogif = "/usr/bin/pamtogif";
const std::string ilbmtoppm = "/usr/bin/ilbmtoppm";
const std::string ppmtoilbm = "/usr/bin/ppmtoilbm";
const std::string gif2rgb = "/usr/bin/gif2rgb";
const std::string giftool = "/usr/bin/giftool";

// The commands use redirections and so go through a shell; single quotes keep a path with spaces
// as one word. The path itself must hold no single quote, which would end the quoting early.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

// A picture of random indices below `colours`, as indices and as colours.
struct Source {
    int width = 0, height = 0;
    // One byte per pixel here and three in `image.rgb`, both row by row from the top, so pixel i
    // is `indices[i]` and starts at `rgb[3 * i]`.
    Bytes indices;
    RgbImage image;
};

// The standard fixes the output of mt19937, so a seed gives the same picture on each run and a
// failure can be repeated. `colours` must lie between 1 and 256: 0 would divide by zero, and above
// 256 the index would no longer fit its byte while the colour was still taken from the full
// number.
Source random_source(int width, int height, int colours, unsigned seed) {
    std::mt19937 random(seed);
    // The size is given twice because the picture carries its own; both pixel lists start empty
    // and are filled by the one loop below, which keeps them in step.
    Source s{width, height, {}, {width, height, {}}};
    for (int i = 0; i < width * height; ++i) {
        const int index = static_cast<int>(random() % static_cast<unsigned>(colours));
        s.indices.push_back(static_cast<std::uint8_t>(index));
        for (int channel = 0; channel < 3; ++channel) s.image.rgb.push_back(testing::palette_component(index, channel));
    }
    return s;
}

// 768 bytes, red, green and blue of entry 0 first. They come from the same function as the colours
// in random_source, so index i in a file written with this palette stands for the colour that the
// source holds.
Bytes raw_palette() {
    Bytes palette;
    for (int i = 0; i < 256; ++i)
        for (int channel = 0; channel < 3; ++channel) palette.push_back(testing::palette_component(i, channel));
    return palette;
}

class FormatToolsTest : public testing::FormatTest {
protected:
    // The loaded page, by colour.
    RgbImage page_colours() const {
        const core::EditingState& s = core::editing();
        RgbImage image{s.main_width, s.main_height, {}};
        for (int i = 0; i < s.main_width * s.main_height; ++i) {
            // The page holds palette indices, and its rows follow each other without a gap, so one
            // running index covers the whole page.
            const platform::RgbColour& c = s.main_palette[s.main_pixels[i]];
            image.rgb.insert(image.rgb.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
        }
        return image;
    }
    // The ASSERT lines leave only this helper, not the test that called it, so after one bad file
    // the remaining files are still tried. The trace puts the file's name on each failure.
    void expect_loads_as(const std::string& file, const RgbImage& expected) {
        SCOPED_TRACE(file);
        ASSERT_EQ(load(file), file_ok);
        const RgbImage loaded = page_colours();
        // The sizes are compared first, since a 2 x 6 and a 3 x 4 picture can hold the same bytes.
        ASSERT_EQ(loaded.width, expected.width);
        ASSERT_EQ(loaded.height, expected.height);
        EXPECT_TRUE(loaded.rgb == expected.rgb);
    }
    // A failing command ends this helper but not the calling test; the checks that use the missing
    // output then fail as well, so the first message is the one to look at.
    void run(const std::string& command) {
        const testing::ToolRun result = testing::run_tool(command);
        ASSERT_EQ(result.status, 0) << command << "\n" << result.errors;
    }
};

TEST_F(FormatToolsTest, TheirGifsLoadWithTheirPixelsAndPalette) {
    for (const std::string& tool : {python, convert, pamtogif, gif2rgb, giftool}) ASSERT_TOOL(tool);
    const std::string script = path("write_gifs.py");
    // The script takes an output prefix as its last argument and writes two files from it,
    // `<prefix>0.gif` plain and `<prefix>1.gif` interlaced. It cuts the palette to 3 * colours
    // bytes, so for 4 colours it passes 12 of the 768.
    testing::write_text_file(script,
                             "import sys\n"
                             "from PIL import Image\n"
                             "w, h, indices, palette, colours, out = sys.argv[1:]\n"
                             "image = Image.frombytes('P', (int(w), int(h)), open(indices, 'rb').read())\n"
                             "image.putpalette(open(palette, 'rb').read()[:3 * int(colours)])\n"
                             "for interlaced in (0, 1):\n"
                             "    image.save(out + str(interlaced) + '.gif', interlace=bool(interlaced), optimize=False)\n");
    testing::write_file_bytes(path("palette"), raw_palette());
    for (int colours : {2, 4, 16, 256}) {
        SCOPED_TRACE(colours);
        // The number of colours is also the seed, so the four pictures differ in more than their
        // range.
        const Source source = random_source(37, 23, colours, static_cast<unsigned>(colours));
        const std::string name = path(std::to_string(colours));
        // The same picture is written three ways: PPM for ImageMagick and pamtogif, bare indices
        // for the Python script, and bare RGB bytes for gif2rgb, which is told the size by its -s
        // option.
        testing::write_ppm(name + ".ppm", source.image);
        testing::write_file_bytes(name + ".indices", source.indices);
        testing::write_file_bytes(name + ".rgb", source.image.rgb);
        run(python + " " + quoted(script) + " 37 23 " + quoted(name + ".indices") + " " + quoted(path("palette")) +
            " " + std::to_string(colours) + " " + quoted(name + "-pil"));
        run(convert + " " + quoted(name + ".ppm") + " -interlace none " + quoted(name + "-im0.gif"));
        run(convert + " " + quoted(name + ".ppm") + " -interlace GIF " + quoted(name + "-im1.gif"));
        run(pamtogif + " -quiet " + quoted(name + ".ppm") + " > " + quoted(name + "-pam0.gif"));
        run(pamtogif + " -quiet -interlace " + quoted(name + ".ppm") + " > " + quoted(name + "-pam1.gif"));
        // The output names above are chosen to fit this pattern: a kind, then 0 for plain or 1 for
        // interlaced. A tool added here must write both.
        for (const char* kind : {"-pil", "-im", "-pam"})
            for (const char* interlaced : {"0", "1"}) expect_loads_as(name + kind + interlaced + ".gif", source.image);
        // giflib quantises what it is given, so its own reading of its file is the reference.
        const int bits = colours == 2 ? 1 : colours == 4 ? 2 : colours == 16 ? 4 : 8;
        run(gif2rgb + " -1 -c " + std::to_string(bits) + " -s 37 23 " + quoted(name + ".rgb") + " > " +
            quoted(name + "-giflib0.gif"));
        // Only the order of the rows changes in this copy, so the reading of the plain file serves
        // as reference for both.
        run(giftool + " -i yes < " + quoted(name + "-giflib0.gif") + " > " + quoted(name + "-giflib1.gif"));
        run(gif2rgb + " -1 -o " + quoted(name + "-giflib.rgb") + " " + quoted(name + "-giflib0.gif"));
        // The decoded file is bare RGB without a header, so the size has to be supplied here.
        const RgbImage reference{37, 23, testing::read_file_bytes(name + "-giflib.rgb")};
        expect_loads_as(name + "-giflib0.gif", reference);
        expect_loads_as(name + "-giflib1.gif", reference);
    }
}

TEST_F(FormatToolsTest, OurGifsAreReadByThemWithTheSamePixels) {
    for (const std::string& tool : {python, convert, giftopnm, gif2rgb}) ASSERT_TOOL(tool);
    std::mt19937 random(11);
    // Rows 0, 5, 10 and so on hold runs of nine equal pixels, which build long strings; the rows
    // between are noise, which gives short ones.
    make_picture(97, 61, [&](int x, int y) { return static_cast<std::uint8_t>(y % 5 == 0 ? x / 9 : random()); });
    // Taken before anything is saved or decoded, so it is what the tools' readings are measured
    // against.
    const RgbImage ours = page_colours();
    const std::string gif = path("ours.gif");
    ASSERT_EQ(save(gif, gif_format_number), file_ok);
    // Not done through run(), which looks only at the exit status: giftopnm can warn and still
    // succeed, and here its error output has to be empty too.
    const testing::ToolRun netpbm = testing::run_tool(giftopnm + " " + quoted(gif) + " > " + quoted(path("netpbm.ppm")));
    EXPECT_EQ(netpbm.status, 0);
    EXPECT_EQ(netpbm.errors, "");
    run(convert + " " + quoted(gif) + " ppm:" + quoted(path("im.ppm")));
    // The Python code sits inside double quotes for the shell, so its own strings use single
    // quotes.
    run(python + " -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2])\" " +
        quoted(gif) + " " + quoted(path("pil.ppm")));
    run(gif2rgb + " -1 -o " + quoted(path("giflib.rgb")) + " " + quoted(gif));
    for (const char* decoded : {"netpbm.ppm", "im.ppm", "pil.ppm"}) {
        const RgbImage theirs = testing::read_ppm(path(decoded));
        // The height needs no check of its own: with the same width, a different height would give
        // a different number of bytes below.
        EXPECT_EQ(theirs.width, 97) << decoded;
        EXPECT_TRUE(theirs.rgb == ours.rgb) << decoded;
    }
    EXPECT_TRUE(testing::read_file_bytes(path("giflib.rgb")) == ours.rgb) << "giflib";
}

TEST_F(FormatToolsTest, GiftopnmFindsNothingToWarnAboutWhereTheCodesWiden) {
    ASSERT_TOOL(giftopnm);
    // One new string per pixel puts the last code at 512, 1024 and 2048 strings and, after the
    // table was full once, at 512 again; then a random picture of the width of a wide screen.
    std::mt19937 random(7);
    // With 256 colours, 256 is the clear code, 257 the end code and 258 the first string. n pixels
    // make n - 1 strings, so 255 pixels end at code 511, 767 at 1023 and 1791 at 2047. Codes 258
    // to 4095 are 3838 strings, and 3838 + 255 = 4093 reaches the same point in the second table.
    const std::pair<int, bool> cases[] = {{255, false}, {767, false}, {1791, false}, {4093, false}, {4195, true}};
    for (const auto& [width, randomised] : cases) {
        SCOPED_TRACE(width);
        make_picture(width, 1, [&](int x, int) {
            return randomised ? static_cast<std::uint8_t>(random()) : testing::unrepeated_pixel(x);
        });
        const RgbImage ours = page_colours();
        ASSERT_EQ(save(path("wide.gif"), gif_format_number), file_ok);
        const testing::ToolRun result =
            testing::run_tool(giftopnm + " " + quoted(path("wide.gif")) + " > " + quoted(path("wide.ppm")));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors, "");
        EXPECT_TRUE(testing::read_ppm(path("wide.ppm")).rgb == ours.rgb);
        // This load replaces the page, but `ours` is a copy made before the save. It shows that
        // the program's own reader widens its codes at the same places as giftopnm.
        expect_loads_as(path("wide.gif"), ours);
    }
}

TEST_F(FormatToolsTest, TheirIlbmsOfOneToEightPlanesLoad) {
    ASSERT_TOOL(ppmtoilbm);
    for (int planes = 1; planes <= 8; ++planes) {
        // n planes give 2^n colours, from 2 to 256. The width of 29 is no multiple of 16, so each
        // plane's row ends in unused bits that must not turn into pixels.
        const Source source = random_source(29, 7, 1 << planes, static_cast<unsigned>(planes));
        const std::string name = path("planes" + std::to_string(planes));
        testing::write_ppm(name + ".ppm", source.image);
        for (const char* packing : {"-compress", "-nocompress"}) {
            const std::string file = name + packing + ".lbm";
            // Without -fixplanes the tool would choose the number of planes from the colours it
            // finds, and a random picture of 203 pixels need not contain them all.
            run(ppmtoilbm + " -quiet -fixplanes " + std::to_string(planes) + " " + packing + " " + quoted(name + ".ppm") +
                " > " + quoted(file));
            expect_loads_as(file, source.image);
        }
    }
}

TEST_F(FormatToolsTest, OurLbmsAreReadByIlbmtoppmWithTheSamePixels) {
    ASSERT_TOOL(ilbmtoppm);
    std::mt19937 random(13);
    // Runs and literals both. The width is even: ilbmtoppm reads PBM rows without the pad byte
    // that odd rows carry in the format, so it cannot read odd widths of any writer.
    make_picture(54, 31, [&](int x, int y) { return static_cast<std::uint8_t>(y % 3 == 0 ? x / 10 : random()); });
    const RgbImage ours = page_colours();
    ASSERT_EQ(save(path("ours.lbm"), lbm_format_number), file_ok);
    const testing::ToolRun result =
        testing::run_tool(ilbmtoppm + " " + quoted(path("ours.lbm")) + " > " + quoted(path("ours.ppm")));
    EXPECT_EQ(result.status, 0);
    // The whole error output is compared, trailing space included, so one further line from
    // ilbmtoppm fails the test.
    EXPECT_EQ(result.errors, "ilbmtoppm: input is a PBM \n") << "no warning about the body";
    const RgbImage theirs = testing::read_ppm(path("ours.ppm"));
    EXPECT_EQ(theirs.width, 54);
    EXPECT_TRUE(theirs.rgb == ours.rgb);
}

}  // namespace
}  // namespace kelvra::files
