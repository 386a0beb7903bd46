// The converter between every pair of picture formats: a picture made in one format and converted
// to another holds the same pixels and palette, as far as both formats can hold them; a true-colour
// picture is reduced on the way. Then cut and damaged files of every format through the converter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/batch_convert.h"
#include "app/program.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "platform/child_process.h"
#include "support/format_fixture.h"
#include "support/png_fixture.h"
#include "support/temp_directory.h"

namespace kelvra::files {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

constexpr int side_x = 40, side_y = 30;
constexpr int atari_width = 320, atari_height = 200;

// What each picture format keeps of a palette component.
int whole_component(int value) { return value; }
int six_bits(int value) { return value & 0xFC; }
// The STE's 16 levels (15 is 255), which colours off the ST's eight levels are written on.
int atari_level(int value) { return (value * 15 + 127) / 255 * 17; }

// What each picture format can hold of a picture: the Atari formats 16 colours of 320 x 200 on
// their own scale, PKM 6 bits a component, CEL no palette at all.
struct Limits {
    const char* extension;
    bool atari = false;
    int (*kept)(int value) = whole_component;
    bool palette = true;
};

constexpr Limits formats[] = {
    {"pkm", false, six_bits}, {"lbm"}, {"gif"}, {"bmp"}, {"pcx"}, {"img"}, {"scx"}, {"pi1", true, atari_level},
    {"pc1", true, atari_level}, {"cel", false, whole_component, false}, {"png"},
};

// A picture as a file holds it, read back into the brush as the converter reads it.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    model::Palette palette{};
    int error = file_ok;
};

Picture read_picture(const std::string& path) {
    app::reset_program_state();
    FileIo& io = file_io();
    io.target = LoadTarget::brush;
    Picture p;
    p.error = load_file(path, false);
    io.target = LoadTarget::picture;
    const model::EditingState& s = model::editing();
    if (!s.brush.pixels) return p;
    p.width = s.brush.width;
    p.height = s.brush.height;
    p.pixels.assign(s.brush.pixels.get(), s.brush.pixels.get() + static_cast<std::size_t>(p.width) * p.height);
    p.palette = s.main_palette;
    return p;
}

int convert(const std::string& from, const std::string& to) {
    app::reset_program_state();
    std::string message;
    const int result = app::convert_file(from, to, "", message);
    app::reset_program_state();
    return result;
}

int component(int index, int channel) { return (index * (37 + 50 * channel) + 11 * channel + 3) & 255; }

// A palette picture written by libpng: 16 colours or all 256.
void write_reference(const std::string& path, int colours) {
    testing::PngLayout layout;
    layout.width = side_x;
    layout.height = side_y;
    for (int i = 0; i < side_x * side_y; ++i) layout.samples.push_back((i * 7 + i / side_x) % colours);
    for (int c = 0; c < 256; ++c)
        for (int channel = 0; channel < 3; ++channel) layout.palette.push_back(static_cast<std::uint8_t>(component(c, channel)));
    testing::write_png_file(path, layout);
}

int reference_pixel(int x, int y, int colours) {
    const int i = y * side_x + x;
    return (i * 7 + i / side_x) % colours;
}

class ConversionMatrixTest : public ::testing::Test {
protected:
    void SetUp() override { app::reset_program_state(); }
    void TearDown() override { app::reset_program_state(); }
    std::string file(const std::string& name) const { return folder_.file(name); }
    testing::TempDirectory folder_;
};

