#include <gtest/gtest.h>

#include "model/editing_state.h"
#include "display/video_modes.h"
#include "platform/platform.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"

namespace kelvra::platform {
namespace {

using testing::ProgramTest;

// The fit rule: the scale asked for (0: the largest of all), lowered until the window fits the
// usable area, and at least 1 where even that does not fit.
TEST(WindowScaleThatFits, IsTheScaleAskedForAsFarAsTheWindowFits) {
    struct Case {
        int frame_width, frame_height, area_width, area_height, asked, scale;
    };
    const Case cases[] = {
        {640, 480, 1920, 1080, 2, 2},    {640, 480, 1920, 1080, 3, 2},    {640, 480, 1920, 1080, 0, 2},
        {640, 480, 1920, 1440, 0, 3},    {640, 480, 1920, 1439, 0, 2},    {640, 480, 3840, 2160, 0, 4},
        {320, 200, 3840, 2160, 0, 8},    {320, 200, 3840, 2160, 5, 5},    {320, 200, 3840, 2160, 12, 8},
        {1280, 1024, 1920, 1080, 0, 1},  {1280, 1024, 1920, 1080, 4, 1},  {640, 480, 600, 400, 0, 1},
        {640, 480, 1280, 1024, -1, 1},   {800, 600, 2560, 1400, 0, 2},    {0, 0, 1920, 1080, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window_scale_that_fits(c.frame_width, c.frame_height, c.area_width, c.area_height, c.asked), c.scale)
            << c.frame_width << " x " << c.frame_height << " in " << c.area_width << " x " << c.area_height
            << " asking " << c.asked;
    }
}

// The program in a window at twice its size: a stroke dragged over the window paints the picture
// pixels under the mouse, and the window shows the frame buffer as squares of two by two.
TEST_F(ProgramTest, AStrokeInAWindowAtTwiceTheSizePaintsThePixelsUnderTheMouse) {
    start();
    ASSERT_EQ(set_window_scale(2), 2);
    EXPECT_EQ(backend().surface_width, 1280);
    EXPECT_EQ(backend().surface_height, 960);
    // Output pixels: (201, 201) lies on picture pixel (100, 100), (281, 200) on (140, 100).
    testing::drag(backend(), {{201, 201}, {281, 200}});
    run_until_script_ends();
    EXPECT_TRUE(testing::output_shows_frame_buffer(backend()));
    const model::EditingState& s = model::editing();
    const auto pixel = [&s](int x, int y) { return s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x]; };
    for (int x = 100; x <= 140; ++x) EXPECT_EQ(pixel(x, 100), s.fore_colour) << x;
    EXPECT_NE(pixel(100, 101), s.fore_colour);
    EXPECT_NE(pixel(141, 100), s.fore_colour);
}

TEST_F(ProgramTest, ANewScreenModeKeepsTheWindowScale) {
    start();
    set_window_scale(3);
    ASSERT_TRUE(display::switch_video_mode(0));  // 320 x 200
    EXPECT_EQ(backend().surface_width, 960);
    EXPECT_EQ(backend().surface_height, 600);
    EXPECT_EQ(display().output.scale, 3);
}

}  // namespace
}  // namespace kelvra::platform
