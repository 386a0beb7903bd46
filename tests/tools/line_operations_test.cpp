/*
 * Draws with the three line kinds through the Lines button and scripted mouse events, and compares
 * the page with computed lines. Kind 3 draws one line for a drag, kind 4 chains segments from end
 * to end, and kind 5 draws lines from a fixed centre. Checks can be queued between events, which
 * shows the page or the status line in the middle of a drag while run() plays the script. Kinds 4
 * and 5 stay active between drags until the other button or another tool ends them; the tests then
 * look for an empty operation stack and a clean screen.
 */
#include "tools/line_operations.h"

#include <gtest/gtest.h>

#include <string>

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/skin.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "support/screen_reading.h"
#include "tools/operation_fixture.h"

namespace kelvra::tools {
namespace {

constexpr int lines_button = 4;
constexpr int spray_button = 5;

class LineTest : public OperationTest {
protected:
    // Selects line kind 3, 4 or 5 with the Lines button: its right click steps through them.
    void select_line_kind(int kind) {
        while (model::editing().line_kind != kind) click_button(lines_button, right_click);
        // Needed when the loop had nothing to do: line_kind may already be right while another
        // tool is current. The loop ends only for kinds the button offers, 3 to 5.
        click_button(lines_button, left_click);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(model::editing().current_operation, kind);
    }
    void use_square(int size) {
        model::editing().paintbrush.kind = model::paintbrush_square;
        model::set_paintbrush_size(size, size);
    }
};

TEST_F(LineTest, TheLinesButtonStepsThroughItsKindsAndShowsEachIcon) {
    start();
    const model::MenuButton& b = model::menu_buttons()[lines_button];
    // From the initial kind 3 this goes through the others, back to 3, and on once more.
    for (int kind : {4, 5, 3, 4}) {
        click_button(lines_button, right_click);
        EXPECT_EQ(model::editing().line_kind, kind);
        EXPECT_EQ(model::editing().current_operation, kind);
        display::hide_cursor_and_preview();  // the arrow is over the button
        // The sprites of kinds 3, 4 and 5 are numbers 6, 7 and 8, each icon_size * icon_size
        // pixels long.
        const auto* sprite = &display::skin().button_sprites[static_cast<std::size_t>(kind + 3) * display::icon_size *
                                                             display::icon_size];
        const auto shown = testing::screen_rect(b.x + 1, display::menu_bar().menu_top + b.y + 1, display::icon_size,
                                                display::icon_size);
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), sprite));
    }
}

TEST_F(LineTest, ADragDrawsOneStraightLineFromThePressToTheRelease) {
    start();
    model::editing().back_colour = 9;
    select_line_kind(3);
    struct Case {
        platform::MouseButton mouse_button;
        std::uint8_t colour;
    };
    for (const Case& c : {Case{left_click, 15}, Case{right_click, 9}}) {
        fill_picture(0);
        queue_move({20, 30});
        backend().press_button(c.mouse_button);
        backend().end_batch();
        // The mouse wanders far off before it settles on (160, 125). Only that last point may
        // decide the line, and nothing may remain of the earlier ones.
        for (Point p : {Point{200, 40}, Point{90, 300}, Point{160, 125}}) queue_move(p);
        // While the band is dragged only the screen shows it.
        queue_check([] { EXPECT_TRUE(painted().empty()); });
        backend().release_button(c.mouse_button);
        backend().end_batch();
        run();
        EXPECT_EQ(painted(), line_points({20, 30}, {160, 125}));
        EXPECT_EQ(pixel(20, 30), c.colour);
        EXPECT_TRUE(view_shows_page());
    }
}

TEST_F(LineTest, ALinePressedAndReleasedWithoutMovingStampsOnceWithTheUsersPaintbrush) {
    start();
    select_line_kind(3);
    use_square(3);
    drag({{50, 50}, {50, 50}}, left_click);
    // One stamp of the 3 x 3 square, from (49, 49) to (51, 51).
    EXPECT_EQ(painted().size(), 9u);
    EXPECT_EQ(pixel(49, 49), 15);
    EXPECT_EQ(pixel(51, 51), 15);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_square);
    EXPECT_TRUE(view_shows_page());
}

TEST_F(LineTest, TheStatusLineShowsTheDragRelativeToItsStart) {
    start();
    select_line_kind(3);
    const std::string plus_minus(1, '\xF1');
    queue_move({40, 50});
    backend().press_button(platform::MouseButton::left);
    backend().end_batch();
    // A difference of zero is shown with this character in place of a sign. The check runs inside
    // run(), while the captured string is still alive.
    queue_check([&] { EXPECT_TRUE(testing::status_area_shows("X:" + plus_minus + "   0   Y:" + plus_minus + "   0")); });
    queue_move({70, 38});
    // Counted from the press at (40, 50): 70 - 40 = +30 and 38 - 50 = -12. After the release the
    // position is shown as plain coordinates again.
    queue_check([] { EXPECT_TRUE(testing::status_area_shows("X:+  30   Y:-  12")); });
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    queue_check([] { EXPECT_TRUE(testing::status_area_shows("X:  70   Y:  38")); });
    run();
}

