// Transparent colours and grey pictures come out of loading, saving and converting as they went
// in, as the Python Imaging Library reads the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/flow_fixture.h"
#include "display/drawing_limits.h"
#include "drawing/brush_capture.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "pages/history.h"
#include "pages/spare_page.h"
#include "platform/child_process.h"
#include "support/image_tools.h"
#include "support/png_fixture.h"

namespace kelvra::files {
namespace {

// Runs the conversion in a process of its own, so the editing state of the test is not touched.
// The result is the exit status, 0 for success; the printed text is not looked at.
int kelvra_convert(const std::string& input, const std::string& output) {
    std::string printed;
    return platform::run_program({KELVRA_PROGRAM, "--convert", input, output}, printed);
}

// 64-bit FNV-1a: each byte is XORed in before the multiplication. The cast to unsigned char is
// needed because a negative char would be widened with ones and change the upper bits as well.
// Equal hashes stand for equal files in the tests below.
std::uint64_t fnv1a(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return hash;
}

// Makes the three sources: a palette PNG with entry 0 clear, one with partial alphas, and a GIF
// with a transparent index. Pixels use entries 0 to 6, palette entry c = (30c, 255 - 20c, 7c).
const char* const make_sources = R"(
import sys
from PIL import Image
im = Image.new('P', (9, 5))
im.putdata([(x * 3 + y * 5) % 7 for y in range(5) for x in range(9)])
im.putpalette(sum([[c * 30, 255 - c * 20, c * 7] for c in range(7)], []))
im.save(sys.argv[1] + '/clear0.png', transparency=0)
im.save(sys.argv[1] + '/partial.png', transparency=bytes([255, 0, 128, 200]))
im.save(sys.argv[1] + '/clear3.gif', transparency=3)
)";

// True when `copy` holds the indices and colours of `source`, and the alpha of each entry the
// kind of file can hold: all of a PNG's, and in a GIF only the lowest clear entry.
const char* const same_picture = R"(
import sys
from PIL import Image
def alphas(im):
    t = im.info.get('transparency')
    if t is None: return [255] * 256
    if isinstance(t, int): return [0 if i == t else 255 for i in range(256)]
    return list(t) + [255] * (256 - len(t))
a, b = Image.open(sys.argv[1]), Image.open(sys.argv[2])
assert a.mode == 'P' and b.mode == 'P', (a.mode, b.mode)
assert list(a.getdata()) == list(b.getdata())
assert a.getpalette()[:21] == b.getpalette()[:21]
want = alphas(a)
if b.format == 'GIF' or a.format == 'GIF':
    clear = want.index(0) if 0 in want else -1
    want = [0 if i == clear else 255 for i in range(256)]
assert alphas(b) == want, (alphas(b)[:8], want[:8])
)";

class TransparencyTest : public testing::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        if (!testing::run_python(make_sources, "'" + pictures().path().string() + "'")) {
            testing::note_tool_difference("PIL", "wrote none of the transparent pictures");
            GTEST_SKIP() << "no pictures to convert";
        }
    }
    std::string file(const std::string& name) const { return pictures().file(name); }
    // The program's own reading of both files decides: the same indices and colours, and the
    // alpha of each entry that the kind of file can hold (all of a PNG's, in a GIF only the lowest
    // clear entry). PIL's reading is compared with it.
    void expect_same(const std::string& source, const std::string& copy) {
        struct Held {
            std::vector<std::uint8_t> pixels;
            std::vector<int> colours;
            model::Transparency transparency;
        };
        const auto held = [&](const std::string& name) {
            Held h;
            EXPECT_EQ(load_file(file(name), true), file_ok) << name;
            const model::EditingState& s = model::editing();
            h.pixels.assign(s.main_pixels, s.main_pixels + static_cast<std::size_t>(s.main_width) * s.main_height);
            for (int i = 0; i < 7; ++i)
                h.colours.insert(h.colours.end(), {s.main_palette[i].r, s.main_palette[i].g, s.main_palette[i].b});
            h.transparency = s.main_transparency;
            return h;
        };
        const Held a = held(source), b = held(copy);
        EXPECT_EQ(a.pixels, b.pixels);
        EXPECT_EQ(a.colours, b.colours);
        model::Transparency want = a.transparency;
        if (source.ends_with(".gif") || copy.ends_with(".gif"))
            want = model::Transparency::with_clear_entry(a.transparency.first_clear_entry());
        EXPECT_EQ(b.transparency, want);
        testing::tool_agrees(testing::run_python(same_picture, "'" + file(source) + "' '" + file(copy) + "'"), "PIL",
                             "sees other pixels, colours or transparency in " + copy + " than in " + source);
    }
};

