/*
 * Checks the operation engine from two sides: most tests call its functions directly, while the
 * stroke test sends scripted keys and mouse events through the backend. Either way the results are
 * read from the shared state in model::editing(), which holds the current and previous operation,
 * the value stack, the paintbrush kind and the hide flags. start_operation moves from one
 * operation to the next and return_to_previous_operation goes back down a chain of temporary ones.
 * The fixture tests call start() before anything else; the last test builds the operation table
 * itself.
 */
#include "tools/operation_engine.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "model/editing_state.h"
#include "model/page_memory.h"
#include "settings/settings.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::tools {
namespace {

using OperationEngineTest = testing::ProgramTest;

// Turns a status line column into a screen x: columns are 8 pixels wide and column 0 begins at 18,
// so column 2 is at 34 and column 12 at 114.
int status_x(int column) { return 18 + 8 * column; }

TEST_F(OperationEngineTest, RelativeCoordinatesShowTheSignedDistanceFromTheOrigin) {
    start();
    display::hide_cursor_and_preview();
    const std::string plus_minus(1, '\xF1');
    struct Case {
        int x, y;
        std::string x_text, y_text;
    };
    // The origin is (10, 10), so x 7 gives -3, and y 12345 gives 12335, of which four digits fit:
    // 2335. A distance of zero takes plus_minus in place of a sign.
    const Case cases[] = {
        {7, 10, "-   3", plus_minus + "   0"},
        {12, 1, "+   2", "-   9"},
        {10, 12345, plus_minus + "   0", "+2335"},  // a number wider than its field keeps its lowest digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x_text + c.y_text);
        model::editing().paintbrush_x = c.x;
        model::editing().paintbrush_y = c.y;
        show_relative_coordinates(10, 10);
        EXPECT_TRUE(testing::shows_text(status_x(2), display::menu_bar().status_row, c.x_text));
        EXPECT_TRUE(testing::shows_text(status_x(12), display::menu_bar().status_row, c.y_text));
    }
    // With absolute coordinates it is the plain position.
    settings::settings().coordinates = 0;
    display::draw_status_template();
    model::editing().paintbrush_x = 7;
    model::editing().paintbrush_y = 10;
    // The origin passed is the same as before, yet 7 and 10 are expected rather than -3 and 0.
    show_relative_coordinates(10, 10);
    EXPECT_TRUE(testing::status_area_shows("X:   7   Y:  10"));
}

TEST_F(OperationEngineTest, TemporaryOperationsReturnDownTheirChainAndNeverToTheOneLeft) {
    start();
    struct Case {
        const char* name;
        std::vector<int> started;
        std::vector<int> returns;  // where each return lands
    };
    // Each row runs `started` in order, then checks where successive returns land. After {4, 16,
    // 17, 16} a single return must reach 4: neither 17 nor the first 16 may come back. The second
    // 3 in the first row shows that a return from an ordinary operation stays there.
    const Case cases[] = {
        {"grab during the pipette returns to the pipette", {3, 16, 14}, {16, 3, 3}},
        {"magnifier area during the pipette", {0, 16, 17}, {16, 0}},
        {"the pipette again from the magnifier area", {4, 16, 17, 16}, {4}},
        {"an ordinary operation ends the chain", {0, 16, 5, 17}, {5, 5}},
        {"the same temporary twice", {2, 29, 29}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n : c.started) start_operation(n);
        EXPECT_EQ(model::editing().current_operation, c.started.back());
        for (int expected : c.returns) {
            return_to_previous_operation();
            EXPECT_EQ(model::editing().current_operation, expected);
            // On an ordinary operation the previous one equals the current one, which is why a
            // further return goes nowhere else.
            if (!is_temporary_operation(expected)) {
                EXPECT_EQ(model::editing().previous_operation, expected);
            }
        }
    }
    start_operation(0);
    start_operation(16);
    start_operation(14);
    // With 16 and then 14 taken from operation 0, the previous operation is the one directly
    // below, 16, not the 0 at the bottom.
    EXPECT_EQ(model::editing().previous_operation, 16);
}

// Kept at namespace scope because the hook below captures nothing and so cannot reach a local of
// the test.
int abandon_calls = 0;

TEST_F(OperationEngineTest, StartingAnotherOperationUnderWayGivesBackWhatItChanged) {
    start();
    abandon_calls = 0;
    // The expectations inside the hook count only if it is called, which the check of
    // abandon_calls proves.
    set_abandon_hook(3, [] {
        ++abandon_calls;
        EXPECT_EQ(model::editing().operation_stack.size, 5);  // the hook still sees the stack
        EXPECT_FALSE(display::cursor().shown);
    });
    // These are the values to be given back; each is changed after operation 3 starts, so a
    // missing restore shows.
    model::editing().paintbrush.kind = model::paintbrush_square;
    model::editing().hide_cursor = false;
    start_operation(3);
    force_point_paintbrush();
    override_hide_cursor(true);
    model::editing().hide_paintbrush_preview = true;
    for (int v : {1, 2, 3, 4, 5}) push(v);
    start_operation(0);
    EXPECT_EQ(abandon_calls, 1);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_square);
    EXPECT_FALSE(model::editing().hide_cursor);
    EXPECT_FALSE(model::editing().hide_paintbrush_preview);
    EXPECT_EQ(model::editing().operation_stack.size, 0);
    EXPECT_EQ(model::editing().current_operation, 0);
    // Nothing under way: nothing to give back.
    model::editing().paintbrush.kind = model::paintbrush_disc;
    // The square given back in the first round must not be put over the disc chosen since.
    start_operation(3);
    EXPECT_EQ(abandon_calls, 1);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_disc);
}

