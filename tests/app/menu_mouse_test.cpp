#include <gtest/gtest.h>

#include <string>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/video_modes.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/keyboard_shortcuts.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"

namespace kelvra::app {
namespace {

using testing::status_area_shows;

// The mouse over the menu bar, as the user sees it in the status line and the colour box.
class MenuMouseTest : public testing::ProgramTest {
protected:
    int top() const { return display::menu_bar().menu_top; }
    // A point inside the palette strip cell of a colour.
    int cell_x(int colour) const { return 255 + 8 * ((colour - display::menu_bar().palette_offset) / 8) + 3; }
    int cell_y(int colour) const { return top() + 2 + 4 * ((colour - display::menu_bar().palette_offset) % 8) + 1; }
    // Leaves the cursor hidden, so that it covers none of the status line the test reads.
    void move_and_run(int x, int y) {
        backend().move_mouse(x, y);
        backend().end_batch();
        run();
        display::hide_cursor_and_preview();
        platform::present_screen();
    }
    void click(int x, int y, platform::MouseButton button) {
        testing::click_at(backend(), {x, y}, button);
        run();
    }
};

TEST_F(MenuMouseTest, HoveringAButtonShowsItsNameAndItsShortcutsInTheStatusLine) {
    start();
    const platform::KeyCode all = platform::key_shift | platform::key_ctrl | platform::key_alt;
    settings::assign_shortcut_key(settings::first_button_row + 3, 0x70);        // "Freehand drawing": F1
    settings::assign_shortcut_key(settings::first_button_row + 7, all | 0x21);  // "Line"
    settings::assign_shortcut_key(settings::first_button_row + 8, all | 0x22);  // "Knotted lines"
    struct Case {
        int x, menu_y;
        const char* text;
    };
    const Case cases[] = {
        {70, 3, "Empty rectangles"},
        {20, 5, "Freehand draw. / Toggle (F1)"},
        {40, 8, "Lines / Toggle (Shift+Ctrl+Alt+PageUp/Shift+Ctrl+Alt+Pa"},  // cut at the area's end
        {62, 32, "Polyfill / Filled Pforms"},
        {240, 12, "Palette editor"},
        {100, 40, ""},  // no button there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        move_and_run(c.x, top() + c.menu_y);
        EXPECT_TRUE(status_area_shows(c.text));
    }
    // Back over the picture the coordinates return, and nothing of a longer hover text stays.
    move_and_run(40, top() + 8);
    move_and_run(12, 34);
    EXPECT_TRUE(status_area_shows("X:  12   Y:  34"));
}

TEST_F(MenuMouseTest, OnANarrowScreenTheHoverTextIsTheBareName) {
    start();
    settings::assign_shortcut_key(settings::first_button_row + 3, 0x70);  // "Freehand drawing": F1
    ASSERT_TRUE(display::switch_video_mode(0));
    display::draw_menu();
    move_and_run(20, top() + 5);
    EXPECT_TRUE(status_area_shows("Freehand draw. / Toggle"));
}

TEST_F(MenuMouseTest, HoveringThePaletteShowsTheColourUnderTheMouse) {
    start();
    model::Palette& palette = model::editing().main_palette;
    palette[17] = {1, 2, 3};
    palette[200] = {255, 255, 255};
    palette[0] = {0, 0, 0};
    platform::set_palette(palette);
    struct Case {
        int x, y;
        const char* text;
    };
    const Case cases[] = {
        {cell_x(17), cell_y(17), "Color #17 (1,2,3)"},
        {cell_x(17) + 1, cell_y(17), "Color #17 (1,2,3)"},
        {cell_x(200), cell_y(200), "Color #200 (255,255,255)"},
        {cell_x(0), cell_y(0), "Color #0 (0,0,0)"},
        {600, cell_y(3), ""},  // right of the last column of cells
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        move_and_run(c.x, c.y);
        EXPECT_TRUE(status_area_shows(c.text));
        EXPECT_TRUE(testing::output_shows_frame_buffer(backend()));
    }
}

TEST_F(MenuMouseTest, TheColourTextComesBackWhenTheMouseReturnsToTheSameCell) {
    start();
    model::editing().main_palette[17] = {1, 2, 3};
    move_and_run(cell_x(17), cell_y(17));
    ASSERT_TRUE(status_area_shows("Color #17 (1,2,3)"));
    move_and_run(cell_x(17), 100);
    ASSERT_TRUE(status_area_shows("X: 274   Y: 100"));
    move_and_run(cell_x(17), cell_y(17));
    EXPECT_TRUE(status_area_shows("Color #17 (1,2,3)"));
}

TEST_F(MenuMouseTest, OnA320PixelScreenThePaletteTextFollowsTheScrolledStrip) {
    start();
    model::editing().fore_colour = 200;
    ASSERT_TRUE(display::switch_video_mode(0));
    display::draw_menu();
    ASSERT_EQ(display::menu_bar().palette_offset, 144);
    model::editing().main_palette[145] = {10, 20, 30};
    move_and_run(258, top() + 7);
    EXPECT_TRUE(status_area_shows("Color #145 (10,20,30)"));
}

TEST_F(MenuMouseTest, ClickingAPaletteCellSetsTheColourAndRedrawsTheBoxAndTheMarker) {
    start();
    const auto& m = colour::menu_colours();
    const auto box = [this](int x, int y) { return screen(x, top() + y); };
    click(cell_x(40), cell_y(40), testing::left_button);
    EXPECT_EQ(model::editing().fore_colour, 40);
    EXPECT_EQ(box(241, 2), 40);
    EXPECT_EQ(box(248, 6), 40);
    EXPECT_EQ(box(237, 1), 0);
    // The marker left colour 15's cell for colour 40's.
    EXPECT_EQ(box(262, 31), m.menu_black);
    EXPECT_EQ(box(270, 33), m.menu_black);
    EXPECT_EQ(box(294, 1), m.menu_white);
    EXPECT_EQ(box(302, 4), m.menu_white);

    click(cell_x(9), cell_y(9), testing::right_button);
    EXPECT_EQ(model::editing().back_colour, 9);
    EXPECT_EQ(model::editing().fore_colour, 40);
    EXPECT_EQ(box(237, 1), 9);
    EXPECT_EQ(box(252, 7), 9);
    EXPECT_EQ(box(241, 2), 40);

    EXPECT_TRUE(testing::output_shows_frame_buffer(backend()));

    // A click on the black gap between two cells picks nothing.
    click(255 + 8 * 2 + 7, cell_y(17), testing::left_button);
    EXPECT_EQ(model::editing().fore_colour, 40);
}

}  // namespace
}  // namespace kelvra::app
