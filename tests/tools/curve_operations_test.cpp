// The 3-point and 4-point curves through the "Splines / Toggle" button.
#include <gtest/gtest.h>

#include "display/view.h"
#include "drawing/lines.h"
#include "pages/page_list.h"
#include "settings/keyboard_shortcuts.h"
#include "tool_fixture.h"
#include "ui/window.h"

namespace kelvra::tools {
namespace {

using testing::ExpectedPicture;

constexpr int curves_button = 3;
constexpr int undo = 30;

class CurveOperationsTest : public testing::ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        start();
    }
    // Chooses the curve kind with right clicks on the button, which toggle it.
    void choose_curve(int kind) {
        choose(curves_button);
        run();
        if (model::editing().curve_kind != kind) {
            choose(curves_button, testing::right_button);
            run();
        }
        ASSERT_EQ(model::editing().current_operation, kind);
    }
};

TEST_F(CurveOperationsTest, RightClicksToggleTheCurveKind) {
    const int first = model::editing().curve_kind;
    for (int expected : {first == 18 ? 19 : 18, first}) {
        choose(curves_button, testing::right_button);
        run();
        EXPECT_EQ(model::editing().curve_kind, expected);
        EXPECT_EQ(model::editing().current_operation, expected);
    }
}

TEST_F(CurveOperationsTest, AThreePointCurveBentThroughTheMidpointIsAStraightLine) {
    struct Case {
        int x0, y0, x3, y3;
    };
    const Case cases[] = {{10, 50, 90, 50}, {100, 100, 160, 160}, {300, 40, 300, 120}};
    const auto before = page_pixels();
    choose_curve(18);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        drag({{c.x0, c.y0}, {c.x0 + 7, c.y0 + 3}, {c.x3, c.y3}});
        move(c.x0 + 5, c.y0 + 9);  // the curve follows the mouse until the click
        click((c.x0 + c.x3) / 2, (c.y0 + c.y3) / 2);
        run();
        ExpectedPicture want = expected();
        want.pixels = before;
        want(c.x0, c.y0, 15);
        drawing::draw_line(c.x0, c.y0, c.x3, c.y3, 15, want);
        EXPECT_EQ(page_pixels(), want.pixels);
        EXPECT_TRUE(screen_shows_page());
        EXPECT_FALSE(model::editing().hide_paintbrush_preview);
        choose(undo);
        run();
        EXPECT_EQ(page_pixels(), before);
    }
}

TEST_F(CurveOperationsTest, AFourPointCurveMovesTheNearerControlPointAndDrawsOnTheRightButton) {
    choose_curve(19);
    drag({{10, 200}, {70, 200}});
    run();
    // The control points start a third of the way in plus a pixel: (31, 199) and (49, 201).
    ExpectedPicture preview = expected();
    drawing::draw_curve(10, 200, 31, 199, 49, 201, 70, 200, 15, preview);
    EXPECT_EQ(screen(40, 200), preview.pixels[200 * preview.width + 40]);
    drag({{62, 190}, {60, 150}});  // nearer the second control point
    click(0, 0, testing::right_button);
    run();
    ExpectedPicture want = expected();
    std::fill(want.pixels.begin(), want.pixels.end(), 0);
    drawing::draw_curve(10, 200, 31, 199, 60, 150, 70, 200, 15, want);
    EXPECT_EQ(page_pixels(), want.pixels);
    EXPECT_TRUE(screen_shows_page()) << "the markers and the preview are gone";
}

TEST_F(CurveOperationsTest, ACurveAbandonedForAnotherToolLeavesNothingOnScreen) {
    // The mouse cannot leave the picture while a curve is under way: the shortcut of the empty
    // rectangles picks the other tool.
    model::menu_buttons()[9].left_shortcut = 'R';
    for (int kind : {18, 19}) {
        SCOPED_TRACE(kind);
        choose_curve(kind);
        drag({{10, 300}, {80, 260}});
        move(40, 250);
        backend().type_key('R');
        backend().end_batch();
        run();
        EXPECT_EQ(stack_size(), 0);
        EXPECT_TRUE(screen_shows_page());
        EXPECT_FALSE(model::editing().hide_paintbrush_preview);
    }
}

TEST_F(CurveOperationsTest, ScrollingTheViewUnderWayAbandonsTheCurveAndLeavesNoMarkOnScreen) {
    // A picture wider than the screen, so that the view can scroll; "Slower scroll right".
    ASSERT_TRUE(pages::new_main_page(true, 1200, 900));
    display::reset_view_for_new_picture();
    display::redraw_views();
    settings::keyboard_shortcuts().special_shortcuts[27] = 'K';
    for (int kind : {18, 19}) {
        SCOPED_TRACE(kind);
        choose_curve(kind);
        drag({{10, 300}, {80, 260}});
        move(40, 250);
        backend().type_key('K');
        backend().end_batch();
        run();
        EXPECT_EQ(stack_size(), 0);
        const display::View& v = display::view();
        EXPECT_GT(v.scroll_x, 0);
        for (int y = 0; y < display::menu_bar().menu_top; ++y)
            for (int x = 0; x < platform::display().screen_width; ++x)
                ASSERT_EQ(screen(x, y), page(x + v.scroll_x, y + v.scroll_y)) << x << "," << y;
    }
}

TEST_F(CurveOperationsTest, AWindowOpenedByAShortcutUnderWayAbandonsTheCurve) {
    // "Shade menu": its window, closed again, would take the markers away and leave the curve's
    // later steps inverting the screen where they no longer are.
    settings::keyboard_shortcuts().special_shortcuts[settings::index_of(settings::SpecialAction::shade_menu)] = 'M';
    choose_curve(19);
    drag({{10, 300}, {80, 260}});
    backend().type_key('M');
    backend().type_key(ui::vk_escape);
    click(40, 250);
    click(40, 250, testing::right_button);
    run();
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(stack_size(), 0);
    EXPECT_TRUE(screen_shows_page());
}

}  // namespace
}  // namespace kelvra::tools