TEST_F(TransparencyTest, ConvertingKeepsIndicesColoursAndTransparency) {
    struct Case {
        const char* source;
        const char* output;
    };
    const Case cases[] = {
        {"clear0.png", "clear0_out.png"},  {"partial.png", "partial_out.png"}, {"clear3.gif", "clear3_out.gif"},
        {"clear0.png", "clear0_out.gif"},  {"partial.png", "partial_out.gif"}, {"clear3.gif", "clear3_out.png"},
        {"clear3.gif", "clear3_out.lbm"},
    };
    start();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.output);
        ASSERT_EQ(kelvra_convert(file(k.source), file(k.output)), 0);
        // LBM is read by the program itself, back into a PNG, so that PIL can be asked too.
        const std::string name = k.output;
        if (name.ends_with(".lbm")) {
            ASSERT_EQ(kelvra_convert(file(k.output), file(name + ".png")), 0);
            expect_same(k.source, name + ".png");
        } else {
            expect_same(k.source, k.output);
        }
    }
}

TEST_F(TransparencyTest, AQuickSaveKeepsTheTransparencyTheFileHad) {
    for (const char* name : {"clear0.png", "partial.png", "clear3.gif"}) {
        SCOPED_TRACE(name);
        const std::string original = std::string("orig_") + name, converted = std::string("conv_") + name;
        std::filesystem::copy_file(file(name), file(original));
        ASSERT_EQ(kelvra_convert(file(name), file(converted)), 0);
        then([&] {
            model::EditingState& s = model::editing();
            s.main_directory = pictures().path().string();
            s.main_file_name = name;
            ASSERT_EQ(load_file({}, true), file_ok);
            s.main_modified = true;
        });
        press_save(platform::MouseButton::right);
        type("y");
        run();
        expect_same(original, name);
        EXPECT_EQ(fnv1a(file(name)), fnv1a(file(converted))) << "the file was saved as a conversion writes it";
        EXPECT_TRUE(take_errors().empty());
        model::editing().quit_requested = false;
    }
}

TEST_F(TransparencyTest, TheTransparencyFollowsItsPageThroughTheSparePageAndUndo) {
    start();
    model::EditingState& s = model::editing();
    const model::Transparency clear3 = model::Transparency::with_clear_entry(3);
    ASSERT_EQ(load_file(file("clear3.gif"), true), file_ok);
    EXPECT_EQ(s.main_transparency, clear3);
    pages::exchange_pages();
    EXPECT_FALSE(s.main_transparency.any());
    EXPECT_EQ(s.spare_transparency, clear3);
    pages::exchange_pages();
    EXPECT_EQ(s.main_transparency, clear3);
    write_picture("plain.png", 4, 4, {1, 2});
    ASSERT_EQ(load_file(file("plain.png"), true), file_ok);
    EXPECT_FALSE(s.main_transparency.any());
    pages::undo();
    EXPECT_EQ(s.main_transparency, clear3);
    // A palette file changes the colours, not which of them are clear.
    ASSERT_EQ(kelvra_convert(file("clear3.gif"), file("colours.pal")), 0);
    ASSERT_EQ(load_file(file("colours.pal"), true), file_ok);
    EXPECT_EQ(s.main_transparency, clear3);
}

