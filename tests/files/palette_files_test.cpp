/*
 * Saves palettes in six formats and loads them back as a picture, as a brush and as a selector
 * preview, checking what each load changes and what it leaves alone. Each test first makes a
 * picture, then save_palette fills the editing state's palette and saves it, and the state that
 * has to survive is set up before the file is loaded. The tests share the program's global editing
 * state and load target, so a target set for one load is put back to picture before the next round
 * saves again.
 */
#include <gtest/gtest.h>

#include "files/file_io.h"
#include "model/editing_state.h"
#include "support/format_fixture.h"
#include "ui/window.h"

namespace kelvra::files {
namespace {

constexpr int kcf_format = 11;
constexpr int pal_format = 12;
constexpr int gpl_format = 14, jasc_format = 15, act_format = 16, hex_format = 17;
constexpr int palette_formats[] = {kcf_format, pal_format, gpl_format, jasc_format, act_format, hex_format};

// The palette files hold a palette and nothing else.
class PaletteFilesTest : public testing::FormatTest {
protected:
    // Saves a palette with entry i as (i, 255 - i, i / 2), rounded to what both formats keep.
    std::string save_palette(int format) {
        model::EditingState& s = model::editing();
        // Whole division drops the low four bits: entry 200 becomes (192, 48, 96), since 55 / 16 *
        // 16 is 48 and 200 / 32 * 16 is 96. is_saved_colour repeats this arithmetic, so the two
        // must change together.
        for (int i = 0; i < 256; ++i) s.main_palette[static_cast<std::size_t>(i)] = {i / 16 * 16, (255 - i) / 16 * 16, i / 32 * 16};
        const std::string file = path("colours" + std::to_string(format));
        EXPECT_EQ(save(file, format), file_ok);
        return file;
    }
    static bool is_saved_colour(const platform::RgbColour& c, int i) {
        return c.r == i / 16 * 16 && c.g == (255 - i) / 16 * 16 && c.b == i / 32 * 16;
    }
};

TEST_F(PaletteFilesTest, LoadedAsAPictureTheyChangeOnlyThePalette) {
    for (int format : palette_formats) {
        make_picture(40, 2, [](int x, int) { return static_cast<std::uint8_t>(x); });  // colours above 15
        const std::string file = save_palette(format);
        make_picture(6, 5, [](int x, int y) { return static_cast<std::uint8_t>(x + y); });
        model::EditingState& s = model::editing();
        s.main_file_name = "mine.png";
        s.main_file_format = 13;
        s.main_modified = false;
        // Blanked so that matching entries can only have come from the file, as save_palette left
        // the same colours here.
        s.main_palette = {};
        const int pages = s.main_pages.count;
        ASSERT_EQ(load(file), file_ok) << format;
        for (int i = 0; i < 256; ++i) ASSERT_TRUE(is_saved_colour(s.main_palette[static_cast<std::size_t>(i)], i)) << i;
        EXPECT_EQ(s.main_width, 6);
        EXPECT_EQ(s.main_height, 5);
        EXPECT_EQ(pixel(5, 4), 9);
        EXPECT_EQ(s.main_pages.count, pages) << "no page was made";
        EXPECT_EQ(s.main_file_name, "mine.png");
        EXPECT_TRUE(s.main_modified) << "the picture no longer matches its file";
    }
}

TEST_F(PaletteFilesTest, LoadedAsABrushTheyKeepTheBrush) {
    for (int format : palette_formats) {
        make_picture(40, 2, [](int x, int) { return static_cast<std::uint8_t>(x); });
        const std::string file = save_palette(format);
        FileIo& io = file_io();
        model::EditingState& s = model::editing();
        // The target has to be set before begin_picture, so that the 3 by 2 size goes to the
        // brush, whose pixels are filled below.
        io.target = LoadTarget::brush;
        io.file_error = file_ok;
        begin_picture(3, 2, 0, format, false);
        ASSERT_EQ(io.file_error, file_ok);
        for (int i = 0; i < 6; ++i) s.brush.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
        s.main_width = 40;  // the brush flow keeps the picture's size aside while it loads
        EXPECT_EQ(load_file(file, false), file_ok) << format;
        io.target = LoadTarget::picture;
        EXPECT_EQ(s.brush.width, 3);
        EXPECT_EQ(s.brush.height, 2);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(s.brush.pixels[static_cast<std::size_t>(i)], i + 1);
        EXPECT_EQ(s.main_width, 3) << "the size read, which the brush takes, is the brush's own";
        EXPECT_EQ(s.main_height, 2);
        EXPECT_TRUE(is_saved_colour(s.main_palette[200], 200));
    }
}

TEST_F(PaletteFilesTest, TheSelectorPreviewShowsTheirColoursAsAGrid) {
    for (int format : palette_formats) {
        make_picture(40, 2, [](int x, int) { return static_cast<std::uint8_t>(x); });
        const std::string file = save_palette(format);
        ui::Windows& w = ui::windows();
        w.window_x = 20;
        w.window_y = 10;
        w.window_width = 310;
        w.window_height = 190;
        file_io().target = LoadTarget::selector_preview;
        EXPECT_EQ(load_file(file, false), file_ok);
        file_io().target = LoadTarget::picture;
        for (int i : {0, 17, 200, 255}) {
            // Entries run down columns of 16, each cell 7 wide and 5 high: entry 200 is column 12,
            // row 8, so its cell starts at x = 206 + 84 = 290 and y = 100 + 40 = 140. The second
            // probe, 4 further each way, lies on the cell's last line.
            const int x = 20 + 186 + (i >> 4) * 7, y = 10 + 90 + (i & 15) * 5;
            EXPECT_EQ(screen(x, y), i) << format;
            EXPECT_EQ(screen(x + 4, y + 4), i) << format;
        }
    }
}

}  // namespace
}  // namespace kelvra::files
