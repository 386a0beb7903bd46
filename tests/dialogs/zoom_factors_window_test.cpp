/*
 * Opens the zoom factor window with a right click on the magnifier button and answers it by key or
 * mouse. open_and_answer queues that click, lets the test queue its answer and then runs the
 * script, so results are checked after the window has closed. What can only be seen while it is
 * open is recorded by a call queued before the answer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "colour/menu_colours.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

constexpr int f1 = 0x70;
constexpr int magnifier_x = 148, magnifier_y = 436 + 8;  // the "Magnify mode / Menu" button
// "Zoom factors" is 141 x 114 at (249, 183); the factor buttons are 27 x 14 at x 9, 41, 73, 105
// and y 25, 45, 65.
constexpr int wx = 249, wy = 183;

class ZoomFactorsTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
    void open_and_answer(const std::function<void()>& answer) {
        click(magnifier_x, magnifier_y, platform::MouseButton::right);
        answer();
        run();
    }
};

TEST_F(ZoomFactorsTest, AFactorKeyChoosesItAndTheCurrentFactorCannotBeChosen) {
    bool current_inactive = false;
    open_and_answer([&] {
        // The flag is captured by reference, as the script runs before open_and_answer returns. It
        // starts false, so a call that did not run fails the test.
        backend().queue_call([&] {
            const auto& c = colour::menu_colours();
            // "x4" is drawn in the inactive colour; "x5" beside it is active.
            current_inactive = testing::shows_text_in(wx + 73 + 6, wy + 25 + 3, "x4", c.menu_dark, c.menu_light) &&
                               testing::shows_text(wx + 105 + 6, wy + 25 + 3, "x5");
        });
        // F3 asks for x4, which is in use, so the window stays open and F6 can still choose x8.
        backend().type_key(f1 + 2);  // x4, the factor in use
        backend().type_key(f1 + 5);  // x8
    });
    EXPECT_TRUE(current_inactive);
    EXPECT_EQ(display::view().zoom, 8);
    EXPECT_EQ(display::view().zoom_index, 5);
    EXPECT_FALSE(ui::windows().open);
}

TEST_F(ZoomFactorsTest, CancelLeavesTheFactorAndLetsTheButtonGo) {
    open_and_answer([&] { backend().type_key(0x1B); });
    EXPECT_EQ(display::view().zoom, 4);
    EXPECT_EQ(model::menu_buttons()[model::magnifier_button].pressed, 0);
}

TEST_F(ZoomFactorsTest, AFactorClickedWhileMagnifyingLaysTheMagnifierOutAboveTheMenuBar) {
    display::magnifier_on_at(100, 100);
    open_and_answer([&] { click(wx + 9 + 10, wy + 25 + 7); });  // x2
    const display::View& v = display::view();
    EXPECT_EQ(v.zoom, 2);
    EXPECT_TRUE(v.magnifier_on);
    // At x2 the 436 rows above the menu bar show 218 picture rows.
    EXPECT_EQ(v.magnifier_height, 436 / 2) << "the views end at the menu bar, not at the window's screen bottom";
    EXPECT_EQ(v.limit_bottom, 435);
}

}  // namespace
}  // namespace kelvra::dialogs
