// The gradation sphere and ellipse through their button: drag the shape, then place the light.
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/drawing_limits.h"
#include "drawing/drawing_limits.h"
#include "drawing/geometry.h"
#include "drawing/gradation.h"
#include "drawing/shapes.h"
#include "tool_fixture.h"

namespace kelvra::tools {
namespace {

using testing::ExpectedPicture;

constexpr int gradation_button = 15;
constexpr int undo = 30;
// The ellipse takes the distances from the centre as its radii, 30 across and 15 down. The
// circle's size comes from the same two points through circle_limit.
constexpr int cx = 200, cy = 150, x1 = 230, y1 = 135;  // the centre and the point dragged to
// 10 left of and 10 above the centre, which is inside both shapes, so the pixel under the light
// can be checked.
constexpr int lx = 190, ly = 140;                       // the light

class GradationOperationsTest : public testing::ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        start();
        // Three colours, lit without noise.
        drawing::GradationPreset& preset = drawing::gradation_settings().presets[0];
        preset.first = 40;
        preset.last = 42;
        // Has to follow the edit of the preset: the tests compute their expected pictures from the
        // current gradation, which is selected here.
        drawing::select_gradation();
    }
    // tool_click chooses the shape, left for the sphere and right for the ellipse, and button
    // decides between a lit fill and a flat one. The callers still have to call run().
    void drag_shape(platform::MouseButton tool_click, platform::MouseButton button) {
        choose(gradation_button, tool_click);
        drag({{cx, cy}, {cx + 10, cy + 10}, {x1, y1}}, button);
    }
};

TEST_F(GradationOperationsTest, TheLeftButtonFillsTheShapeLitFromThePointClickedNext) {
    struct Case {
        const char* name;
        platform::MouseButton tool_click;
        bool ellipse;
    };
    const Case cases[] = {{"sphere", testing::left_button, false}, {"ellipse", testing::right_button, true}};
    // Taken once for both cases, which works because each case ends by undoing its fill.
    const auto before = page_pixels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag_shape(c.tool_click, testing::left_button);
        // Stops a little away from the light, so the state of waiting is checked with the mouse
        // moved and no light chosen yet.
        move(lx + 3, ly + 3);
        run();
        EXPECT_EQ(stack_size(), 8) << "waiting for the light";
        EXPECT_EQ(model::editing().cursor_shape, 8);
        const std::uint32_t seed = 77;
        // The fill draws random numbers. Seeding just before the click, and again with the same
        // value before the expected fill, makes both use the same sequence; a number drawn in
        // between would shift one of them.
        model::seed_random(seed);
        click(lx, ly);
        run();
        ExpectedPicture want = expected();
        // The page already holds the new shape, so the expected picture has to start from the
        // pixels saved earlier.
        want.pixels = before;
        model::seed_random(seed);
        const drawing::Gradation& g = drawing::gradation_settings().current;
        if (c.ellipse)
            drawing::fill_gradation_ellipse(cx, cy, std::abs(x1 - cx), std::abs(y1 - cy), lx, ly, g, display::drawing_limits(),
                                            model::random_number, want);
        else
            drawing::fill_gradation_circle(cx, cy, drawing::circle_limit(cx, cy, x1, y1), lx, ly, g, display::drawing_limits(),
                                           model::random_number, want);
        EXPECT_EQ(page_pixels(), want.pixels);
        EXPECT_EQ(page(lx, ly), 40) << "brightest at the light";
        EXPECT_TRUE(screen_shows_page()) << "no preview or marker is left";
        EXPECT_EQ(model::editing().cursor_shape, 1);
        EXPECT_FALSE(model::editing().hide_paintbrush_preview);
        choose(undo);
        run();
        EXPECT_EQ(page_pixels(), before);
    }
}

TEST_F(GradationOperationsTest, TheRightButtonFillsAPlainDiscOfTheBackColourAtOnce) {
    model::editing().back_colour = 7;
    drag_shape(testing::left_button, testing::right_button);
    run();
    EXPECT_EQ(stack_size(), 0) << "no light is asked for";
    ExpectedPicture want = expected();
    // The disc is on the page by now, so the expected picture is emptied before the same disc is
    // drawn into it.
    std::fill(want.pixels.begin(), want.pixels.end(), 0);
    drawing::fill_circle(cx, cy, drawing::circle_limit(cx, cy, x1, y1), 7, display::drawing_limits(), want);
    EXPECT_EQ(page_pixels(), want.pixels);
    EXPECT_TRUE(screen_shows_page());
}

TEST_F(GradationOperationsTest, TheOtherButtonAtTheLightCancelsButKeepsTheBackup) {
    const auto before = page_pixels();
    const int pages = history_pages();
    drag_shape(testing::left_button, testing::left_button);
    // The drag was made with the left button, so the right one here cancels the wait for the
    // light.
    click(lx, ly, testing::right_button);
    run();
    EXPECT_EQ(stack_size(), 0);
    EXPECT_EQ(page_pixels(), before);
    EXPECT_TRUE(screen_shows_page());
    // The history grows by one page although the picture is unchanged: the page is backed up
    // before the light is chosen.
    EXPECT_EQ(history_pages(), pages + 1);
    EXPECT_EQ(model::editing().cursor_shape, 1);
}

TEST_F(GradationOperationsTest, AnUndoWhileTheLightIsPlacedTakesAwayTheMarkerAndThePreview) {
    // A key can be typed with the mouse still over the picture, where a click on the undo button
    // would first move it away.
    model::menu_buttons()[undo].left_shortcut = 'U';
    const auto before = page_pixels();
    drag_shape(testing::left_button, testing::left_button);
    // Puts the marker and the preview on the screen, so there is something for the undo to take
    // away.
    move(lx, ly);
    backend().type_key('U');
    backend().end_batch();
    run();
    EXPECT_EQ(stack_size(), 0);
    EXPECT_EQ(page_pixels(), before);
    EXPECT_TRUE(screen_shows_page());
    EXPECT_EQ(model::editing().cursor_shape, 1);
    EXPECT_FALSE(model::editing().hide_paintbrush_preview);
}

}  // namespace
}  // namespace kelvra::tools