TEST_F(OperationEngineTest, AStrokeThatGetsNoBackupIsAbandonedAndLeavesNothingBehind) {
    start();
    model::menu_buttons()[4].left_shortcut = 'L';  // Lines
    model::editing().paintbrush.kind = model::paintbrush_square;
    backend().type_key('L');
    backend().end_batch();
    backend().move_mouse(100, 100);
    backend().end_batch();
    // Too little is free for a backup of the page, so the stroke begun by the press cannot go on.
    backend().memory = model::memory_reserve + 1000;
    backend().press_button(platform::MouseButton::left);
    backend().end_batch();
    bool told = false;
    // Looked up from inside the script, because the Return key further down closes the message
    // before the run ends.
    backend().queue_call([&] { told = testing::shows_text(212 + 36, 202 + 3, "Not enough memory!"); });
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    backend().type_key(platform::vk_return);
    backend().end_batch();
    // A move after the message is closed: a stroke still alive would draw or preview towards (120,
    // 110).
    backend().move_mouse(120, 110);
    backend().end_batch();
    run_until_script_ends();
    EXPECT_TRUE(told);
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(model::editing().current_operation, 3);
    EXPECT_EQ(model::editing().operation_stack.size, 0);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_square);
    EXPECT_FALSE(model::editing().main_modified);
    display::hide_cursor_and_preview();
    // The square from 90 to 129 takes in both the press at (100, 100) and the last mouse position.
    // The cursor is hidden first, or its own pixels would count.
    for (int y = 90; y < 130; ++y)
        for (int x = 90; x < 130; ++x) ASSERT_EQ(screen(x, y), 0) << x << ", " << y;
}

// peek and poke count down from the top: after 10, 20 and 30 are pushed, offset 0 is 30 and offset
// 2 is 10. poke(1, 25) replaces the 20, so the pops give 30, 25, 10.
TEST_F(OperationEngineTest, StackValuesAreReadAndRewrittenBelowTheTop) {
    start();
    for (int v : {10, 20, 30}) push(v);
    EXPECT_EQ(peek(0), 30);
    EXPECT_EQ(peek(2), 10);
    poke(1, 25);
    EXPECT_EQ(pop(), 30);
    EXPECT_EQ(pop(), 25);
    EXPECT_EQ(pop(), 10);
}

TEST(OperationStack, AStepThatLeavesASizeWithoutStepsIsCaughtInDebugBuilds) {
    app::reset_program_state();
    build_operation_table();
    // The step belongs to stack size 0 of operation 30 and pushes one value, which leaves size 1,
    // where the operation has no step.
    const StepRow row{30, platform::MouseButton::left, 0, false, [] { push(1); }};
    add_steps(operation_table(), std::span(&row, 1));
    start_operation(30);
    platform::input().mouse_buttons = platform::MouseButton::left;
    // Without debug checks the statement simply runs in this process, so the reset after it also
    // clears the value it pushed.
    EXPECT_DEBUG_DEATH(run_current_step(), "has_steps_at");
    app::reset_program_state();
}

}  // namespace
}  // namespace kelvra::tools