TEST_F(LineTest, KnottedLinesChainSegmentsFromEachEndUntilTheOtherButton) {
    start();
    select_line_kind(4);
    // The second press comes with the mouse elsewhere: its segment still starts at the first end.
    queue_drag({{10, 10}, {30, 12}, {60, 10}}, left_click);
    queue_move({80, 30});
    queue_drag({{90, 40}, {70, 90}}, left_click);
    queue_move({200, 200});
    // The mouse has moved on to (200, 200), but the segment leading there is only a rubber band
    // and must not be on the page.
    queue_check([] {
        EXPECT_EQ(painted(), joined({line_points({10, 10}, {60, 10}), line_points({60, 10}, {70, 90})}));
    });
    queue_drag({{200, 200}}, right_click);
    run();
    EXPECT_EQ(painted(), joined({line_points({10, 10}, {60, 10}), line_points({60, 10}, {70, 90})}));
    EXPECT_EQ(model::editing().operation_stack.size, 0);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_disc);
    EXPECT_TRUE(view_shows_page());
}

TEST_F(LineTest, BothButtonsPressedTogetherCountAsTheRightOneAndGoOnWithAChainTheRightOneBegan) {
    start();
    model::editing().back_colour = 9;
    select_line_kind(4);
    // The right button begins this chain, so it paints with the back colour 9, and the left button
    // becomes the one that ends it.
    queue_drag({{10, 10}, {60, 10}}, right_click);
    queue_move({70, 90});
    backend().press_button(left_click);
    backend().press_button(right_click);
    // Both presses have to be in one batch to count as pressed together; delivered singly, the
    // left one would be seen first and end the chain.
    backend().end_batch();
    backend().release_button(left_click);
    backend().release_button(right_click);
    backend().end_batch();
    queue_move({200, 200});
    queue_drag({{200, 200}}, left_click);
    run();
    EXPECT_EQ(painted(), joined({line_points({10, 10}, {60, 10}), line_points({60, 10}, {70, 90})}));
    EXPECT_EQ(pixel(70, 90), 9);
    EXPECT_EQ(model::editing().operation_stack.size, 0);
    EXPECT_TRUE(view_shows_page());
}

TEST_F(LineTest, RadialLinesRunFromACentrePlacedAtTheFirstRelease) {
    start();
    select_line_kind(5);
    const Point centre{110, 100};
    // The press is at (100, 100) and the release at (110, 100), so the test can tell which of them
    // becomes the centre. Nothing is painted at the press.
    queue_drag({{100, 100}, {105, 98}, centre}, left_click);
    queue_move({150, 100});
    // Unlike a knotted line, this drag leaves a line to each of its three points, not just to the
    // last.
    queue_drag({{150, 100}, {120, 160}, {60, 130}}, left_click);
    queue_move({30, 30});
    queue_drag({{30, 30}}, right_click);
    run();
    EXPECT_EQ(painted(), joined({line_points(centre, {150, 100}), line_points(centre, {120, 160}),
                                 line_points(centre, {60, 130})}));
    EXPECT_EQ(pixel(100, 100), 0);
    EXPECT_EQ(model::editing().operation_stack.size, 0);
    EXPECT_TRUE(view_shows_page());
}

TEST_F(LineTest, ChoosingAnotherToolBetweenSegmentsTakesTheRubberBandAwayAndGivesThePaintbrushBack) {
    start();
    // A key lets the tool change while the mouse stays over the picture, with the rubber band
    // still showing.
    model::menu_buttons()[spray_button].left_shortcut = 'A';
    for (int kind : {4, 5}) {
        SCOPED_TRACE(kind);
        fill_picture(0);
        select_line_kind(kind);
        // Set after the kind is chosen and different from the disc, so the check below proves that
        // the user's own paintbrush returns.
        use_square(5);
        queue_drag({{100, 100}, {140, 120}}, left_click);
        queue_move({40, 200});  // the rubber band follows the mouse
        backend().type_key('A');
        backend().end_batch();
        run();
        EXPECT_EQ(model::editing().current_operation, 20);
        EXPECT_EQ(model::editing().operation_stack.size, 0);
        EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_square);
        EXPECT_TRUE(view_shows_page());
        EXPECT_TRUE(testing::status_area_shows("X:  40   Y: 200"));
    }
}

}  // namespace
}  // namespace kelvra::tools
