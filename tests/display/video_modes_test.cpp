/*
 * Switches video modes in a running program and checks what follows from the switch: screen size,
 * menu bar layout, palette strip and mouse position. Tests call start() first and then read the
 * shared display, menu bar and mode objects. A desktop size other than the usual one has to be set
 * before start(), because the check of which modes fit it follows directly after.
 */
#include <gtest/gtest.h>

#include "display/menu_bar.h"
#include "display/video_modes.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "support/program_fixture.h"

namespace kelvra::display {
namespace {

using testing::ProgramTest;

TEST_F(ProgramTest, SwitchingTo320By200ShowsSixtyFourColoursAroundTheForeColour) {
    start();
    model::editing().fore_colour = 200;
    ASSERT_TRUE(switch_video_mode(0));
    EXPECT_EQ(platform::display().screen_width, 320);
    EXPECT_EQ(platform::display().screen_height, 200);
    EXPECT_EQ(menu_bar().menu_top, 156);
    EXPECT_EQ(menu_bar().status_row, 192);
    EXPECT_EQ(menu_bar().palette_cells, 64);
    // With 64 cells the offset must be a multiple of 8 that keeps colour 200 in view, so the
    // values from 144 to 200 in steps of 8 pass.
    const int offset = menu_bar().palette_offset;
    EXPECT_EQ(offset % 8, 0);
    EXPECT_LE(offset, 200);
    EXPECT_GT(offset + 64, 200);
    EXPECT_EQ(model::menu_buttons()[model::palette_button].width_m1, 65);
    EXPECT_EQ(platform::input().mouse_x, 160);
    EXPECT_EQ(platform::input().mouse_y, 100);
    ASSERT_TRUE(switch_video_mode(58));
    EXPECT_EQ(menu_bar().palette_cells, 256);
    EXPECT_EQ(menu_bar().palette_offset, 0);
}

TEST_F(ProgramTest, SwitchingToTheCurrentModeOnlyResetsTheView) {
    start();
    const std::uint8_t* frame = platform::display().frame_buffer;
    view().scroll_x = 5;
    ASSERT_TRUE(switch_video_mode(default_video_mode));
    EXPECT_EQ(platform::display().frame_buffer, frame);
    EXPECT_EQ(view().scroll_x, 0);
}

TEST_F(ProgramTest, ModesThatAreNoModesAreRefused) {
    start();
    for (int index : {-1, 60, 62, 1000}) EXPECT_FALSE(switch_video_mode(index)) << index;
    EXPECT_EQ(video_modes().current_video_mode, default_video_mode);
}

TEST_F(ProgramTest, ModesLargerThanTheDesktopAreMarkedUnavailable) {
    backend().desktop_width = 800;
    backend().desktop_height = 600;
    start();
    const auto& modes = video_modes().modes;
    // A mode exactly as large as the desktop still counts as available.
    EXPECT_FALSE(modes[58].mode_flags & mode_unavailable);   // 800 x 600
    EXPECT_TRUE(modes[59].mode_flags & mode_unavailable);    // 1024 x 768
    EXPECT_TRUE(modes[empty_video_mode].mode_flags & mode_unavailable);
    EXPECT_EQ(modes[6].refresh, -49);
    EXPECT_STREQ(modes[0].ratio, "0.85");
}

}  // namespace
}  // namespace kelvra::display