TEST_F(ConversionMatrixTest, EveryPairOfFormatsKeepsWhatBothCanHold) {
    for (const int colours : {16, 256}) {
        const std::string reference = file("reference" + std::to_string(colours) + ".png");
        write_reference(reference, colours);
        for (const Limits& a : formats) {
            const std::string first = file("first." + std::string(a.extension));
            ASSERT_EQ(convert(reference, first), app::converted) << a.extension;
            for (const Limits& b : formats) {
                SCOPED_TRACE(std::to_string(colours) + " colours, " + a.extension + " to " + b.extension);
                const std::string second = file("second." + std::string(b.extension));
                ASSERT_EQ(convert(first, second), app::converted);
                const Picture got = read_picture(second);
                ASSERT_EQ(got.error, file_ok);
                const bool atari = a.atari || b.atari;
                ASSERT_EQ(got.width, atari ? atari_width : side_x);
                ASSERT_EQ(got.height, atari ? atari_height : side_y);
                for (int y = 0; y < got.height; ++y)
                    for (int x = 0; x < got.width; ++x) {
                        const bool inside = x < side_x && y < side_y;
                        const int want = !inside ? 0 : atari ? reference_pixel(x, y, colours) & 15 : reference_pixel(x, y, colours);
                        ASSERT_EQ(got.pixels[static_cast<std::size_t>(y) * got.width + x], want) << x << "," << y;
                    }
                if (!a.palette || !b.palette) continue;
                for (int c = 0; c < (atari ? 16 : 256); ++c) {
                    const platform::RgbColour& entry = got.palette[static_cast<std::size_t>(c)];
                    ASSERT_EQ(entry.r, b.kept(a.kept(component(c, 0)))) << "colour " << c;
                    ASSERT_EQ(entry.g, b.kept(a.kept(component(c, 1)))) << "colour " << c;
                    ASSERT_EQ(entry.b, b.kept(a.kept(component(c, 2)))) << "colour " << c;
                }
            }
        }
    }
}

TEST_F(ConversionMatrixTest, ATrueColourPictureIsReducedIntoEveryFormat) {
    // Twelve colours in RGB, in blocks: each comes out as one palette entry of its colour.
    constexpr int colours[12][3] = {{255, 0, 0},    {0, 255, 0},   {0, 0, 255},   {250, 250, 10}, {7, 9, 11},
                                    {128, 64, 32},  {200, 30, 90}, {16, 32, 48},  {99, 199, 149}, {255, 255, 255},
                                    {0, 0, 0},      {60, 120, 240}};
    const auto colour_at = [](int x, int y) { return (x / 5 + 3 * (y / 5)) % 12; };
    testing::PngLayout layout;
    layout.width = side_x;
    layout.height = side_y;
    layout.colour_type = 2;
    for (int y = 0; y < side_y; ++y)
        for (int x = 0; x < side_x; ++x)
            for (int c : colours[colour_at(x, y)]) layout.samples.push_back(c);
    testing::write_png_file(file("rgb.png"), layout);
    for (const Limits& b : formats) {
        SCOPED_TRACE(b.extension);
        const std::string out = file("reduced." + std::string(b.extension));
        ASSERT_EQ(convert(file("rgb.png"), out), app::converted);
        const Picture got = read_picture(out);
        ASSERT_EQ(got.error, file_ok);
        std::vector<int> index_of(12, -1);
        for (int y = 0; y < side_y; ++y)
            for (int x = 0; x < side_x; ++x) {
                const int k = colour_at(x, y);
                const int index = got.pixels[static_cast<std::size_t>(y) * got.width + x];
                // One index for each colour, and another for every other colour.
                if (index_of[static_cast<std::size_t>(k)] < 0) index_of[static_cast<std::size_t>(k)] = index;
                ASSERT_EQ(index, index_of[static_cast<std::size_t>(k)]) << x << "," << y;
                if (!b.palette) continue;
                const platform::RgbColour& entry = got.palette[static_cast<std::size_t>(index)];
                ASSERT_EQ(entry.r, b.kept(colours[k][0])) << x << "," << y;
                ASSERT_EQ(entry.g, b.kept(colours[k][1])) << x << "," << y;
                ASSERT_EQ(entry.b, b.kept(colours[k][2])) << x << "," << y;
            }
        std::vector<int> distinct = index_of;
        std::sort(distinct.begin(), distinct.end());
        EXPECT_EQ(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 12);
    }
}

