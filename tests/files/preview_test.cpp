/*
 * Checks how a picture is previewed while the load target is a preview and not the picture being
 * edited. Each test sets up the shared file_io() state, then either calls begin_picture() directly
 * or loads a PNG written for the test, and reads back the steps, the screen, the dialog bitmap or
 * the editing state. Texts are checked by drawing them again elsewhere on the screen and comparing
 * pixels.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "colour/menu_colours.h"
#include "display/text_output.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "settings/settings.h"
#include "support/png_fixture.h"
#include "support/program_fixture.h"
#include "ui/window.h"

namespace kelvra::files {
namespace {

// Starts the program with a window at a fixed place, so that the tests can name exact screen
// pixels, and directs loading to the selector preview.
class PreviewTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
        ui::Windows& w = ui::windows();
        w.window_x = 20;
        w.window_y = 10;
        w.window_width = 310;
        w.window_height = 190;
        w.menu_top_at_open = 436;
        w.menu_visible_at_open = true;
        file_io().target = LoadTarget::selector_preview;
        file_io().file_error = file_ok;
    }
    // The target outlives the test in file_io(), so a preview target left behind would misdirect
    // later loads of pictures.
    void TearDown() override {
        file_io().target = LoadTarget::picture;
        ProgramTest::TearDown();
    }
    // Whether the screen at window (x, y) shows `text` as print_text draws it.
    bool shows(int x, int y, const std::string& text, bool dark = false) {
        const auto& c = colour::menu_colours();
        // The reference copy goes to row 300, below the window, which ends at row 10 + 190 = 200,
        // so it can't overwrite the text being checked.
        display::print_text(0, 300, text, dark ? c.menu_dark : c.menu_black, c.menu_light);
        // Characters are 8 by 8 pixels. The 20 and 10 added below are window_x and window_y from
        // SetUp and must change with them.
        for (int row = 0; row < 8; ++row)
            for (int i = 0; i < 8 * static_cast<int>(text.size()); ++i)
                if (screen(20 + x + i, 10 + y + row) != screen(i, 300 + row)) return false;
        return true;
    }
};

TEST_F(PreviewTest, StepsShrinkThePictureIntoThePreviewArea) {
    begin_picture(30, 200, 1234, png_format_number, false);
    EXPECT_EQ(file_io().step_x, 3);
    EXPECT_EQ(file_io().step_y, 3);
    EXPECT_EQ(file_io().preview_x, 200);
    EXPECT_EQ(file_io().preview_y, 99);
    EXPECT_TRUE(shows(226, 55, "  30x 200"));
    EXPECT_TRUE(shows(226, 63, "     1234"));
    EXPECT_EQ(model::editing().main_pages.count, 1) << "a preview adds no page";
    // With the setting on, each axis gets its own step: the 30 columns are no longer thinned by
    // the 3 that the 200 rows need.
    settings::settings().maximize_preview = 1;
    begin_picture(30, 200, 1234, png_format_number, false);
    EXPECT_EQ(file_io().step_x, 1);
    EXPECT_EQ(file_io().step_y, 3);
}

TEST_F(PreviewTest, LargeSizesAreNamedInsteadOfShown) {
    file_io().selector_format = 1;
    begin_picture(10000, 50, 1048576, png_format_number, false);
    EXPECT_TRUE(shows(226, 55, "VERY BIG!"));
    EXPECT_TRUE(shows(226, 63, "   1024Kb"));
    EXPECT_TRUE(shows(27, 74, "but is:", true));
    // "but is:" takes 7 * 8 = 56 pixels, so the format name starts at 27 + 56 = 83.
    EXPECT_TRUE(shows(83, 74, "png", true));
}

TEST_F(PreviewTest, APreviewedFileIsDrawnInsideTheWindowAndNotIntoThePicture) {
    testing::PngLayout layout;
    layout.width = 244;  // step 2
    layout.height = 2;
    layout.samples.assign(488, 5);
    layout.samples[2] = 9;
    layout.palette.assign(30, 100);
    testing::write_png_file(program_folder().file("p.png"), layout);
    // Neither file holds a 77, so a pixel written into the page by mistake would show.
    model::editing().main_pixels[0] = 77;
    ASSERT_EQ(load_file(program_folder().file("p.png"), false), file_ok);
    EXPECT_EQ(screen(200, 99), 5);
    EXPECT_EQ(screen(201, 99), 9);  // picture column 2
    EXPECT_EQ(model::editing().main_pixels[0], 77);
    std::ofstream(program_folder().file("bad.png")) << "junk";
    EXPECT_EQ(load_file(program_folder().file("bad.png"), false), file_unusable);
    EXPECT_TRUE(take_errors().empty()) << "previews stay silent";
}

TEST_F(PreviewTest, ATrueColourFileIsPreviewedThroughTheWholeRangeOfThe332Palette) {
    testing::PngLayout layout;
    layout.width = 3;
    layout.colour_type = 2;
    // The last pixel packs to 3, 3 and 2 bits: 146 >> 5 = 4, 0 and 85 >> 6 = 1 give 4 * 4 + 1 =
    // 17. Its palette green is then 4 * 255 / 7 = 145, not 146.
    layout.samples = {255, 255, 255, 255, 0, 0, 0, 146, 85};
    testing::write_png_file(program_folder().file("rgb.png"), layout);
    model::EditingState& s = model::editing();
    s.main_pixels[0] = 77;
    ASSERT_EQ(load_file(program_folder().file("rgb.png"), false), file_ok);
    EXPECT_EQ(screen(200, 99), 255);
    EXPECT_EQ(screen(201, 99), 0xE0);
    EXPECT_EQ(screen(202, 99), 17);
    const auto rgb = [&](int i) {
        const platform::RgbColour& c = s.main_palette[static_cast<std::size_t>(i)];
        return std::vector<int>{c.r, c.g, c.b};
    };
    EXPECT_EQ(rgb(255), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(rgb(0xE0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(17), (std::vector<int>{0, 145, 85}));
    EXPECT_EQ(s.main_pixels[0], 77);
    EXPECT_EQ(s.main_pages.count, 1);
}

TEST_F(PreviewTest, TheDialogPreviewFillsItsBitmap) {
    file_io().target = LoadTarget::dialog_preview;
    begin_picture(352, 128, 0, png_format_number, false);
    EXPECT_EQ(file_io().step_x, 2);
    EXPECT_EQ(file_io().step_y, 1);
    pixel_sink(4, 3, 8);
    // Column 5 would round down to cell 2 as well, so drawing it would replace the 8.
    pixel_sink(5, 3, 9);  // between two steps: not shown
    EXPECT_EQ(file_io().dialog_preview[3 * dialog_preview_width + 2], 8);
    EXPECT_EQ(file_io().dialog_preview[3 * dialog_preview_width + 3], 0);
}

}  // namespace
}  // namespace kelvra::files
