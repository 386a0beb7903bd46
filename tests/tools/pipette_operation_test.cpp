// The pipette, as the user picks colours with it.
#include <gtest/gtest.h>

#include "display/menu_bar.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "support/brush_fixture.h"
#include "support/screen_reading.h"

namespace kelvra::tools {
namespace {

using testing::click_at;
using testing::click_menu_button;
using testing::drag;

constexpr int pipette_button = 22;
constexpr int hide_button = 37;

class PipetteTest : public testing::BrushProgramTest {
protected:
    // The pattern gives each point a colour the tests can compute with pattern(x, y). The square
    // differs from the point paintbrush that the pipette uses, so expect_pipette_left can tell
    // that it was given back.
    void SetUp() override {
        BrushProgramTest::SetUp();
        paint_pattern();
        model::editing().paintbrush.kind = model::paintbrush_square;
    }
    // Back to the operation and the paintbrush before it, and the button let go.
    void expect_pipette_left() {
        EXPECT_EQ(model::editing().current_operation, 0);
        EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_square);
        EXPECT_FALSE(model::menu_buttons()[pipette_button].pressed);
    }
};

TEST_F(PipetteTest, TheLeftButtonTakesTheForeColourAndTheRightOneTheBackColour) {
    click_menu_button(backend(), pipette_button);
    click_at(backend(), {30, 40});
    run();
    EXPECT_EQ(model::editing().fore_colour, pattern(30, 40));
    expect_pipette_left();
    // Taking a colour leaves the pipette, so it has to be chosen again for the second click.
    click_menu_button(backend(), pipette_button);
    click_at(backend(), {31, 40}, platform::MouseButton::right);
    run();
    EXPECT_EQ(model::editing().back_colour, pattern(31, 40));
    expect_pipette_left();
    // The colour box shows both.
    const int top = display::menu_bar().menu_top;
    // The first sample lies in the part of the box that shows the fore colour, the second in the
    // part that shows the back colour.
    EXPECT_EQ(screen(243, top + 4), pattern(30, 40));
    EXPECT_EQ(screen(238, top + 2), pattern(31, 40));
}

TEST_F(PipetteTest, WhileHeldTheColourFollowsTheMouseAndTheStatusLineShowsIt) {
    click_menu_button(backend(), pipette_button);
    backend().move_mouse(10, 10);
    backend().end_batch();
    backend().press_button(platform::MouseButton::left);
    backend().end_batch();
    backend().move_mouse(12, 11);
    backend().end_batch();
    // Noted from inside the script, because the state in the middle of the drag is gone once the
    // run ends.
    bool followed = false, shown = false;
    backend().queue_call([&] {
        followed = model::editing().fore_colour == pattern(12, 11);
        const int row = display::menu_bar().status_row;
        // The colour's number at column 20 beside a swatch of it.
        shown = testing::shows_text(18, row, "X:  12   Y:  11   (") &&
                testing::shows_text(18 + 8 * 20, row, "  " + std::to_string(pattern(12, 11)) + ")") &&
                screen(170, row) == pattern(12, 11);
    });
    // One more move before the release, so the colour kept must come from (20, 5) and not from the
    // (12, 11) seen above.
    backend().move_mouse(20, 5);
    backend().end_batch();
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    run();
    EXPECT_TRUE(followed);
    EXPECT_TRUE(shown);
    EXPECT_EQ(model::editing().fore_colour, pattern(20, 5));
    expect_pipette_left();
}

TEST_F(PipetteTest, AClickBeforeAnyColourWasReadTakesTheColourUnderIt) {
    // With the menu bar hidden nothing reads the colour before the click, and a press and release
    // within one poll give the pipette no step in between.
    click_menu_button(backend(), hide_button);
    // The pipette's button cannot be clicked while the menu bar is hidden, so a key takes its
    // place.
    model::menu_buttons()[pipette_button].left_shortcut = 0x71;  // F2
    backend().move_mouse(50, 60);
    backend().end_batch();
    backend().type_key(0x71);
    backend().press_button(platform::MouseButton::left);
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    // An empty batch, which gives the program another round without new input after the click.
    backend().end_batch();
    run();
    EXPECT_EQ(model::editing().fore_colour, pattern(50, 60));
    expect_pipette_left();
}

TEST_F(PipetteTest, WithTheMenuBarHiddenTakingAndLeavingThePipetteWritesNothingOverThePicture) {
    click_menu_button(backend(), hide_button);
    model::menu_buttons()[pipette_button].left_shortcut = 0x71;  // F2
    backend().move_mouse(50, 60);
    backend().end_batch();
    bool untouched_while_taken = false;
    // Compares the 24 status columns, x 18 to 209, on one screen row with the pattern and stops at
    // the first difference. It is called once with the pipette taken and once after it is left.
    const auto status_row_shows_picture = [this] {
        const int row = display::menu_bar().status_row;
        for (int x = 18; x < 18 + 8 * 24; ++x)
            if (screen(x, row) != pattern(x, row)) return false;
        return true;
    };
    backend().type_key(0x71);
    // Queued between the two key presses: the first takes the pipette and the second leaves it, so
    // this sees the screen in between.
    backend().queue_call([&] { untouched_while_taken = status_row_shows_picture(); });
    backend().type_key(0x71);
    run();
    EXPECT_TRUE(untouched_while_taken);
    EXPECT_TRUE(status_row_shows_picture());
    expect_pipette_left();
}

}  // namespace
}  // namespace kelvra::tools
