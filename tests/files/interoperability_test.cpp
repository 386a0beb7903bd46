// Files written by independent tools load with the right colours; files the program writes are
// read by those tools with the same colours; true-colour files are reduced at least as well as
// ImageMagick reduces them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "files/file_io.h"
#include "model/editing_state.h"
#include "platform/child_process.h"
#include "support/image_tools.h"
#include "support/program_fixture.h"

namespace kelvra::files {
namespace {

using testing::RgbImage;

// Gives `count` colours, no two alike for a count up to 256. The tests rely on this: if two were
// equal, a loader that mixed up their indices would go unnoticed.
std::vector<std::array<std::uint8_t, 3>> distinct_colours(int count, bool grey) {
    std::vector<std::array<std::uint8_t, 3>> colours;
    // Black and white, because the two-colour commands convert to bilevel and would change other
    // colours. Returning here also keeps a count of 2 out of the formulas below.
    if (count == 2) return {{0, 0, 0}, {255, 255, 255}};
    for (int i = 0; i < count; ++i) {
        if (grey) {
            // Spreads the greys from 0 to 255. With 200 of them the step is a little over 1, so
            // rounding down never gives the same value twice. The count must be at least 2, or the
            // division would be by zero.
            const auto v = static_cast<std::uint8_t>(i * 255 / (count - 1));
            colours.push_back({v, v, v});
        } else {
            // Red alone tells them apart; none lies on a round value.
            colours.push_back({static_cast<std::uint8_t>(i * 37 + 5), static_cast<std::uint8_t>(i * 11 + 3),
                               static_cast<std::uint8_t>(i * 73 + 1)});
        }
    }
    return colours;
}

// An odd-sized picture with runs and single pixels of every colour.
RgbImage source_picture(int count, bool grey = false) {
    const auto colours = distinct_colours(count, grey);
    // The width of 37 fills no whole number of bytes at 1 or 4 bits per pixel, and no multiple of
    // four bytes at 24 bits (111), so the padding at the end of each row is put to use.
    RgbImage image{37, 7, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Each third pixel follows a slow rule and the others a fast one, which breaks up the
            // pattern: with 200 colours row 0 starts 0, 7, 14, 1, 28, 35, 2. The remainder keeps
            // the index inside the colour list.
            const int index = (y * image.width + x) % 3 == 0 ? (x / 3 + y * 13) % count : (x * 7 + y * 5) % count;
            const auto& c = colours[static_cast<std::size_t>(index)];
            image.rgb.insert(image.rgb.end(), c.begin(), c.end());
        }
    return image;
}

// The search goes on after the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty.
std::string replace_all(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// `conversion` is Python code placed between opening and saving, or nothing to keep the picture's
// own mode. It stands inside double quotes for the shell, so its strings must use single quotes.
std::string pil_save(const std::string& conversion) {
    return testing::python + " -c \"import sys; from PIL import Image; Image.open(sys.argv[1])" + conversion +
           ".save(sys.argv[2])\" {in} {out}";
}

struct Variant {
    const char* name;
    const char* extension;
    int colours;
    bool grey;
    std::string command;  // {in}: the source as PPM, {out}: the file to write
    // What the tool wrote: bits per pixel and compression of a BMP, bits and planes of a PCX.
    int bits;
    int kind;
    // A PCX file of 2 colours whose colour map holds none takes the format's fixed colours: only
    // which pixels share a colour is compared.
    bool fixed_colours = false;
    // The bits a colour component keeps in the file: a colour of fewer than 8 is compared within
    // one step of them.
    int component_bits = 8;
    // The size of a BMP's information header, when the variant is about it (0: not checked).
    int header_size = 0;
};

// The largest distance of a component from the source's that a file of `bits` per component
// holds: one step of those bits.
int component_tolerance(int bits) { return bits >= 8 ? 0 : (255 + (1 << bits) - 2) / ((1 << bits) - 1); }

bool close_colours(const RgbImage& a, const RgbImage& b, int tolerance) {
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return false;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        if (std::abs(a.rgb[i] - b.rgb[i]) > tolerance) return false;
    return true;
}

// googletest finds this by the type's namespace and prints the name in failures; without it the
// struct would appear as raw bytes.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

const std::string im = testing::image_magick;

const Variant written_variants[] = {
    {"ImageMagick_bmp_8bit", "bmp", 200, false, im + " {in} -type palette -compress none BMP3:{out}", 8, 0},
    {"ImageMagick_bmp_rle8", "bmp", 200, false, im + " {in} -type palette -compress RLE BMP3:{out}", 8, 1},
    {"ImageMagick_bmp_4bit", "bmp", 16, false, im + " {in} -type palette BMP3:{out}", 4, 0},
    {"ImageMagick_bmp_1bit", "bmp", 2, false, im + " {in} -type bilevel BMP3:{out}", 1, 0},
    {"ImageMagick_bmp_24bit", "bmp", 200, false, im + " {in} -type truecolor BMP3:{out}", 24, 0},
    // Without the BMP3 prefix ImageMagick writes the longer information headers of versions 4 and 5.
    {"ImageMagick_bmp_v5_rle8", "bmp", 200, false, im + " {in} -type palette BMP:{out}", 8, 1},
    {"ImageMagick_bmp_v5_4bit", "bmp", 16, false, im + " {in} -type palette BMP:{out}", 4, 0},
    {"ImageMagick_bmp_v4_1bit", "bmp", 2, false, im + " {in} -type bilevel BMP:{out}", 1, 0},
    {"ImageMagick_bmp_v5_24bit", "bmp", 200, false, im + " {in} -type truecolor BMP:{out}", 24, 0},
    {"ImageMagick_bmp_v5_32bit_bit_fields", "bmp", 200, false, im + " {in} -alpha set -type truecolormatte BMP:{out}", 32, 3},
    {"ImageMagick_bmp_rgb565", "bmp", 200, false, im + " {in} -define bmp:subtype=RGB565 BMP:{out}", 16, 3, false, 5},
    {"ImageMagick_bmp_rgb555", "bmp", 200, false, im + " {in} -define bmp:subtype=RGB555 BMP:{out}", 16, 3, false, 5},
    {"ImageMagick_bmp_argb4444", "bmp", 200, false, im + " {in} -alpha set -define bmp:subtype=ARGB4444 BMP:{out}", 16, 3,
     false, 4},
    {"ImageMagick_bmp_argb1555", "bmp", 200, false, im + " {in} -alpha set -define bmp:subtype=ARGB1555 BMP:{out}", 16, 3,
     false, 5},
    // BMP2 is the OS/2 1.x header, with colour entries of 3 bytes.
    {"ImageMagick_bmp_os2_8bit", "bmp", 200, false, im + " {in} -type palette BMP2:{out}", 8, 0, false, 8, 12},
    {"ImageMagick_bmp_os2_4bit", "bmp", 16, false, im + " {in} -type palette BMP2:{out}", 4, 0, false, 8, 12},
    {"ImageMagick_bmp_os2_1bit", "bmp", 2, false, im + " {in} -type bilevel BMP2:{out}", 1, 0, false, 8, 12},
    {"ImageMagick_bmp_os2_24bit", "bmp", 200, false, im + " {in} -type truecolor BMP2:{out}", 24, 0, false, 8, 12},
    {"netpbm_bmp_1bit", "bmp", 2, false, "ppmtobmp -bpp 1 {in} > {out}", 1, 0},
    {"netpbm_bmp_4bit", "bmp", 16, false, "ppmtobmp {in} > {out}", 4, 0},
    {"netpbm_bmp_8bit", "bmp", 200, false, "ppmtobmp {in} > {out}", 8, 0},
    {"netpbm_bmp_24bit", "bmp", 200, false, "ppmtobmp -bpp 24 {in} > {out}", 24, 0},
    {"netpbm_bmp_os2_1bit", "bmp", 2, false, "ppmtobmp -os2 -bpp 1 {in} > {out}", 1, 0, false, 8, 12},
    {"netpbm_bmp_os2_4bit", "bmp", 16, false, "ppmtobmp -os2 {in} > {out}", 4, 0, false, 8, 12},
    {"netpbm_bmp_os2_8bit", "bmp", 200, false, "ppmtobmp -os2 {in} > {out}", 8, 0, false, 8, 12},
    {"netpbm_bmp_os2_24bit", "bmp", 200, false, "ppmtobmp -os2 -bpp 24 {in} > {out}", 24, 0, false, 8, 12},
    {"PIL_bmp_1bit", "bmp", 2, false, pil_save(".convert('1')"), 1, 0},
    {"PIL_bmp_8bit", "bmp", 200, false, pil_save(".convert('P', palette=Image.ADAPTIVE, colors=256)"), 8, 0},
    {"PIL_bmp_grey", "bmp", 200, true, pil_save(".convert('L')"), 8, 0},
    {"PIL_bmp_24bit", "bmp", 200, false, pil_save(""), 24, 0},
    {"PIL_bmp_32bit", "bmp", 200, false, pil_save(".convert('RGBA')"), 32, 0},
    {"ImageMagick_pcx_8bit", "pcx", 200, false, im + " {in} -type palette PCX:{out}", 8, 1},
    {"ImageMagick_pcx_24bit", "pcx", 200, false, im + " {in} -type truecolor PCX:{out}", 8, 3},
    {"ImageMagick_pcx_32bit", "pcx", 200, false, im + " {in} -alpha set -type truecolormatte PCX:{out}", 8, 4},
    {"netpbm_pcx_planar_16", "pcx", 16, false, "ppmtopcx {in} > {out}", 1, 4},
    {"netpbm_pcx_planar_8", "pcx", 8, false, "ppmtopcx -planes=3 {in} > {out}", 1, 3},
    {"netpbm_pcx_planar_4", "pcx", 4, false, "ppmtopcx {in} > {out}", 1, 2},
    {"netpbm_pcx_planar_3", "pcx", 3, false, "ppmtopcx {in} > {out}", 1, 2},
    {"netpbm_pcx_planar_2", "pcx", 2, false, "ppmtopcx {in} > {out}", 1, 1},
    {"netpbm_pcx_packed_16", "pcx", 16, false, "ppmtopcx -packed {in} > {out}", 4, 1},
    {"netpbm_pcx_packed_4", "pcx", 4, false, "ppmtopcx -packed {in} > {out}", 2, 1},
    {"netpbm_pcx_packed_3", "pcx", 3, false, "ppmtopcx -packed {in} > {out}", 2, 1},
    {"netpbm_pcx_8bit", "pcx", 200, false, "ppmtopcx {in} > {out}", 8, 1},
    {"netpbm_pcx_24bit", "pcx", 200, false, "ppmtopcx -24bit {in} > {out}", 8, 3},
    // The map PIL writes for a 1-bit picture holds black in both of its first entries.
    {"PIL_pcx_1bit", "pcx", 2, false, pil_save(".convert('1')"), 1, 1, true},
    {"PIL_pcx_8bit", "pcx", 200, false, pil_save(".convert('P', palette=Image.ADAPTIVE, colors=256)"), 8, 1},
    {"PIL_pcx_grey", "pcx", 200, true, pil_save(".convert('L')"), 8, 1},
    {"PIL_pcx_24bit", "pcx", 200, false, pil_save(""), 8, 3},
};

class ToolWrittenFile : public testing::ProgramTest, public ::testing::WithParamInterface<Variant> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
};

TEST_P(ToolWrittenFile, LoadsWithTheColoursOfItsPicture) {
    const Variant& v = GetParam();
    const RgbImage source = source_picture(v.colours, v.grey);
    const std::string in = program_folder().file("source.ppm");
    const std::string out = program_folder().file(std::string("written.") + v.extension);
    testing::write_ppm(in, source);
    if (!testing::tool_made(replace_all(replace_all(v.command, "{in}", in), "{out}", out)))
        GTEST_SKIP() << "the tool wrote no file";
    // Which kind of file the tool wrote is its own affair; a build that writes another kind is
    // noted, and the file must load all the same.
    const std::string bytes = testing::read_text_file(out);
    const auto byte = [&](std::size_t at) {
        return at < bytes.size() ? static_cast<int>(static_cast<unsigned char>(bytes[at])) : -1;
    };
    const bool bmp = std::string(v.extension) == "bmp";
    // An OS/2 1.x header holds the bit count at 24 and no compression.
    const int header = bmp ? byte(14) : 0;
    const int bits = byte(!bmp ? 3 : header == 12 ? 24 : 28), kind = !bmp ? byte(65) : header == 12 ? 0 : byte(30);
    testing::tool_agrees(bits == v.bits && kind == v.kind && (v.header_size == 0 || header == v.header_size), v.command,
                         "wrote " + std::to_string(bits) + " bits, " + (bmp ? "compression " : "planes ") +
                             std::to_string(kind) + (bmp ? ", header " + std::to_string(header) : "") +
                             " where the test expects " + std::to_string(v.bits) + " and " + std::to_string(v.kind) +
                             (v.header_size ? ", header " + std::to_string(v.header_size) : ""));
    ASSERT_EQ(load_file(out, true), file_ok);
    const RgbImage loaded = testing::main_page_colours();
    ASSERT_EQ(loaded.width, source.width);
    ASSERT_EQ(loaded.height, source.height);
    // The converter reads the file as a load does.
    const std::string converted = program_folder().file("converted.png");
    std::string printed;
    ASSERT_EQ(platform::run_program({KELVRA_PROGRAM, "--convert", out, converted}, printed), 0) << printed;
    ASSERT_EQ(load_file(converted, true), file_ok);
    EXPECT_EQ(testing::main_page_colours().rgb, loaded.rgb) << "converted";
    if (!v.fixed_colours) {
        const int tolerance = component_tolerance(v.component_bits);
        if (tolerance == 0) EXPECT_EQ(loaded.rgb, source.rgb);
        else EXPECT_TRUE(close_colours(loaded, source, tolerance)) << "within " << tolerance << " of each component";
        // The independent readers spread fewer bits than 8 each in its own way.
        for (const testing::Reader reader : {testing::Reader::image_magick, testing::Reader::netpbm, testing::Reader::pil}) {
            const RgbImage seen = testing::read_with(reader, out);
            testing::tool_agrees(close_colours(seen, loaded, tolerance), testing::reader_name(reader),
                                 seen.rgb.empty() ? "refuses the file" : "reads other colours or another size");
        }
        return;
    }
    // The same colour in the source is the same index in the page, and different colours differ.
    std::map<std::array<std::uint8_t, 3>, std::uint8_t> index_of;
    std::map<std::uint8_t, std::array<std::uint8_t, 3>> colour_of;
    ASSERT_EQ(load_file(out, true), file_ok);
    const model::EditingState& s = model::editing();
    for (int i = 0; i < source.width * source.height; ++i) {
        const std::array<std::uint8_t, 3> colour{source.rgb[3 * i], source.rgb[3 * i + 1], source.rgb[3 * i + 2]};
        const std::uint8_t index = s.main_pixels[i];
        ASSERT_EQ(index_of.emplace(colour, index).first->second, index) << "pixel " << i;
        ASSERT_EQ(colour_of.emplace(index, colour).first->second, colour) << "pixel " << i;
    }
}

// The names become part of the test names, where googletest accepts only letters, digits and
// underscores, so a variant's name may hold no space or hyphen, and no two may be equal.
INSTANTIATE_TEST_SUITE_P(Tools, ToolWrittenFile, ::testing::ValuesIn(written_variants),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

// One format together with the program that reads back what was saved in it.
struct ReadBack {
    const char* extension;
    testing::Reader reader;
};

void PrintTo(const ReadBack& r, std::ostream* os) { *os << r.extension << " read by " << testing::reader_name(r.reader); }

class WrittenFileReadByTool : public testing::ProgramTest, public ::testing::WithParamInterface<ReadBack> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
};

TEST_P(WrittenFileReadByTool, ShowsTheSameColours) {
    const ReadBack& r = GetParam();
    model::EditingState& s = model::editing();
    file_io().file_error = file_ok;
    begin_picture(37, 5, 0, png_format_number, false);
    ASSERT_EQ(file_io().file_error, file_ok);
    for (int i = 0; i < 256; ++i)
        s.main_palette[static_cast<std::size_t>(i)] = {(i * 97 + 13) % 256, (i * 31 + 200) % 256, 255 - i};
    for (int i = 0; i < 37 * 5; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0xC5 : i * 11);
    const RgbImage expected = testing::main_page_colours();
    s.main_file_format = static_cast<std::uint8_t>(std::string(r.extension) == "bmp" ? 4 : 5);
    const std::string path = program_folder().file(std::string("saved.") + r.extension);
    ASSERT_EQ(save_file(path, true), file_ok);
    // What the file holds, as the program reads it back, decides; the tool's reading is compared
    // with it.
    ASSERT_EQ(load_file(path, true), file_ok);
    const RgbImage held = testing::main_page_colours();
    ASSERT_EQ(held.width, 37);
    ASSERT_EQ(held.height, 5);
    EXPECT_EQ(held.rgb, expected.rgb);
    const RgbImage seen = testing::read_with(r.reader, path);
    testing::tool_agrees(seen.width == held.width && seen.height == held.height && seen.rgb == held.rgb,
                         testing::reader_name(r.reader),
                         seen.rgb.empty() ? "refuses the file" : "reads other colours or another size");
}

INSTANTIATE_TEST_SUITE_P(Tools, WrittenFileReadByTool,
                         ::testing::Values(ReadBack{"bmp", testing::Reader::image_magick}, ReadBack{"bmp", testing::Reader::netpbm},
                                           ReadBack{"bmp", testing::Reader::pil}, ReadBack{"pcx", testing::Reader::image_magick},
                                           ReadBack{"pcx", testing::Reader::netpbm}, ReadBack{"pcx", testing::Reader::pil}),
                         [](const ::testing::TestParamInfo<ReadBack>& info) {
                             // Joins extension and reader, as in bmp_ and the reader's name,
                             // because neither alone is unique among the six cases.
                             return std::string(info.param.extension) + "_" + testing::reader_name(info.param.reader);
                         });

// Smooth gradients, a soft disc and scattered pixels of another colour: far more than 256 colours.
RgbImage gradients_picture() {
    RgbImage image{96, 64, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Red runs from 0 to 255 across the 96 columns, green from 0 to 255 down the 64 rows,
            // and blue waves between 28 and 228.
            double r = x * 255.0 / 95, g = y * 255.0 / 63, b = 128 + 100 * std::sin(x * 0.2) * std::cos(y * 0.15);
            const double d = std::hypot(x - 60, y - 30);
            if (d < 20) {
                // 0 at the centre of the disc, where the colour is 250, 200, 40, and close to 1 at
                // the rim, where the background is left almost unchanged. The disc so has no hard
                // edge.
                const double t = d / 20;
                r = r * t + 250 * (1 - t);
                g = g * t + 200 * (1 - t);
                b = b * t + 40 * (1 - t);
            }
            // Flips green on a thin, regular scatter of pixels, giving lone colours unlike their
            // neighbours.
            if ((x * 7 + y * 3) % 23 == 0) g = 255 - g;
            // The clamp comes before the conversion, because turning a number outside the byte's
            // range from double to uint8_t is undefined.
            image.rgb.insert(image.rgb.end(), {static_cast<std::uint8_t>(std::clamp(r, 0.0, 255.0)),
                                               static_cast<std::uint8_t>(std::clamp(g, 0.0, 255.0)),
                                               static_cast<std::uint8_t>(std::clamp(b, 0.0, 255.0))});
        }
    return image;
}

// Pixel art saved in true colour: 40 colours, close neighbours among them, none on a round value.
RgbImage pixel_art_picture() {
    RgbImage image{50, 30, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // y / 3 * 3 rounds y down to a multiple of 3, and the remainder of x * y adds some
            // scatter. At x = 12, y = 5 this is 2 + 3 + 4 = 9, which gives the colour 128, 16,
            // 205. The index stops at 39, so the formulas stay between 7 and 250 and nothing
            // wraps.
            const int i = (x / 5 + y / 3 * 3 + (x * y) % 7) % 40;
            image.rgb.insert(image.rgb.end(), {static_cast<std::uint8_t>(101 + i * 3), static_cast<std::uint8_t>(7 + i),
                                               static_cast<std::uint8_t>(250 - i * 5)});
        }
    return image;
}

struct Reduction {
    const char* picture;  // "gradients", "pixel_art" or an ImageMagick built-in picture
    const char* extension;
    double error_bound = 1e9;
};

void PrintTo(const Reduction& r, std::ostream* os) { *os << r.picture << " as " << r.extension; }

class TrueColourReduction : public testing::ProgramTest, public ::testing::WithParamInterface<Reduction> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
};

TEST_P(TrueColourReduction, KeepsItsErrorAndIsNoWorseThanImageMagicksOwn) {
    const Reduction& r = GetParam();
    const std::string in = program_folder().file("source.ppm");
    const std::string picture = r.picture;
    if (picture == "gradients") testing::write_ppm(in, gradients_picture());
    else if (picture == "pixel_art") testing::write_ppm(in, pixel_art_picture());
    else if (!testing::tool_made(im + " " + picture + ": -type truecolor -depth 8 ppm:" + in))
        GTEST_SKIP() << "no picture to reduce";
    const RgbImage source = testing::read_ppm(in);
    ASSERT_GT(source.width, 0);
    const std::string file = program_folder().file(std::string("picture.") + r.extension);
    const std::string ext = r.extension;
    const std::string kind = ext == "png" ? "PNG24:" : ext == "bmp" ? "BMP3:" : "PCX:";
    if (!testing::tool_made(im + " " + in + " -type truecolor " + kind + file)) GTEST_SKIP() << "no file to load";
    ASSERT_EQ(load_file(file, true), file_ok);
    const double ours = testing::mean_error(source, testing::main_page_colours());
    // The mean error the reduction reached when it was measured beside ImageMagick's (which
    // it matched or beat), with a little room: a reduction that gets worse fails here.
    EXPECT_LE(ours, r.error_bound);
    const std::string reduced = program_folder().file("reduced.ppm");
    if (testing::tool_made(im + " " + in + " -colors 256 ppm:" + reduced)) {
        const double theirs = testing::mean_error(source, testing::read_ppm(reduced));
        testing::tool_agrees(ours <= theirs, "ImageMagick",
                             "reduces to a mean error of " + std::to_string(theirs) + ", ours " + std::to_string(ours));
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, TrueColourReduction,
                         ::testing::Values(Reduction{"gradients", "png", 16.5}, Reduction{"gradients", "bmp", 16.5},
                                           Reduction{"gradients", "pcx", 16.5}, Reduction{"rose", "png", 6.95},
                                           Reduction{"rose", "bmp", 6.95}, Reduction{"rose", "pcx", 6.95},
                                           Reduction{"pixel_art", "png", 0}, Reduction{"pixel_art", "bmp", 0},
                                           Reduction{"pixel_art", "pcx", 0}),
                         [](const ::testing::TestParamInfo<Reduction>& info) {
                             return std::string(info.param.picture) + "_" + info.param.extension;
                         });

}  // namespace
}  // namespace kelvra::files
