/*
 * Checks the main view and the magnifier pixel by pixel against a second, simpler model of the
 * screen. views_are_right compares the frame buffer above the menu bar with expected_at, which
 * finds the picture point behind a screen point and asks shown_at for its colour. Where the menu
 * bar matters, its pixels are compared with a copy taken earlier. Everything works on the
 * program's shared state, so start() has to come before the other helpers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/menu_actions.h"
#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/video_modes.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "pages/page_list.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"

namespace kelvra::display {
namespace {

using testing::ProgramTest;

// Gives 1 to 251, so a pixel of the picture can't be taken for the colour 0 outside it. One step
// right adds 3 and one step down adds 7, modulo 251, so a view that is off by one point shows up.
std::uint8_t pattern(int x, int y) { return static_cast<std::uint8_t>((3 * x + 7 * y) % 251 + 1); }

// The separator bar, left to right, in its first, middle and last rows: # black, o white,
// . light, x dark.
constexpr const char* separator_rows[3] = {"#ooo.#", "#o..x#", "#.xxx#"};

std::uint8_t menu_colour(char legend) {
    const auto& c = colour::menu_colours();
    switch (legend) {
    case '#': return c.menu_black;
    case 'o': return c.menu_white;
    case '.': return c.menu_light;
    default: return c.menu_dark;
    }
}

class ViewTest : public ProgramTest {
protected:
    // These tests draw the views directly, as code between two polls does: with the cursor away.
    void start() {
        ProgramTest::start();
        hide_cursor_and_preview();
    }

    // A new main page of the given size filled with `pattern`, the view reset for it.
    void new_picture(int width, int height) {
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(pages::new_main_page(true, width, height));
        model::EditingState& s = model::editing();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) s.main_pixels[static_cast<std::size_t>(y) * width + x] = pattern(x, y);
    }

    // What a picture point looks like on screen: its pixel, the dotted limits just right of and
    // below a picture smaller than the view, or colour 0.
    static int shown_at(int px, int py) {
        const model::EditingState& s = model::editing();
        const int pw = s.main_width, ph = s.main_height, top = menu_bar().menu_top;
        if (px < pw && py < ph) return s.main_pixels[static_cast<std::size_t>(py) * pw + px];
        if (settings::settings().draw_limits) {
            const auto& c = colour::menu_colours();
            // The right line owns the corner point, but only when there is also room for the
            // bottom line. The picture is measured against the main view even when the point is
            // asked for by the magnifier.
            const bool right = px == pw && pw < main_view_width() && (py < ph || (py == ph && ph < top));
            const bool below = py == ph && ph < top && px < pw;
            // The dots alternate by the parity of the height plus the position along the line. For
            // a 50 by 30 picture the point (50, 0) gives 30 and is black, while (50, 1) gives 31
            // and is white.
            if (right || below) return (ph + (right ? py : px)) % 2 != 0 ? c.menu_white : c.menu_black;
        }
        return 0;
    }

    // The pixel a screen point above the menu bar should have, from the view geometry alone.
    static int expected_at(int sx, int sy) {
        const View& v = view();
        if (sx < main_view_width()) return shown_at(sx + v.scroll_x, sy + v.scroll_y);
        if (sx < v.magnifier_x) {
            const int last = menu_bar().menu_top - 1;
            const char* row = separator_rows[sy == 0 ? 0 : sy == last ? 2 : 1];
            return menu_colour(row[sx - v.separator_x]);
        }
        // Integer division makes a block of zoom by zoom screen pixels share one picture point.
        // With magnifier_x 192 and zoom 4, columns 192 to 195 show picture column
        // magnifier_scroll_x.
        return shown_at((sx - v.magnifier_x) / v.zoom + v.magnifier_scroll_x, sy / v.zoom + v.magnifier_scroll_y);
    }

    // The views under the program's cursor, which is taken away first.
    static ::testing::AssertionResult views_are_right() {
        hide_cursor_and_preview();
        const int width = platform::display().screen_width;
        for (int y = 0; y < menu_bar().menu_top; ++y) {
            for (int x = 0; x < width; ++x) {
                const int got = platform::frame_buffer_row(y)[x], wanted = expected_at(x, y);
                if (got != wanted)
                    return ::testing::AssertionFailure()
                           << "screen " << x << ", " << y << " is " << got << " instead of " << wanted;
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ViewTest, OnA640PixelScreenTheMagnifierStartsAt192AndShows112Columns) {
    start();
    magnifier_on_at(320, 200);
    const View& v = view();
    // The numbers hang together: 640 - 192 = 448 pixels are 112 columns of 4, the 436 rows above
    // the menu bar are 109 rows of 4, and the separator takes the 6 columns from 186 to 191. The
    // magnifier is centred on the point given, so its scroll lies half its size back: 112 / 2 = 56
    // and 109 / 2 = 54.
    EXPECT_EQ(v.zoom, 4);
    EXPECT_EQ(v.magnifier_x, 192);
    EXPECT_EQ(v.separator_x, 186);
    EXPECT_EQ(v.magnifier_width, 112);
    EXPECT_EQ(v.magnifier_height, 109);
    EXPECT_EQ(v.magnifier_scroll_x, 320 - 56);
    EXPECT_EQ(v.magnifier_scroll_y, 200 - 54);
    EXPECT_EQ(v.limit_right, v.scroll_x + 185);
    EXPECT_TRUE(views_are_right());
}

struct MagnifierCase {
    const char* name;
    int mode;
    bool hide_menu;
    int picture_width, picture_height;  // 0: the size of the page made at start-up
    int zoom_index;                     // before the magnifier is turned on
    int zoom_index_after;               // then while it is on, -1: none
    int at_x, at_y;                     // where the magnifier is turned on
    bool draw_limits;
    int magnifier_rows;                 // the magnifier's rows, the last maybe cut
};

void PrintTo(const MagnifierCase& c, std::ostream* os) { *os << c.name; }

class MagnifierTest : public ViewTest, public ::testing::WithParamInterface<MagnifierCase> {};

TEST_P(MagnifierTest, BothViewsShowThePictureAndNothingReachesTheMenuBar) {
    const MagnifierCase& c = GetParam();
    start();
    if (c.mode != default_video_mode) {
        ASSERT_TRUE(switch_video_mode(c.mode));
        draw_menu();
    }
    if (c.hide_menu) {
        app::toggle_menu_bar();
        hide_cursor_and_preview();
    }
    const model::EditingState& s = model::editing();
    new_picture(c.picture_width != 0 ? c.picture_width : s.main_width,
                c.picture_height != 0 ? c.picture_height : s.main_height);
    settings::settings().draw_limits = c.draw_limits;
    redraw_views();
    const int top = menu_bar().menu_top;
    const platform::Display& d = platform::display();
    // With the menu bar hidden this rectangle has no rows, and the comparison further down has
    // nothing to find.
    const std::vector<std::uint8_t> menu = testing::screen_rect(0, top, d.screen_width, d.screen_height - top);

    set_zoom(c.zoom_index);
    // magnifier_off is expected to bring the main view back to the saved values, so they are set
    // to the scroll in force before the magnifier is turned on.
    view().saved_scroll_x = view().scroll_x;
    view().saved_scroll_y = view().scroll_y;
    magnifier_on_at(c.at_x, c.at_y);
    if (c.zoom_index_after >= 0) {
        set_zoom(c.zoom_index_after);
        redraw_views();
    }
    const View& v = view();
    ASSERT_TRUE(v.magnifier_on);
    EXPECT_EQ(v.magnifier_height, c.magnifier_rows);
    // The magnifier's columns must fill the width exactly, whereas its last row may be cut.
    EXPECT_EQ(d.screen_width - v.magnifier_x, v.magnifier_width * v.zoom);
    EXPECT_GE(v.magnifier_width, 4);
    EXPECT_TRUE(views_are_right());
    EXPECT_EQ(testing::screen_rect(0, top, d.screen_width, d.screen_height - top), menu)
        << "the views drew into the menu bar";

    magnifier_off();
    EXPECT_EQ(v.scroll_x, v.saved_scroll_x);
    EXPECT_EQ(v.scroll_y, v.saved_scroll_y);
    EXPECT_TRUE(views_are_right());
}

// The expected rows are the height above the menu bar divided by the factor, rounded up: 436 / 3
// gives 145 full rows and one of a single pixel, 146 in all, and 200 / 3 gives 66 and one of two
// pixels, 67. The zoom fields hold an index, not the factor: index 1 is factor 3, index 2 factor 4
// and index 11 factor 20.
INSTANTIATE_TEST_SUITE_P(
    Views, MagnifierTest,
    ::testing::Values(
        MagnifierCase{"Factor4", default_video_mode, false, 0, 0, 2, -1, 300, 200, true, 109},
        MagnifierCase{"Factor3LeavesALastRowOfOnePixel", default_video_mode, false, 0, 0, 1, -1, 100, 400, true, 146},
        MagnifierCase{"Factor20", default_video_mode, false, 0, 0, 11, -1, 630, 10, true, 22},
        MagnifierCase{"Factor3On320By200WithoutTheMenuLeavesALastRowOfTwoPixels", 0, true, 0, 0, 1, -1, 160, 100,
                      true, 67},
        MagnifierCase{"LargePictureAtItsBottomRightCorner", default_video_mode, false, 1600, 1200, 4, -1, 639, 435,
                      true, 73},
        MagnifierCase{"FactorChangedWhileOn", default_video_mode, false, 1600, 1200, 2, 7, 200, 100, true, 37},
        MagnifierCase{"PictureSmallerThanBothViewsFactor8", default_video_mode, false, 50, 30, 5, -1, 20, 20, true, 55},
        MagnifierCase{"PictureShorterThanTheMagnifierWithoutLimits", default_video_mode, false, 300, 60, 3, -1, 150,
                      50, false, 88},
        MagnifierCase{"PictureNarrowerThanTheMainViewWithoutTheMenu", 0, true, 90, 300, 0, -1, 40, 150, true, 100}),
    [](const ::testing::TestParamInfo<MagnifierCase>& info) { return std::string(info.param.name); });

TEST_F(ViewTest, HidingAndShowingTheMenuBarRedrawsBothViews) {
    start();
    new_picture(640, 480);
    set_zoom(1);
    magnifier_on_at(400, 430);
    app::toggle_menu_bar();
    ASSERT_EQ(menu_bar().menu_top, 480);
    EXPECT_EQ(view().magnifier_height, 160);
    EXPECT_TRUE(views_are_right());
    app::toggle_menu_bar();
    ASSERT_EQ(menu_bar().menu_top, 436);
    EXPECT_EQ(view().magnifier_height, 146);
    EXPECT_TRUE(views_are_right());
}

TEST_F(ViewTest, APreviewPixelShowsInBothViewsAndItsBlockStopsAtTheMenuBar) {
    start();
    set_zoom(1);  // factor 3: 436 rows leave the last magnified row one pixel high
    magnifier_on_at(300, 400);
    const View& v = view();
    const int top = menu_bar().menu_top;
    // A point in the sixth column and the last, cut row of the magnifier. Five columns of 3 pixels
    // put its block 15 pixels in, and row 145 starts at screen row 435, the last one above the
    // menu bar.
    const int px = v.magnifier_scroll_x + 5, py = v.magnifier_scroll_y + v.magnifier_height - 1;
    // The point must lie in the main view as well, since its pixel there is read below.
    ASSERT_LE(py, v.limit_bottom);
    const std::vector<std::uint8_t> menu = testing::screen_rect(0, top, 640, 44);
    preview_pixel(px, py, 99);
    EXPECT_EQ(screen(px - v.scroll_x, py - v.scroll_y), 99);
    EXPECT_EQ(testing::screen_rect(v.magnifier_x + 15, (v.magnifier_height - 1) * 3, 3, 1),
              (std::vector<std::uint8_t>{99, 99, 99}));
    EXPECT_EQ(testing::screen_rect(0, top, 640, 44), menu);

    // A point the magnifier does not show changes the main view only.
    const std::vector<std::uint8_t> magnifier = testing::screen_rect(v.magnifier_x, 0, 640 - v.magnifier_x, top);
    preview_pixel(v.magnifier_scroll_x - 1, v.magnifier_scroll_y, 98);
    EXPECT_EQ(screen(v.magnifier_scroll_x - 1 - v.scroll_x, v.magnifier_scroll_y - v.scroll_y), 98);
    EXPECT_EQ(testing::screen_rect(v.magnifier_x, 0, 640 - v.magnifier_x, top), magnifier);
}

}  // namespace
}  // namespace kelvra::display
