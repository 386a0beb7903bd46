/*
 * Holds a mouse button still over the picture and checks that paint keeps appearing as the main
 * loop goes on, inside a disc round the pointer and in the colour that belongs to the button.
 * Presses, batches and counting checks are queued in order and take effect in run(), so the two
 * counts see the picture at two moments of one press.
 */
#include "tools/spray_operation.h"

#include <gtest/gtest.h>

#include "drawing/spray.h"
#include "model/editing_state.h"
#include "tools/operation_fixture.h"

namespace kelvra::tools {
namespace {

constexpr int spray_button = 5;

using SprayTest = OperationTest;

TEST_F(SprayTest, HeldStillItKeepsAddingPaintInsideItsDisc) {
    start();
    model::editing().back_colour = 9;
    click_button(spray_button, left_click);
    ASSERT_EQ(model::editing().current_operation, 20);
    for (const platform::MouseButton mouse_button : {left_click, right_click}) {
        SCOPED_TRACE(mouse_button == left_click ? "left" : "right");
        fill_picture(0);
        std::size_t early = 0, late = 0;
        queue_move({200, 200});
        backend().press_button(mouse_button);
        backend().end_batch();
        backend().end_batch();
        queue_check([&] { early = painted().size(); });
        for (int i = 0; i < 40; ++i) backend().end_batch();
        queue_check([&] { late = painted().size(); });
        backend().release_button(mouse_button);
        backend().end_batch();
        run();
        EXPECT_GT(early, 0u);
        EXPECT_GT(late, early + 20);
        // Squared distances avoid a root: with a size of 16, r is 8 and a pixel 8 columns away
        // still counts as inside.
        const int r = drawing::spray_settings().size / 2;
        for (const Point& p : painted()) {
            EXPECT_LE((p.x - 200) * (p.x - 200) + (p.y - 200) * (p.y - 200), r * r);
            EXPECT_EQ(pixel(p.x, p.y), mouse_button == left_click ? 15 : 9);
        }
        EXPECT_EQ(model::editing().operation_stack.size, 0);
        EXPECT_TRUE(view_shows_page());
    }
}

}  // namespace
}  // namespace kelvra::tools