// A brush grabbed from the page, by rectangle or by lasso, is saved with the page's transparency.
TEST_F(TransparencyTest, ABrushGrabbedFromThePageIsSavedWithItsTransparency) {
    start();
    model::EditingState& s = model::editing();
    const drawing::Vertex lasso[] = {{1, 0}, {7, 1}, {4, 4}};
    const std::function<void()> grabs[] = {[] { drawing::capture_brush_rectangle(1, 1, 6, 3, false); },
                                           [&] { drawing::grab_brush_polygon(lasso, display::drawing_limits(), false); }};
    for (const auto& grab : grabs) {
        ASSERT_EQ(load_file(file("partial.png"), true), file_ok);
        const model::Transparency page = s.main_transparency;
        ASSERT_TRUE(page.any());
        s.brush.transparency = model::Transparency{};
        grab();
        const int width = s.brush.width;
        ASSERT_EQ(save_file(file("brush.png"), false), file_ok);
        ASSERT_EQ(load_file(file("brush.png"), true), file_ok);
        EXPECT_EQ(s.main_width, width) << "the brush was saved";
        EXPECT_EQ(s.main_transparency, page);
        // A grab from a page without transparency leaves none on the brush.
        write_picture("plain.png", 8, 5, {1, 2});
        ASSERT_EQ(load_file(file("plain.png"), true), file_ok);
        grab();
        EXPECT_FALSE(s.brush.transparency.any());
    }
}

// Holds the writers to exact bytes for a picture without transparency. A deliberate change to what
// a writer puts out needs new numbers in the table, while an unintended one shows up here.
TEST(OpaqueFilesTest, ConvertExactlyAsBeforeTransparencyWasKept) {
    testing::TempDirectory folder;
    testing::PngLayout layout;
    layout.width = 8;
    layout.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) layout.samples.push_back((x * 3 + y * 5) % 7);
    // The same colours as in the Python sources: entry 6 is (180, 135, 42).
    for (int c = 0; c < 7; ++c)
        layout.palette.insert(layout.palette.end(), {std::uint8_t(c * 30), std::uint8_t(255 - c * 20), std::uint8_t(c * 7)});
    testing::write_png_file(folder.file("in.png"), layout);
    // The sizes and FNV-1a hashes of what the writers gave for this picture before.
    struct Case {
        const char* extension;
        // For the BMP, 1110 is 54 bytes of headers, 256 * 4 bytes of palette and 32 pixels, so the
        // full palette is written although the picture uses seven colours.
        long size;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"png", 865, 0x41f80df50b2e50f3u}, {"gif", 819, 0x587f6fb7a37cb535u}, {"lbm", 860, 0xef8ec062c72b1d0cu},
        {"cel", 20, 0x648d1960cbe01cfdu},  {"pkm", 3125, 0x2c25d59541ab0d80u}, {"bmp", 1110, 0x48b76d7aa1e58300u},
        {"pcx", 929, 0x5fe052ba9b29540cu},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.extension);
        const std::string out = folder.file(std::string("out.") + k.extension);
        ASSERT_EQ(kelvra_convert(folder.file("in.png"), out), 0);
        // Opened at the end, so the position is the size. A file that cannot be opened gives -1,
        // which matches no case.
        EXPECT_EQ(static_cast<long>(std::ifstream(out, std::ios::binary | std::ios::ate).tellg()), k.size);
        EXPECT_EQ(fnv1a(out), k.hash);
    }
}

// The program run for reading back what the converter wrote.
class ConvertedFileTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
};

TEST_F(ConvertedFileTest, GreyFilesConvertToGifsWhoseColoursAreTheirGreys) {
    testing::TempDirectory folder;
    for (const int depth : {1, 2, 4, 8, 16}) {
        SCOPED_TRACE(depth);
        const int top = (1 << depth) - 1;
        testing::PngLayout layout;
        layout.colour_type = 0;
        layout.bit_depth = depth;
        layout.width = 11;
        layout.height = 3;
        std::string greys;
        testing::Bytes want;
        for (int i = 0; i < 33; ++i) {
            const int sample = static_cast<int>((static_cast<long>(i) * 7919) % (top + 1));
            layout.samples.push_back(sample);
            const int grey = depth == 16 ? sample >> 8 : sample * 255 / top;
            greys += (i ? "," : "") + std::to_string(grey);
            want.insert(want.end(), 3, static_cast<std::uint8_t>(grey));
        }
        testing::write_png_file(folder.file("grey.png"), layout);
        ASSERT_EQ(kelvra_convert(folder.file("grey.png"), folder.file("out.gif")), 0);
        ASSERT_EQ(load_file(folder.file("out.gif"), true), file_ok);
        EXPECT_EQ(testing::main_page_colours().rgb, want);
        testing::tool_agrees(testing::run_python("import sys\nfrom PIL import Image\n"
                                                 "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                                 "assert [p for p in im.getdata()] == [(int(v),) * 3 for v in sys.argv[2].split(',')]\n",
                                                 "'" + folder.file("out.gif") + "' " + greys),
                             "PIL", "sees other greys");
    }
}

