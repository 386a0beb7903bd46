// The palette files of other programs: GIMP's GPL, Paint Shop Pro's JASC-PAL, Adobe's ACT and lists
// of hex colours. Each gives its palette back exactly, takes the files people write by hand into
// the entries they name, and refuses a damaged or hostile file, saying the line at fault, with
// nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_io.h"
#include "model/editing_state.h"
#include "support/format_fixture.h"
#include "support/image_tools.h"
#include "support/temp_directory.h"

namespace kelvra::files {
namespace {

using testing::Bytes;

constexpr int pal_format = 12;
constexpr int gpl_format = 14, jasc_format = 15, act_format = 16, hex_format = 17;

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Entry i of a palette that holds every component value at least once.
platform::RgbColour varied_colour(int i) {
    return {testing::palette_component(i, 0), testing::palette_component(i, 1), testing::palette_component(i, 2)};
}

bool same(const platform::RgbColour& a, const platform::RgbColour& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// What every entry of a palette is before a file is loaded: a colour no case gives.
constexpr platform::RgbColour before{1, 2, 3};

class PaletteExchangeTest : public testing::FormatTest {
protected:
    void SetUp() override {
        FormatTest::SetUp();
        make_picture(5, 4, [](int x, int y) { return static_cast<std::uint8_t>(x + 5 * y); });
    }
    // Saves the palette in the format under `name`, as the save flow does (the name first).
    Bytes saved(const std::string& name, int format) {
        model::editing().main_file_name = name;
        EXPECT_EQ(save(path(name), format), file_ok) << name;
        return testing::read_file_bytes(path(name));
    }
    // Loads `bytes` as the file `name` into the picture, as the Load button does; the error boxes'
    // messages in `errors`.
    int load_bytes(const std::string& name, const Bytes& bytes, std::vector<std::string>* errors = nullptr) {
        testing::write_file_bytes(path(name), bytes);
        take_errors();
        backend().type_key(platform::vk_return);  // the OK of an error box, if one comes
        const int error = load(path(name));
        if (errors) *errors = take_errors();
        return error;
    }
};

TEST_F(PaletteExchangeTest, EachFormatGivesThePaletteBackExactly) {
    struct Case {
        const char* name;
        int format;
    };
    const Case cases[] = {
        {"sweetie.gpl", gpl_format}, {"sweetie.pal", jasc_format}, {"sweetie.act", act_format}, {"sweetie.hex", hex_format}};
    model::EditingState& s = model::editing();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = varied_colour(i);
        saved(k.name, k.format);
        s.main_palette.fill(before);
        ASSERT_EQ(load(path(k.name)), file_ok);
        EXPECT_EQ(s.main_file_format, k.format) << "recognised as its own format";
        for (int i = 0; i < 256; ++i) ASSERT_TRUE(same(s.main_palette[static_cast<std::size_t>(i)], varied_colour(i))) << i;
        EXPECT_EQ(pixel(4, 3), 19) << "no pixel changes";
    }
}

TEST_F(PaletteExchangeTest, TheWrittenFilesAreAsEachFormatIsWritten) {
    model::EditingState& s = model::editing();
    for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = varied_colour(i);
    s.main_palette[1] = {255, 7, 16};

    const std::string gpl = text_of(saved("Sunset 2.gpl", gpl_format));
    EXPECT_TRUE(gpl.starts_with("GIMP Palette\nName: Sunset 2\nColumns: 16\n#\n  0  11 255\tIndex 0\n255   7  16\tIndex 1\n"))
        << gpl.substr(0, 100);
    EXPECT_TRUE(gpl.ends_with("\tIndex 255\n"));

    const std::string jasc = text_of(saved("sunset.pal", jasc_format));
    EXPECT_TRUE(jasc.starts_with("JASC-PAL\r\n0100\r\n256\r\n0 11 255\r\n255 7 16\r\n")) << jasc.substr(0, 60);
    std::size_t lines = 0;
    for (std::size_t at = jasc.find('\n'); at != std::string::npos; at = jasc.find('\n', at + 1), ++lines)
        ASSERT_EQ(jasc[at - 1], '\r') << "every line ends in CR LF";
    EXPECT_EQ(lines, 3u + 256u);

    const Bytes act = saved("sunset.act", act_format);
    ASSERT_EQ(act.size(), 772u);
    EXPECT_EQ(Bytes(act.begin(), act.begin() + 6), (Bytes{0, 11, 255, 255, 7, 16}));
    EXPECT_EQ(Bytes(act.end() - 4, act.end()), (Bytes{0x01, 0x00, 0xFF, 0xFF})) << "256 colours, none transparent";

    const std::string hex = text_of(saved("sunset.hex", hex_format));
    EXPECT_TRUE(hex.starts_with("000bff\nff0710\n")) << hex.substr(0, 20);
    EXPECT_EQ(hex.size(), 256u * 7u);

    // A name is any bytes; in the GPL's one line of it, a line end would start a line of its own.
    const std::string named = text_of(saved("two\nlines.gpl", gpl_format));
    EXPECT_TRUE(named.starts_with("GIMP Palette\nName: two lines\nColumns: 16\n")) << named.substr(0, 40);
}

// Files as people and other programs write them: line ends of CR LF or LF or none at the end, tabs,
// names and comments, "#" and capitals in hex, the ACT with and without its count.
TEST_F(PaletteExchangeTest, PalettesWrittenByHandLoadIntoTheEntriesTheyGive) {
    std::string act_768, act_counted;
    for (int i = 0; i < 256; ++i) act_768 += {static_cast<char>(i), static_cast<char>(255 - i), 9};
    act_counted = act_768 + std::string{0, 3, 0x7F, 0x7F};
    struct Case {
        const char* how;
        const char* name;
        std::string file;
        int format;
        std::vector<platform::RgbColour> colours;  // entries 0 on; the rest stay as they were
    };
    const std::vector<platform::RgbColour> four{{0, 0, 0}, {255, 240, 200}, {12, 34, 56}, {200, 100, 50}};
    const Case cases[] = {
        {"GPL with CR LF, tabs, names, comments and blank lines", "dusk.gpl",
         "GIMP Palette\r\nName: Dusk\r\nColumns: 4\r\n#\r\n  0\t  0\t  0\tNight sky\r\n255 240 200 Sand dune\r\n\r\n"
         "# between\r\n 12  34  56\r\n200\t100\t50\tRust\r\n",
         gpl_format, four},
        {"GPL with a byte order mark and no line end after its last colour", "bom.gpl",
         "\xEF\xBB\xBFGIMP Palette\nColumns: 2\nName: x\n0 0 0\n255 240 200\n12 34 56\n200 100 50", gpl_format, four},
        {"JASC-PAL with CR LF", "psp.pal", "JASC-PAL\r\n0100\r\n4\r\n0 0 0\r\n255 240 200\r\n12 34 56\r\n200 100 50\r\n",
         jasc_format, four},
        {"JASC-PAL with LF and a blank line at its end", "unix.pal", "JASC-PAL\n0100\n4\n0 0 0\n255 240 200\n12 34 56\n200 100 50\n\n",
         jasc_format, four},
        {"HEX with #, capitals, spaces and blank lines", "library.hex", "#000000\r\n\r\nFFF0C8\r\n  0c2238 \r\n#C86432\r\n",
         hex_format, four},
        {"HEX with LF and nothing else", "plain.hex", "000000\nfff0c8\n0c2238\nc86432", hex_format, four},
        {"ACT of 768 bytes", "photo.act", act_768, act_format, {}},
        {"ACT of 772 bytes with a count of 3", "three.act", act_counted, act_format, {{0, 255, 9}, {1, 254, 9}, {2, 253, 9}}},
    };
    model::EditingState& s = model::editing();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        s.main_palette.fill(before);
        std::vector<std::string> errors;
        ASSERT_EQ(load_bytes(k.name, bytes_of(k.file), &errors), file_ok);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(s.main_file_format, k.format);
        std::vector<platform::RgbColour> wanted = k.colours;
        if (k.file == act_768)
            for (int i = 0; i < 256; ++i) wanted.push_back({i, 255 - i, 9});
        for (std::size_t i = 0; i < 256; ++i) {
            const platform::RgbColour expected = i < wanted.size() ? wanted[i] : before;
            ASSERT_TRUE(same(s.main_palette[i], expected)) << "entry " << i;
        }
        EXPECT_TRUE(file_io().read_note.empty());
    }
}

TEST_F(PaletteExchangeTest, MoreColoursThanThePaletteHoldsKeepTheFirst256AndSaySo) {
    std::string gpl = "GIMP Palette\n", jasc = "JASC-PAL\r\n0100\r\n300\r\n";
    for (int i = 0; i < 300; ++i) {
        const std::string colour = std::to_string(i % 256) + " " + std::to_string(i / 256) + " 9";
        gpl += colour + "\tcolour " + std::to_string(i) + "\n";
        jasc += colour + "\r\n";
    }
    model::EditingState& s = model::editing();
    for (const auto& [name, text] : {std::pair{"many.gpl", gpl}, std::pair{"many.pal", jasc}}) {
        SCOPED_TRACE(name);
        s.main_palette.fill(before);
        ASSERT_EQ(load_bytes(name, bytes_of(text)), file_ok);
        for (int i = 0; i < 256; ++i) ASSERT_TRUE(same(s.main_palette[static_cast<std::size_t>(i)], {i, 0, 9})) << i;
        EXPECT_EQ(file_io().read_note, "only the first 256 of its 300 colours were read");
    }
}

// Each case is a file the format's test takes (or, for a short ACT, none takes); the load refuses
// it with error 1 and says why, and the palette, the picture and its state stay as they were.
TEST_F(PaletteExchangeTest, DamagedAndHostileFilesAreRefusedWithTheLineAtFaultAndChangeNothing) {
    std::string act = std::string(768, '\x40');
    std::string huge_gpl = "GIMP Palette\n";
    while (huge_gpl.size() <= (std::size_t{1} << 20)) huge_gpl += "# a comment line that takes room\n";
    huge_gpl += "1 2 3\n";
    struct Case {
        const char* name;
        std::string file;
        const char* refusal;  // after "NAME cannot be read: "
    };
    const Case cases[] = {
        {"above.gpl", "GIMP Palette\nName: x\n1 2 3\n4 5 256\n", "line 4: a component above 255"},
        {"overflow.gpl", "GIMP Palette\n1 2 99999999999999999999999\n", "line 2: a component above 255"},
        {"two.gpl", "GIMP Palette\n1 2\n", "line 2: not a colour of three numbers from 0 to 255"},
        {"negative.gpl", "GIMP Palette\r\n-1 2 3\r\n", "line 2: not a colour of three numbers from 0 to 255"},
        {"glued.gpl", "GIMP Palette\n1 2 3Red\n", "line 2: not a colour of three numbers from 0 to 255"},
        {"late-name.gpl", "GIMP Palette\n1 2 3\nName: late\n", "line 3: not a colour of three numbers from 0 to 255"},
        {"binary.gpl", std::string("GIMP Palette\n1 2 3\n4 5\0 6\n", 26), "line 3 holds a byte that is not text (0x00)"},
        {"empty.gpl", "GIMP Palette\nName: nothing\n# at all\n", "it holds no colours"},
        {"huge.gpl", huge_gpl, "it is longer than any palette (more than 1 MB)"},
        {"short.pal", "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n4 5 6\r\n", "line 6: the file ends after 2 of its 3 colours"},
        {"long.pal", "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n4 5 6\r\n", "line 5: more colours than its count of 1"},
        {"version.pal", "JASC-PAL\r\n0200\r\n1\r\n1 2 3\r\n", "line 2: the version is not 0100"},
        {"count.pal", "JASC-PAL\r\n0100\r\nsixteen\r\n1 2 3\r\n", "line 3: not a count of colours"},
        {"zero.pal", "JASC-PAL\r\n0100\r\n0\r\n", "line 3: a count of 0 colours"},
        {"alpha.pal", "JASC-PAL\r\n0100\r\n1\r\n1 2 3 255\r\n", "line 4: not a colour of three numbers from 0 to 255"},
        {"bell.pal", "JASC-PAL\r\n0100\r\n1\r\n1 2 \a3\r\n", "line 4 holds a byte that is not text (0x07)"},
        {"letter.hex", "ff0000\n00ff00\nff00g0\n", "line 3: not a colour of six hex digits"},
        {"five.hex", "#ff0000\n\n#ff000\n", "line 3: not a colour of six hex digits"},
        {"rgba.hex", "ff0000\nff0000ff\n", "line 2: not a colour of six hex digits"},
        {"counted.act", act + std::string{1, 44, 0, 0}, "its colour count is 300, where 1 to 256 fit"},
        {"uncounted.act", act + std::string{0, 0, 0, 0}, "its colour count is 0, where 1 to 256 fit"},
        {"short.act", std::string(700, '\x40'), "it is in none of the formats Kelvra reads"},
    };
    model::EditingState& s = model::editing();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = varied_colour(i);
        s.main_file_name = "mine.png";
        s.main_modified = false;
        // As the load flows do: the page holds the working set before a file is read into it.
        model::store_working_set(model::PageKind::main);
        const int pages = s.main_pages.count;
        std::vector<std::string> errors;
        EXPECT_EQ(load_bytes(k.name, bytes_of(k.file), &errors), file_unusable);
        EXPECT_EQ(read_problem(k.name), std::string(k.name) + " cannot be read: " + k.refusal);
        EXPECT_TRUE(errors.empty()) << "the flows tell the user, in the program's own box";
        for (int i = 0; i < 256; ++i) ASSERT_TRUE(same(s.main_palette[static_cast<std::size_t>(i)], varied_colour(i))) << i;
        EXPECT_EQ(pixel(4, 3), 19);
        EXPECT_EQ(s.main_width, 5);
        EXPECT_EQ(s.main_pages.count, pages);
        EXPECT_EQ(s.main_file_name, "mine.png");
        EXPECT_FALSE(s.main_modified);
    }
}

