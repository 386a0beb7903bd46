// Rectangles, circles and ellipses drawn with their buttons and a drag on the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "display/drawing_limits.h"
#include "drawing/drawing_limits.h"
#include "drawing/geometry.h"
#include "drawing/shapes.h"
#include "effects/drawing_modes.h"
#include "tool_fixture.h"

namespace kelvra::tools {
namespace {

using testing::ExpectedPicture;

constexpr int empty_rectangles = 9;
constexpr int filled_rectangles = 10;
constexpr int empty_round = 11;
constexpr int filled_round = 12;
constexpr int undo = 30;

class ShapeOperationsTest : public testing::ToolTest {
protected:
    // The tests need a running program before they choose a tool, so it is started here, after the
    // base class has set up.
    void SetUp() override {
        ToolTest::SetUp();
        start();
    }
    // Undo gives back the picture as it was before the shape.
    void expect_undo_restores(const std::vector<std::uint8_t>& before) {
        choose(undo);
        run();
        EXPECT_EQ(page_pixels(), before);
    }
};

TEST_F(ShapeOperationsTest, AnEmptyRectangleStampsItsFourSidesAtTheRelease) {
    const auto before = page_pixels();
    choose(empty_rectangles);
    // The corners are the press and the release. The middle point only moves the preview, and the
    // end lies left of the start, so the outline has to work in that direction too.
    drag({{30, 20}, {35, 22}, {10, 40}});
    run();
    ExpectedPicture want = expected();
    drawing::draw_rectangle_outline(30, 20, 10, 40, 15, want);
    EXPECT_EQ(page_pixels(), want.pixels);
    EXPECT_TRUE(model::editing().main_modified);
    expect_undo_restores(before);
}

TEST_F(ShapeOperationsTest, AnEmptyRectangleReleasedWherePressedStampsTwiceThere) {
    // Each stamp shades the pixel one colour further.
    effects::DrawingModes& modes = effects::drawing_modes();
    modes.shade_on = true;
    modes.colour_effect = effects::ColourEffect::shade;
    // Each colour leads to the next one up, and 255 wraps to 0 through the cast. The number of
    // stamps on a pixel that began at 0 can therefore be read from its colour.
    for (int c = 0; c < 256; ++c) modes.shade_forward[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c + 1);
    choose(empty_rectangles);
    click(50, 60);
    run();
    // Two stamps take the pixel from 0 to 1 and then to 2, while its neighbours stay untouched.
    EXPECT_EQ(page(50, 60), 2);
    EXPECT_EQ(page(51, 60), 0);
    EXPECT_EQ(page(50, 61), 0);
}

TEST_F(ShapeOperationsTest, AFilledRectangleFillsTheSameAreaWhicheverWayItIsDragged) {
    const auto before = page_pixels();
    ExpectedPicture want = expected();
    // Both borders belong to the rectangle, so it is 41 pixels wide and 16 high.
    for (int y = 20; y <= 35; ++y)
        for (int x = 100; x <= 140; ++x) want(x, y, 15);
    // The same two pairs of opposite corners, each dragged in both directions.
    const std::pair<std::pair<int, int>, std::pair<int, int>> drags[] = {
        {{100, 20}, {140, 35}},
        {{140, 35}, {100, 20}},
        {{140, 20}, {100, 35}},
        {{100, 35}, {140, 20}},
    };
    choose(filled_rectangles);
    for (const auto& [from, to] : drags) {
        SCOPED_TRACE(from.first);
        drag({from, {120, 30}, to});
        run();
        EXPECT_EQ(page_pixels(), want.pixels);
        // Besides testing undo, this empties the page again, so the next drag cannot pass on the
        // pixels of the one before.
        expect_undo_restores(before);
    }
}

// The circle is finished with the radius last previewed, and the poll sees the button still down
// where it was let go: a last move that comes with the release gives the radius.
TEST_F(ShapeOperationsTest, ACircleReleasedWithALastMoveReachesWhereTheButtonWasLetGo) {
    choose(empty_round);
    press(200, 150);
    move(210, 150);
    backend().move_mouse(230, 150);  // the release comes in the same pump
    release();
    run();
    ExpectedPicture want = expected();
    // The limit is computed from (230, 150), a radius of 30; a circle left at the last separate
    // move would have a radius of 10.
    drawing::draw_circle_outline(200, 150, drawing::circle_limit(200, 150, 230, 150), 15, want);
    EXPECT_EQ(page_pixels(), want.pixels);
    EXPECT_TRUE(screen_shows_page());
}

TEST_F(ShapeOperationsTest, CirclesAndEllipsesAreDrawnFromTheCentreToTheDraggedPoint) {
    // The dragged point lies 12 to the right of the centre and 7 above it, so the ellipse gets
    // radii 12 and 7. The circle takes its limit from the same two points.
    constexpr int cx = 300, cy = 200, x = 312, y = 193;
    const std::int64_t limit = drawing::circle_limit(cx, cy, x, y);
    const int rx = std::abs(x - cx), ry = std::abs(y - cy);
    struct Case {
        const char* name;
        int tool_button;
        platform::MouseButton click;
        std::function<void(ExpectedPicture&)> draw;
    };
    // The left button on either round tool gives a circle and the right one an ellipse. The
    // lambdas refer to the locals above and are called only within this test.
    const Case cases[] = {
        {"empty circle", empty_round, testing::left_button,
         [&](ExpectedPicture& p) { drawing::draw_circle_outline(cx, cy, limit, 15, p); }},
        {"filled circle", filled_round, testing::left_button,
         [&](ExpectedPicture& p) { drawing::fill_circle(cx, cy, limit, 15, display::drawing_limits(), p); }},
        {"empty ellipse", empty_round, testing::right_button,
         [&](ExpectedPicture& p) { drawing::draw_ellipse_outline(cx, cy, rx, ry, 15, p); }},
        {"filled ellipse", filled_round, testing::right_button,
         [&](ExpectedPicture& p) { drawing::fill_ellipse(cx, cy, rx, ry, 15, display::drawing_limits(), p); }},
    };
    const auto before = page_pixels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(c.tool_button, c.click);
        // The drag first goes out to (330, 220) and then back in, so a larger preview has to be
        // removed before the final shape is right on screen.
        drag({{cx, cy}, {cx + 30, cy + 20}, {x, y}});
        run();
        ExpectedPicture want = expected();
        c.draw(want);
        EXPECT_EQ(page_pixels(), want.pixels);
        EXPECT_TRUE(screen_shows_page());
        EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_disc) << "the user's paintbrush is back";
        expect_undo_restores(before);
    }
}

TEST_F(ShapeOperationsTest, AnEllipseAbandonedForAnotherToolTakesItsPreviewAway) {
    model::menu_buttons()[empty_rectangles].left_shortcut = 'R';
    const auto before = page_pixels();
    choose(filled_round, testing::right_button);
    press(300, 200);
    move(340, 230);
    backend().type_key('R');  // the button's action waits for the mouse button to be let go
    release();
    run();
    // 6 is the operation that the empty rectangle button starts, so the key did take effect.
    EXPECT_EQ(model::editing().current_operation, 6);
    EXPECT_EQ(stack_size(), 0);
    // The release came while the ellipse was under way, yet it must not stamp the shape on the
    // page.
    EXPECT_EQ(page_pixels(), before);
    EXPECT_TRUE(screen_shows_page());
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_disc);
}

}  // namespace
}  // namespace kelvra::tools
