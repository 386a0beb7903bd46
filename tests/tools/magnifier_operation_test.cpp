/*
 * Opens and closes the magnifier and paints through it. The button replaces the current tool with
 * operation 17, which waits for a click on the picture; that click opens the magnifier there, a
 * second click on the button gives up, and both bring the former tool back. With fast_zoom set,
 * the shortcut typed over the picture skips the wait. The last test paints a stroke that starts
 * and ends outside a small picture.
 */
#include "tools/magnifier_operation.h"

#include <gtest/gtest.h>

#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "pages/page_list.h"
#include "settings/settings.h"
#include "tools/operation_fixture.h"

namespace kelvra::tools {
namespace {

constexpr int magnifier_button = 21;
constexpr int magnifier_area = 17;

class MagnifierTest : public OperationTest {
protected:
    static bool pressed() { return model::menu_buttons()[magnifier_button].pressed != 0; }
    // The screen point of the magnifier that shows picture point (x, y).
    static Point magnified(int x, int y) {
        const display::View& v = display::view();
        // Half a zoom step aims at the middle of the enlarged pixel: at zoom 4, the pixel 10
        // columns right of the scroll position is met at magnifier_x + 42. The point may lie
        // outside the picture. It depends on the current view, so call it only with the magnifier
        // open.
        return {v.magnifier_x + (x - v.magnifier_scroll_x) * v.zoom + v.zoom / 2,
                (y - v.magnifier_scroll_y) * v.zoom + v.zoom / 2};
    }
};

TEST_F(MagnifierTest, TheButtonLetsTheUserClickTheAreaThenTheToolComesBack) {
    start();
    click_button(magnifier_button, left_click);
    EXPECT_EQ(model::editing().current_operation, magnifier_area);
    EXPECT_EQ(model::editing().cursor_shape, 9);
    EXPECT_FALSE(display::view().magnifier_on);
    queue_click(300, 200, left_click);
    run();
    const display::View& v = display::view();
    ASSERT_TRUE(v.magnifier_on);
    // The click becomes the middle of the magnified area; the tolerance of 1 covers the rounding
    // when the size is halved.
    EXPECT_NEAR(v.magnifier_scroll_x + v.magnifier_width / 2, 300, 1);
    EXPECT_NEAR(v.magnifier_scroll_y + v.magnifier_height / 2, 200, 1);
    EXPECT_EQ(model::editing().current_operation, 0);
    EXPECT_TRUE(pressed());
    EXPECT_TRUE(painted().empty());  // the click that chose the area painted nothing
    click_button(magnifier_button, left_click);
    EXPECT_FALSE(display::view().magnifier_on);
    EXPECT_FALSE(pressed());
}

TEST_F(MagnifierTest, ClickingTheButtonAgainWhileChoosingGivesTheToolBack) {
    start();
    // A tool other than the initial one, so that getting operation 3 back proves the former tool
    // was remembered.
    click_button(4, left_click);  // Lines
    click_button(magnifier_button, left_click);
    ASSERT_EQ(model::editing().current_operation, magnifier_area);
    click_button(magnifier_button, left_click);
    EXPECT_EQ(model::editing().current_operation, 3);
    EXPECT_FALSE(pressed());
    EXPECT_FALSE(display::view().magnifier_on);
}

TEST_F(MagnifierTest, ItsShortcutOverThePictureOpensTheMagnifierAtOnceWithFastZoom) {
    start();
    model::menu_buttons()[magnifier_button].left_shortcut = 'M';
    const auto type_over_picture = [this] {
        // The position decides where the magnifier opens, so the mouse is placed before the key is
        // typed.
        queue_move({250, 150});
        backend().type_key('M');
        backend().end_batch();
        run();
    };
    settings::settings().fast_zoom = 0;
    type_over_picture();
    EXPECT_FALSE(display::view().magnifier_on);
    EXPECT_EQ(model::editing().current_operation, magnifier_area);
    type_over_picture();  // leaves the choice
    ASSERT_EQ(model::editing().current_operation, 0);
    settings::settings().fast_zoom = 1;
    type_over_picture();
    EXPECT_TRUE(display::view().magnifier_on);
    EXPECT_EQ(model::editing().current_operation, 0);
    EXPECT_NEAR(display::view().magnifier_scroll_x + display::view().magnifier_width / 2, 250, 1);
}

TEST_F(MagnifierTest, AStrokeInTheMagnifierPaintsOnlyInsideThePicture) {
    start();
    // Small enough that the magnifier can show space beyond the right and bottom edges.
    ASSERT_TRUE(pages::new_main_page(true, 20, 16));
    // The page was replaced without the user interface, so the view is fitted to it and the screen
    // redrawn before the mouse is used.
    display::reset_view_for_new_picture();
    display::hide_cursor_and_preview();
    display::redraw_views();
    click_button(magnifier_button, left_click);
    queue_click(5, 5, left_click);
    run();
    ASSERT_TRUE(display::view().magnifier_on);
    // From beyond the picture's right edge, into it, and out past its bottom.
    drag({magnified(30, 4), magnified(10, 4), magnified(10, 40)}, left_click);
    EXPECT_TRUE(model::editing().stroke_in_magnifier);
    // The lines are computed in full and cut afterwards, as cutting the end points first could
    // change their course. What remains is row 4 from column 10 to 19 and column 10 down to row
    // 15, 21 points in all.
    PointSet inside;
    for (const Point& p : joined({line_points({30, 4}, {10, 4}), line_points({10, 4}, {10, 40})}))
        if (p.x < 20 && p.y < 16) inside.insert(p);
    EXPECT_EQ(painted(), inside);
}

}  // namespace
}  // namespace kelvra::tools