// A sprite on a clear background: converted to a palette PNG, exactly its pixels of alpha 0 are
// clear, and the others keep their colours (a pixel of partial alpha counts as opaque).
TEST_F(ConvertedFileTest, AlphaSpritesGetOneClearEntryOfTheReducedPalette) {
    testing::TempDirectory folder;
    struct Case {
        const char* name;
        int colours;  // opaque colours in the sprite; above 255 the reduction must leave room
    };
    for (const Case k : {Case{"few colours", 5}, Case{"more colours than entries", 400}}) {
        SCOPED_TRACE(k.name);
        testing::PngLayout layout;
        layout.colour_type = 6;
        layout.width = 40;
        layout.height = 30;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = x > 3 && x < 36 && y > 2 && y < 27 && (x + y) % 9 != 0;
                const int c = (y * 40 + x) % k.colours;
                if (inside) layout.samples.insert(layout.samples.end(), {c % 7 * 36, c / 7 % 8 * 32, c / 56 * 30, (x == 10 ? 128 : 255)});
                else layout.samples.insert(layout.samples.end(), {x * 5, 200, y, 0});
            }
        testing::write_png_file(folder.file("sprite.png"), layout);
        ASSERT_EQ(kelvra_convert(folder.file("sprite.png"), folder.file("out.png")), 0);
        // As the program reads the output: one clear entry, on exactly the clear pixels, and the
        // other pixels in their own colours while there are few enough of them.
        ASSERT_EQ(load_file(folder.file("out.png"), true), file_ok);
        const model::EditingState& s = model::editing();
        const int clear = s.main_transparency.first_clear_entry();
        ASSERT_GE(clear, 0);
        EXPECT_EQ(s.main_transparency, model::Transparency::with_clear_entry(clear));
        const testing::RgbImage colours = testing::main_page_colours();
        for (int i = 0; i < 40 * 30; ++i) {
            const int* sample = &layout.samples[static_cast<std::size_t>(i) * 4];
            ASSERT_EQ(s.main_pixels[i] == clear, sample[3] == 0) << i;
            if (sample[3] != 0 && k.colours <= 255) {
                ASSERT_TRUE(colours.rgb[3 * i] == sample[0] && colours.rgb[3 * i + 1] == sample[1] &&
                            colours.rgb[3 * i + 2] == sample[2])
                    << i;
            }
        }
        testing::tool_agrees(testing::run_python(
            "import sys\nfrom PIL import Image\n"
            "src, out = Image.open(sys.argv[1]).convert('RGBA'), Image.open(sys.argv[2])\n"
            "assert out.mode == 'P'\n"
            "t = out.info['transparency']\n"
            "alpha = [0 if i == t else 255 for i in range(256)] if isinstance(t, int) else list(t) + [255] * (256 - len(t))\n"
            "assert [alpha[i] == 0 for i in out.getdata()] == [p[3] == 0 for p in src.getdata()]\n"
            "exact = sys.argv[3] == 'exact'\n"
            "rgb = out.convert('RGB').getdata()\n"
            "assert not exact or all(p[3] == 0 or p[:3] == q for p, q in zip(src.getdata(), rgb))\n",
            "'" + folder.file("sprite.png") + "' '" + folder.file("out.png") + "' " +
                (k.colours <= 255 ? "exact" : "reduced")),
            "PIL", "sees other clear pixels or colours");
    }
}

}  // namespace
}  // namespace kelvra::files