// An ACT of 768 bytes has nothing to mark it, and its first colours may look like the start of an
// Atari picture; a text palette is told by its first line, the raw PAL by its size.
TEST_F(PaletteExchangeTest, EachFileIsTakenForItsOwnFormat) {
    std::string black_start(768, '\0'), pc1_start(768, '\x10');
    pc1_start[0] = '\x80';
    pc1_start[1] = '\0';
    struct Case {
        const char* name;
        std::string file;
        int format;
    };
    const Case cases[] = {
        {"black.act", black_start, act_format},
        {"black", black_start, act_format},  // as a pipe's copy is named
        {"dark-red.act", pc1_start, act_format},
        {"gimp.pal", "GIMP Palette\n1 2 3\n", gpl_format},
        {"psp.gpl", "JASC-PAL\n0100\n1\n1 2 3\n", jasc_format},
        {"colours.txt", "\n\n#123456\n", hex_format},
        {"raw.pal", std::string(3072, '\0'), pal_format},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(load_bytes(k.name, bytes_of(k.file)), file_ok);
        EXPECT_EQ(model::editing().main_file_format, k.format);
    }
}

TEST_F(PaletteExchangeTest, TheTransparentColourOfAnActBelongsToThePicture) {
    model::EditingState& s = model::editing();
    s.main_transparency = model::Transparency::with_clear_entry(5);
    Bytes act = saved("clear.act", act_format);
    EXPECT_EQ(Bytes(act.end() - 2, act.end()), (Bytes{0x00, 0x05}));

    s.main_transparency = model::Transparency{};
    act[771] = 9;
    ASSERT_EQ(load_bytes("clear.act", act), file_ok);
    EXPECT_EQ(s.main_transparency.first_clear_entry(), 9) << "the file's transparent entry";

    act.resize(768);
    ASSERT_EQ(load_bytes("plain.act", act), file_ok);
    EXPECT_EQ(s.main_transparency.first_clear_entry(), 9) << "a file without one leaves the picture's";

    act.resize(772);
    act[768] = 1;
    act[770] = act[771] = 0xFF;
    ASSERT_EQ(load_bytes("none.act", act), file_ok);
    EXPECT_EQ(s.main_transparency.first_clear_entry(), 9);

    // Loaded as a brush, the palette comes and the brush keeps its own transparency.
    act[770] = 0;
    act[771] = 4;
    testing::write_file_bytes(path("brush.act"), act);
    FileIo& io = file_io();
    io.target = LoadTarget::brush;
    EXPECT_EQ(load_file(path("brush.act"), false), file_ok);
    io.target = LoadTarget::picture;
    EXPECT_FALSE(s.brush.transparency.any());
    EXPECT_EQ(s.main_transparency.first_clear_entry(), 9);
}

