#include "tools/freehand_operations.h"

#include <gtest/gtest.h>

#include <set>

#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "tools/operation_fixture.h"

namespace kelvra::tools {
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
    model::editing().back_colour = 9;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill_picture(0);
        for (int i = 0; i < k.kind; ++i) queue_button(freehand_button, right_click);
        drag({a, b, c}, k.mouse_button);
        EXPECT_EQ(model::editing().current_operation, k.kind);
        EXPECT_EQ(painted(), k.expected);
        EXPECT_EQ(pixel(a.x, a.y), k.colour);
        EXPECT_TRUE(view_shows_page());
        EXPECT_TRUE(model::editing().main_modified);
        for (int i = k.kind; i < model::freehand_kind_count && k.kind != 0; ++i) queue_button(freehand_button, right_click);
        run();
    }
}

TEST_F(FreehandTest, AStrokeThatDoesNotMoveStampsOnce) {
    start();
    model::editing().paintbrush.kind = model::paintbrush_square;
    model::set_paintbrush_size(3, 3);
    drag({{100, 100}, {100, 100}}, left_click);
    EXPECT_EQ(painted(), (PointSet{{99, 99}, {100, 99}, {101, 99}, {99, 100}, {100, 100}, {101, 100}, {99, 101},
                                   {100, 101}, {101, 101}}));
}

// The window system hands over together what came since the last pump: the last moves of a quick
// stroke arrive with the release, the first ones with the press. The stroke still runs from where
// the button went down to where it was let go.
TEST_F(FreehandTest, AQuickStrokeRunsFromWhereTheButtonWentDownToWhereItWasLetGo) {
    struct Case {
        const char* name;
        int moves_with_press;    // the first moves, in the pump of the press
        int moves_with_release;  // the last moves, in the pump of the release
    };
    const Case cases[] = {
        {"each event in a pump of its own", 0, 0}, {"the last move with the release", 0, 1},
        {"the last four moves with the release", 0, 4}, {"the first four moves with the press", 4, 0},
        {"everything in one pump", 20, 0},
    };
    const Point from{100, 100}, to{300, 200};
    constexpr int moves = 20;
    start();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill_picture(0);
        queue_move(from);
        backend().press_button(left_click);
        for (int i = 1; i <= moves; ++i) {
            if (i > k.moves_with_press && i <= moves - k.moves_with_release + 1) backend().end_batch();
            backend().move_mouse(from.x + (to.x - from.x) * i / moves, from.y + (to.y - from.y) * i / moves);
        }
        if (k.moves_with_release == 0) backend().end_batch();
        backend().release_button(left_click);
        backend().end_batch();
        run();
        const PointSet points = painted();
        std::set<int> columns;
        for (const Point& p : points) columns.insert(p.x);
        EXPECT_EQ(pixel(from.x, from.y), 15);
        EXPECT_EQ(pixel(to.x, to.y), 15);
        EXPECT_EQ(*columns.begin(), from.x);
        EXPECT_EQ(*columns.rbegin(), to.x);
        EXPECT_EQ(columns.size(), static_cast<std::size_t>(to.x - from.x + 1)) << "a gap in the line";
        EXPECT_TRUE(view_shows_page());
    }
}

TEST_F(FreehandTest, UndoAfterAStrokeGivesThePictureBack) {
    start();
    fill_picture(3);
    drag({{10, 10}, {200, 100}}, left_click);
    drag({{10, 50}, {200, 50}}, right_click);
    ASSERT_FALSE(painted(3).empty());
    click_button(undo_button, left_click);
    EXPECT_EQ(painted(3), line_points({10, 10}, {200, 100}));
    click_button(undo_button, left_click);
    EXPECT_TRUE(painted(3).empty());
    EXPECT_TRUE(view_shows_page());
}

}  // namespace
}  // namespace kelvra::tools