// The made files of a corpus folder.
std::vector<std::pair<std::string, Bytes>> corpus_files(const std::string& folder) {
    std::vector<std::pair<std::string, Bytes>> files;
    for (const auto& f : fs::directory_iterator(fs::path(KELVRA_TEST_DATA) / "corpus" / folder))
        if (f.path().filename().string().rfind("made-", 0) == 0)
            files.emplace_back(f.path().filename().string(), testing::read_file_bytes(f.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

constexpr const char* every_format[] = {"pkm", "lbm", "gif", "bmp", "pcx", "img", "scx",
                                        "pi1", "pc1", "cel", "kcf", "pal", "png"};

// Into PNG, which holds any picture a damaged header may claim; the palette files into each other.
std::string damaged_target(const std::string& format) { return format == "kcf" ? "pal" : format == "pal" ? "kcf" : "png"; }

class DamagedConversionTest : public ConversionMatrixTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedConversionTest, CutAndChangedFilesAreRefusedOrDamagedNeverMore) {
    const std::string format = GetParam();
    {
        for (const auto& [name, bytes] : corpus_files(format)) {
            SCOPED_TRACE(format + "/" + name);
            const std::string in = file("in." + format), out = file("out." + damaged_target(format));
            testing::write_file_bytes(in, bytes);
            ASSERT_EQ(convert(in, out), app::converted);
            const Bytes whole = testing::read_file_bytes(out);
            const std::size_t stride = std::max<std::size_t>(bytes.size() / 40, 1);
            for (std::size_t length = 0; length < bytes.size(); ++length) {
                if (length % stride != 0 && length + 24 < bytes.size()) continue;
                SCOPED_TRACE("cut to " + std::to_string(length));
                testing::write_file_bytes(in, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)));
                const int result = convert(in, out);
                ASSERT_TRUE(result == app::input_unreadable || result == app::input_damaged || result == app::converted) << result;
                // Only a tail the format does not need may go without a word.
                if (result == app::converted) {
                    ASSERT_TRUE(testing::read_file_bytes(out) == whole);
                }
            }
            // The lowest bit along the file (a size read from a header grows or shrinks by one, so
            // the pictures stay small), and whole bytes in the data.
            std::vector<std::pair<std::size_t, std::uint8_t>> changes;
            for (std::size_t at = 0; at < bytes.size(); at += stride) changes.emplace_back(at, 0x01);
            for (const std::size_t at : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) changes.emplace_back(at, 0xFF);
            for (const auto& [at, bits] : changes) {
                Bytes changed = bytes;
                changed[at] ^= bits;
                testing::write_file_bytes(in, changed);
                const int result = convert(in, out);
                // A changed byte may leave a picture the format cannot tell from a sound one.
                ASSERT_TRUE(result == app::converted || result == app::input_unreadable || result == app::input_damaged)
                    << "changed at " << at << ": " << result;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, DamagedConversionTest, ::testing::ValuesIn(every_format),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The same through the program itself, one cut and one changed file of each format: a status of
// its own, never a signal, never a minute.
TEST_F(ConversionMatrixTest, TheProgramConvertsDamagedFilesOfEveryFormatWithAStatus) {
    for (const std::string format : every_format) {
        const auto files = corpus_files(format);
        ASSERT_FALSE(files.empty()) << format;
        const Bytes& bytes = files.back().second;
        Bytes changed = bytes;
        changed[changed.size() / 3] ^= 0x5A;
        changed[changed.size() / 2] ^= 0xFF;
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 2 / 3));
        const std::string out_format = damaged_target(format);
        for (const Bytes* input : {&cut, static_cast<const Bytes*>(&changed)}) {
            SCOPED_TRACE(format + (input == &cut ? " cut" : " changed"));
            const std::string in = file("damaged." + format);
            testing::write_file_bytes(in, *input);
            std::string printed;
            const int status = platform::run_program(
                {"timeout", "60", KELVRA_PROGRAM, "--convert", in, file("out." + out_format)}, printed);
            if (input == &cut) EXPECT_TRUE(status == app::input_unreadable || status == app::input_damaged) << status;
            else EXPECT_TRUE(status == app::converted || status == app::input_unreadable || status == app::input_damaged) << status;
        }
    }
}

}  // namespace
}  // namespace kelvra::files
