// GIF and LBM files exchanged with independent programs that know the formats: the Python
// imaging library, ImageMagick, netpbm and giflib's tools. Pixels are compared by colour, since
// each program orders its palette in its own way.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "files/file_io.h"
#include "files/gif.h"
#include "files/lbm.h"
#include "model/editing_state.h"
#include "support/format_fixture.h"

namespace kelvra::files {
namespace {

using testing::Bytes;
using testing::RgbImage;

// The paths are absolute, so the shell's PATH has no say in which program runs.
const std::string python = "/usr/bin/python3";
const std::string convert = "/usr/bin/convert";
const std::string giftopnm = "/usr/bin/giftopnm";
const std::string pamtogif = "/usr/bin/pamtogif";
const std::string ilbmtoppm = "/usr/bin/ilbmtoppm";
const std::string ppmtoilbm = "/usr/bin/ppmtoilbm";
const std::string gif2rgb = "/usr/bin/gif2rgb";
const std::string giftool = "/usr/bin/giftool";

// Single quotes keep spaces and shell signs in a path from being interpreted. The path itself must
// not contain a single quote, which would end the quoting early.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

// A picture of random indices below `colours`, as indices and as colours.
struct Source {
    int width = 0, height = 0;
    Bytes indices;
    RgbImage image;
};

// The same seed gives the same picture on each run, since the output of std::mt19937 is fixed by
// the standard. `colours` must lie between 1 and 256: zero would divide by zero, and an index
// above 255 would not fit the byte it is stored in.
Source random_source(int width, int height, int colours, unsigned seed) {
    std::mt19937 random(seed);
    Source s{width, height, {}, {width, height, {}}};
    for (int i = 0; i < width * height; ++i) {
        const int index = static_cast<int>(random() % static_cast<unsigned>(colours));
        s.indices.push_back(static_cast<std::uint8_t>(index));
        // The colour comes from the same function that raw_palette uses, so `indices` looked up in
        // that palette gives exactly `image`.
        for (int channel = 0; channel < 3; ++channel) s.image.rgb.push_back(testing::palette_component(index, channel));
    }
    return s;
}

// 256 entries of red, green and blue, 768 bytes in all. Entry i starts at byte 3 * i, so the first
// 3 * n bytes are a palette of n colours.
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
        // Each index is resolved through the loaded palette, so two pages with differently ordered
        // palettes compare equal when they look the same.
        const model::EditingState& s = model::editing();
        RgbImage image{s.main_width, s.main_height, {}};
        for (int i = 0; i < s.main_width * s.main_height; ++i) {
            const platform::RgbColour& c = s.main_palette[s.main_pixels[i]];
            image.rgb.insert(image.rgb.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
        }
        return image;
    }
    // The ASSERT lines leave only this helper, not the test that called it, so a loop over several
    // files goes on after one of them fails.
    void expect_loads_as(const std::string& file, const RgbImage& expected) {
        // The trace adds the file name to failures below, which would otherwise not tell which of
        // the many files was meant.
        SCOPED_TRACE(file);
        ASSERT_EQ(load(file), file_ok);
        const RgbImage loaded = page_colours();
        ASSERT_EQ(loaded.width, expected.width);
        ASSERT_EQ(loaded.height, expected.height);
        // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing both pixel arrays,
        // as EXPECT_EQ would.
        EXPECT_TRUE(loaded.rgb == expected.rgb);
    }
    // A file an independent tool wrote, and one it read for the test, as RGB: empty (and noted)
    // when the tool refused.
    RgbImage tool_reading(const std::string& command, const std::string& ppm) {
        if (!testing::tool_made(command)) return {};
        return testing::read_ppm(ppm);
    }
    // What the tool read compared with what the file holds: a difference is noted.
    void compare_reading(const std::string& tool, const RgbImage& theirs, const RgbImage& ours) {
        // An empty reading means that the tool refused the file, which tool_reading has already
        // dealt with. Comparing it here would report the same event a second time as a pixel
        // difference.
        if (theirs.rgb.empty()) return;
        // The heights need no test of their own: at three bytes a pixel, equal widths and equally
        // long pixel data leave only one possible height.
        testing::tool_agrees(theirs.width == ours.width && theirs.rgb == ours.rgb, tool, "reads other pixels");
    }
};

TEST_F(FormatToolsTest, TheirGifsLoadWithTheirPixelsAndPalette) {
    for (const std::string& tool : {python, convert, pamtogif, gif2rgb, giftool}) ASSERT_TOOL(tool);
    const std::string script = path("write_gifs.py");
    // The script takes width, height, index file, palette file, colour count and an output prefix,
    // and writes two files, prefix0.gif without interlacing and prefix1.gif with it. It cuts the
    // palette to 3 * colours bytes, for example 12 bytes for 4 colours, so that the file gets a
    // small table instead of 256 entries.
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
        // 23 rows are not a multiple of 8, so the four interlace passes are of uneven length: 3,
        // 3, 6 and 11 rows. The colour count doubles as the seed, which gives each count a picture
        // of its own.
        const Source source = random_source(37, 23, colours, static_cast<unsigned>(colours));
        const std::string name = path(std::to_string(colours));
        testing::write_ppm(name + ".ppm", source.image);
        testing::write_file_bytes(name + ".indices", source.indices);
        testing::write_file_bytes(name + ".rgb", source.image.rgb);
        // Only files whose tool succeeded are collected. A program that refuses one variant
        // therefore doesn't stop the others from being loaded.
        std::vector<std::string> written;
        if (testing::tool_made(python + " " + quoted(script) + " 37 23 " + quoted(name + ".indices") + " " +
                               quoted(path("palette")) + " " + std::to_string(colours) + " " + quoted(name + "-pil")))
            written.insert(written.end(), {name + "-pil0.gif", name + "-pil1.gif"});
        if (testing::tool_made(convert + " " + quoted(name + ".ppm") + " -interlace none " + quoted(name + "-im0.gif")))
            written.push_back(name + "-im0.gif");
        if (testing::tool_made(convert + " " + quoted(name + ".ppm") + " -interlace GIF " + quoted(name + "-im1.gif")))
            written.push_back(name + "-im1.gif");
        if (testing::tool_made(pamtogif + " -quiet " + quoted(name + ".ppm") + " > " + quoted(name + "-pam0.gif")))
            written.push_back(name + "-pam0.gif");
        if (testing::tool_made(pamtogif + " -quiet -interlace " + quoted(name + ".ppm") + " > " + quoted(name + "-pam1.gif")))
            written.push_back(name + "-pam1.gif");
        for (const std::string& file : written) expect_loads_as(file, source.image);
        // giflib quantises what it is given, so its own reading of its file is the reference.
        const int bits = colours == 2 ? 1 : colours == 4 ? 2 : colours == 16 ? 4 : 8;
        // The raw .rgb file has no header, hence the explicit size. The second command reads what
        // the first one wrote and runs only if that succeeded; when either fails there is no
        // reference, and the giflib part is skipped for this colour count.
        if (!testing::tool_made(gif2rgb + " -1 -c " + std::to_string(bits) + " -s 37 23 " + quoted(name + ".rgb") +
                                " > " + quoted(name + "-giflib0.gif")) ||
            !testing::tool_made(gif2rgb + " -1 -o " + quoted(name + "-giflib.rgb") + " " + quoted(name + "-giflib0.gif")))
            continue;
        // The raw output carries no size either, so 37 x 23 is repeated here and has to follow the
        // size given to random_source.
        const RgbImage reference{37, 23, testing::read_file_bytes(name + "-giflib.rgb")};
        expect_loads_as(name + "-giflib0.gif", reference);
        // Interlacing changes the order of the rows in the file but not the picture, so the same
        // reference serves for both files.
        if (testing::tool_made(giftool + " -i yes < " + quoted(name + "-giflib0.gif") + " > " + quoted(name + "-giflib1.gif")))
            expect_loads_as(name + "-giflib1.gif", reference);
    }
}