// PIL reads GIMP's palettes: ours as it reads GIMP's own. Some of its builds give every line after
// the first an entry of its own, the "Name:", "Columns:" and "#" lines too, so that the colours
// stand from its entry 3 on; that is noted, as any other difference.
TEST_F(PaletteExchangeTest, PilReadsTheGplAsWritten) {
    model::EditingState& s = model::editing();
    for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = varied_colour(i);
    saved("pil.gpl", gpl_format);
    const std::string program =
        "import sys\n"
        "from PIL import GimpPaletteFile\n"
        "with open(sys.argv[1], 'rb') as f: colours = GimpPaletteFile.GimpPaletteFile(f).getpalette()[0]\n"
        "open(sys.argv[2], 'wb').write(colours)\n";
    testing::write_text_file(path("read.py"), program);
    if (!testing::tool_made(testing::python + " " + path("read.py") + " " + path("pil.gpl") + " " + path("pil.rgb")))
        return;
    const Bytes read = testing::read_file_bytes(path("pil.rgb"));
    // The colours PIL holds in order from its entry `first` on.
    const auto agreeing_from = [&](std::size_t first) {
        std::size_t n = 0;
        while (n < 256 && (first + n) * 3 + 3 <= read.size()) {
            const platform::RgbColour c = varied_colour(static_cast<int>(n));
            const std::uint8_t* got = &read[(first + n) * 3];
            if (got[0] != c.r || got[1] != c.g || got[2] != c.b) break;
            ++n;
        }
        return n;
    };
    const std::size_t exact = agreeing_from(0);
    testing::tool_agrees(exact == 256, "PIL's GimpPaletteFile",
                         agreeing_from(3) == 253
                             ? "gives the Name, Columns and # lines entries of their own: the colours stand from "
                               "its entry 3 on, the last 3 left out"
                             : "read " + std::to_string(read.size() / 3) + " colours, " + std::to_string(exact) +
                                   " of them as written");
}

}  // namespace
}  // namespace kelvra::files
