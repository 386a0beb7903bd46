/*
 * Checks the functions that change one screen pixel at a picture position, by comparing the frame
 * buffer before and after. The fixture sets up a small screen, a larger picture and a scrolled
 * view; a picture position minus the scroll gives the screen position. The tests call the point
 * functions directly, or hand one to the cross marker so that it draws through it. The last test
 * leaves the screen aside and writes into the brush's own pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/program.h"
#include "display/drawing_limits.h"
#include "display/menu_bar.h"
#include "display/point_functions.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "drawing/brush_capture.h"
#include "drawing/drawing_limits.h"
#include "drawing/lines.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "support/screen_reading.h"

namespace kelvra::display {
namespace {

constexpr int screen_width = 24;
constexpr int screen_height = 16;
constexpr int picture_width = 40;
constexpr int picture_height = 30;

// Colours run from 100 to 149, so they meet neither the drawn colour 3 nor the screen's starting
// pattern. Position (17, 11) gives 17 + 77 = 94, 94 % 50 = 44, hence 144.
std::uint8_t picture_colour(int x, int y) { return static_cast<std::uint8_t>(100 + (x + 7 * y) % 50); }

// A 40 x 30 picture seen from (10, 5) in a 24 x 16 screen without magnifier, with the drawing
// limits at columns 10..29 and rows 5..18: narrower than the screen on every side but the top
// and left, where the view's own edge is.
class PointFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_program_state();
        platform::Display& d = platform::display();
        d.screen_width = screen_width;
        d.screen_height = screen_height;
        ASSERT_TRUE(platform::init_display(false));
        install_screen_driver(picture_width);
        picture.resize(picture_width * picture_height);
        for (int y = 0; y < picture_height; ++y)
            for (int x = 0; x < picture_width; ++x) picture[y * picture_width + x] = picture_colour(x, y);
        model::EditingState& s = model::editing();
        // The editing state gets a bare pointer into the fixture's vector, which must not be
        // resized while a test runs.
        s.main_pixels = picture.data();
        s.main_width = picture_width;
        s.main_height = picture_height;
        View& v = view();
        v.scroll_x = 10;
        v.scroll_y = 5;
        v.limit_left = 10;
        v.limit_top = 5;
        v.limit_right = 29;
        v.limit_bottom = 18;
        menu_bar().menu_top = screen_height;  // the menu bar hidden: the view reaches the bottom
        // The starting pattern, 0 to 38, deliberately differs from the picture, so a pixel taken
        // from the picture is told from one left alone.
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) platform::frame_buffer_row(y)[x] = static_cast<std::uint8_t>(x + y);
    }
    void TearDown() override {
        // The vector goes away with the fixture, so the shared state lets go of its pixels first.
        model::editing().main_pixels = nullptr;
        app::reset_program_state();
    }
    static std::vector<std::uint8_t> whole_screen() { return testing::screen_rect(0, 0, screen_width, screen_height); }
    static std::uint8_t screen(int x, int y) { return platform::frame_buffer_row(y)[x]; }

    std::vector<std::uint8_t> picture;
};

TEST_F(PointFunctionsTest, ShowNothingOutsideTheLimits) {
    const auto before = whole_screen();
    // One step past each limit, then past two opposite corners. Picture column 30 is screen column
    // 20, still on the 24 wide screen, so only the limit can keep that point from being drawn.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{9, 10}, {30, 10}, {15, 4}, {15, 19}, {9, 4}, {30, 19}}) {
        point_preview(x, y, 3);
        point_invert(x, y, 3);
        point_erase(x, y, 3);
    }
    EXPECT_EQ(whole_screen(), before);
}

TEST_F(PointFunctionsTest, PreviewAndEraseShowAColourAndThePictureAgain) {
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 5}, {29, 18}, {17, 11}}) {
        point_preview(x, y, 3);
        EXPECT_EQ(screen(x - 10, y - 5), 3);
        point_erase(x, y, 3);
        // Erasing brings back the picture's colour, not the earlier screen pixel: (10, 5) started
        // as 0 on the screen and ends as 145.
        EXPECT_EQ(screen(x - 10, y - 5), picture_colour(x, y));
    }
    EXPECT_EQ(picture[11 * picture_width + 17], picture_colour(17, 11));  // the picture is not touched
}

TEST_F(PointFunctionsTest, InvertShowsTheInverseAndTwiceRestores) {
    const auto before = whole_screen();
    point_invert(12, 7, 0);
    // Picture position (12, 7) is screen position (2, 2), which held 2 + 2 = 4.
    EXPECT_EQ(screen(2, 2), 255 - 4);
    point_invert(12, 7, 0);
    EXPECT_EQ(whole_screen(), before);
}

TEST_F(PointFunctionsTest, TheCrossMarkerDrawnTwiceRestoresTheScreen) {
    const auto before = whole_screen();
    // One position with room all round, two corners of the limits and two positions a step inside
    // them, where part of the marker is cut off.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{20, 10}, {10, 5}, {29, 18}, {11, 17}, {28, 6}}) {
        drawing::draw_cross_marker(x, y, drawing_limits(), point_invert);
        EXPECT_EQ(screen(x - 10, y - 5), before[(y - 5) * screen_width + x - 10]) << "the centre keeps its colour";
        EXPECT_NE(whole_screen(), before);
        drawing::draw_cross_marker(x, y, drawing_limits(), point_invert);
        EXPECT_EQ(whole_screen(), before) << x << "," << y;
    }
    drawing::draw_cross_marker(20, 10, drawing_limits(), point_invert);
    // Three pixels left of the centre (10, 5) the pattern held 7 + 5 = 12; three below it held 18.
    EXPECT_EQ(screen(7, 5), 255 - 12);
    EXPECT_EQ(screen(10, 8), 255 - 18);
}

TEST_F(PointFunctionsTest, IntoBrushWritesOnlyInsideTheBrush) {
    model::Brush& brush = model::editing().brush;
    brush.pixels.reset(new std::uint8_t[6]());
    brush.width = 3;
    brush.height = 2;
    brush.handle_x = 20;
    brush.handle_y = 10;
    // The brush covers columns 20 to 22 and rows 10 to 11. Unchecked, (19, 10) would be index -1,
    // (23, 10) the start of the second row and (20, 12) index 6, past the end. Only (22, 11),
    // index 1 * 3 + 2 = 5, and (20, 10), index 0, may be written.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{19, 10}, {23, 10}, {20, 9}, {20, 12}, {22, 11}, {20, 10}})
        drawing::point_into_brush(x, y, 7);
    EXPECT_EQ(std::vector<std::uint8_t>(brush.pixels.get(), brush.pixels.get() + 6),
              (std::vector<std::uint8_t>{7, 0, 0, 0, 0, 7}));
}

}  // namespace
}  // namespace kelvra::display