TEST_F(FormatToolsTest, OurGifsAreReadByThemWithTheSamePixels) {
    for (const std::string& tool : {python, convert, giftopnm, gif2rgb}) ASSERT_TOOL(tool);
    std::mt19937 random(11);
    // Every fifth row has runs of nine equal pixels, which make long strings, while the other rows
    // are random bytes, which hardly repeat.
    make_picture(97, 61, [&](int x, int y) { return static_cast<std::uint8_t>(y % 5 == 0 ? x / 9 : random()); });
    // The colours are copied before saving, because expect_loads_as replaces the page with what it
    // loads.
    const RgbImage ours = page_colours();
    const std::string gif = path("ours.gif");
    ASSERT_EQ(save(gif, gif_format_number), file_ok);
    expect_loads_as(gif, ours);
    // run_tool is used here because the text on the error stream matters: giftopnm can warn and
    // still end with status 0. The pixels are compared even after a warning, as long as the status
    // is 0.
    const testing::ToolRun netpbm = testing::run_tool(giftopnm + " " + quoted(gif) + " > " + quoted(path("netpbm.ppm")));
    testing::tool_agrees(netpbm.status == 0 && netpbm.errors.empty(), "giftopnm", "warns: " + netpbm.errors);
    if (netpbm.status == 0) compare_reading("giftopnm", testing::read_ppm(path("netpbm.ppm")), ours);
    compare_reading("ImageMagick", tool_reading(convert + " " + quoted(gif) + " ppm:" + quoted(path("im.ppm")), path("im.ppm")),
                    ours);
    compare_reading("PIL",
                    tool_reading(python + " -c \"import sys; from PIL import Image; "
                                          "Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2])\" " +
                                     quoted(gif) + " " + quoted(path("pil.ppm")),
                                 path("pil.ppm")),
                    ours);
    // The size must match the make_picture call above, since the raw file holds nothing but colour
    // bytes.
    if (testing::tool_made(gif2rgb + " -1 -o " + quoted(path("giflib.rgb")) + " " + quoted(gif)))
        compare_reading("giflib", RgbImage{97, 61, testing::read_file_bytes(path("giflib.rgb"))}, ours);
}

