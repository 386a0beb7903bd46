/*
 * Runs freehand strokes through simulated mouse and button events and compares the changed pixels
 * with point sets built by line_points. Right clicks on the freehand button choose the kind of
 * stroke, the drag paints it, and the checks then cover the page, the view and the undo button.
 * Comparing painted() works because the page starts in one known colour.
 */
#include "drawing/freehand_operations.h"

#include <gtest/gtest.h>

#include "core/editing_state.h"
#include "drawing/operation_fixture.h"

namespace kelvra::drawing {
namespace {

constexpr int freehand_button = 2;
constexpr int undo_button = 30;

using FreehandTest = OperationTest;

TEST_F(FreehandTest, AStrokePaintsTheButtonsColourAlongTheMousePath) {
    struct Case {
        const char* name;
        int kind;  // how many right clicks on the freehand button
        int mouse_button;
        PointSet expected;
        std::uint8_t colour;
    };
    const Point a{10, 10}, b{40, 22}, c{41, 60};
    const Case cases[] = {
        {"continuous, left", 0, left_click, joined({line_points(a, b), line_points(b, c)}), 15},
        {"continuous, right", 0, right_click, joined({line_points(a, b), line_points(b, c)}), 9},
        {"discontinuous", 1, left_click, {a, b, c}, 15},
        {"dot", 2, left_click, {a}, 15},
    };
    start();
    core::editing().back_colour = 9;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill_picture(0);
        // The clicks are queued ahead of the drag, so the kind has changed before the press.
        for (int i = 0; i < k.kind; ++i) queue_button(freehand_button, right_click);
        drag({a, b, c}, k.mouse_button);
        EXPECT_EQ(core::editing().current_operation, k.kind);
        EXPECT_EQ(painted(), k.expected);
        EXPECT_EQ(pixel(a.x, a.y), k.colour);
        EXPECT_TRUE(view_shows_page());
        EXPECT_TRUE(core::editing().main_modified);
        // The kinds wrap round after three clicks: kind 1 gets two more and kind 2 one more, which
        // brings the tool back to kind 0 for the next case.
        for (int i = k.kind; i < 3 && k.kind != 0; ++i) queue_button(freehand_button, right_click);
        run();
    }
}

TEST_F(FreehandTest, AStrokeThatDoesNotMoveStampsOnce) {
    start();
    core::editing().paintbrush.kind = core::paintbrush_square;
    core::set_paintbrush_size(3, 3);
    drag({{100, 100}, {100, 100}}, left_click);
    EXPECT_EQ(painted(), (PointSet{{99, 99}, {100, 99}, {101, 99}, {99, 100}, {100, 100}, {101, 100}, {99, 101},
                                   {100, 101}, {101, 101}}));
}

TEST_F(FreehandTest, UndoAfterAStrokeGivesThePictureBack) {
    start();
    fill_picture(3);
    drag({{10, 10}, {200, 100}}, left_click);
    drag({{10, 50}, {200, 50}}, right_click);
    ASSERT_FALSE(painted(3).empty());
    click_button(undo_button, left_click);
    // The strokes cross near x = 94, so the first undo must also keep the pixels of the first
    // stroke at the crossing.
    EXPECT_EQ(painted(3), line_points({10, 10}, {200, 100}));
    click_button(undo_button, left_click);
    EXPECT_TRUE(painted(3).empty());
    EXPECT_TRUE(view_shows_page());
}

}  // namespace
}  // namespace kelvra::drawing