TEST_F(FormatToolsTest, GiftopnmFindsNothingToWarnAboutWhereTheCodesWiden) {
    ASSERT_TOOL(giftopnm);
    // One new string per pixel puts the last code at 512, 1024 and 2048 strings and, after the
    // table was full once, at 512 again; then a random picture of the width of a wide screen.
    std::mt19937 random(7);
    // With 8-bit pixels the first free code is 258, and a row of n unrepeated pixels makes n - 1
    // strings. So 255 pixels end at 258 + 254 = 512, 767 at 1024 and 1791 at 2048. The row of 4093
    // spends 3838 codes on filling the table up to 4096, and the 255 left over reach 512 again.
    const std::pair<int, bool> cases[] = {{255, false}, {767, false}, {1791, false}, {4093, false}, {4195, true}};
    for (const auto& [width, randomised] : cases) {
        SCOPED_TRACE(width);
        make_picture(width, 1, [&](int x, int) {
            return randomised ? static_cast<std::uint8_t>(random()) : testing::unrepeated_pixel(x);
        });
        const RgbImage ours = page_colours();
        ASSERT_EQ(save(path("wide.gif"), gif_format_number), file_ok);
        expect_loads_as(path("wide.gif"), ours);
        const testing::ToolRun result =
            testing::run_tool(giftopnm + " " + quoted(path("wide.gif")) + " > " + quoted(path("wide.ppm")));
        testing::tool_agrees(result.status == 0 && result.errors.empty(), "giftopnm", "warns: " + result.errors);
        if (result.status == 0) compare_reading("giftopnm", testing::read_ppm(path("wide.ppm")), ours);
    }
}

TEST_F(FormatToolsTest, TheirIlbmsOfOneToEightPlanesLoad) {
    ASSERT_TOOL(ppmtoilbm);
    for (int planes = 1; planes <= 8; ++planes) {
        // A row of 29 pixels leaves three unused bits in the 32 that each plane takes, as ILBM
        // rows are padded to 16-bit words.
        const Source source = random_source(29, 7, 1 << planes, static_cast<unsigned>(planes));
        const std::string name = path("planes" + std::to_string(planes));
        testing::write_ppm(name + ".ppm", source.image);
        for (const char* packing : {"-compress", "-nocompress"}) {
            const std::string file = name + packing + ".lbm";
            // -fixplanes forces the plane count. Without it the tool could choose fewer planes,
            // since 29 * 7 = 203 pixels cannot show all 256 colours of the eight-plane case.
            if (testing::tool_made(ppmtoilbm + " -quiet -fixplanes " + std::to_string(planes) + " " + packing + " " +
                                   quoted(name + ".ppm") + " > " + quoted(file)))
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
    expect_loads_as(path("ours.lbm"), ours);
    const testing::ToolRun result =
        testing::run_tool(ilbmtoppm + " " + quoted(path("ours.lbm")) + " > " + quoted(path("ours.ppm")));
    // The PBM notice is expected for a sound file, so the error text has to equal it exactly.
    // Anything added to it counts as a warning about the body.
    testing::tool_agrees(result.status == 0 && result.errors == "ilbmtoppm: input is a PBM \n", "ilbmtoppm",
                         "warns about the body: " + result.errors);
    if (result.status == 0) compare_reading("ilbmtoppm", testing::read_ppm(path("ours.ppm")), ours);
}

}  // namespace
}  // namespace kelvra::files
