// The drawing-mode shortcuts through the main loop.
#include <gtest/gtest.h>

#include "colour/menu_colours.h"
#include "display/menu_bar.h"
#include "effects/drawing_modes.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "settings/keyboard_shortcuts.h"
#include "support/program_fixture.h"

namespace kelvra::app {
namespace {

class ModeShortcutsTest : public testing::ProgramTest {
protected:
    // Writes straight into the shortcut table, so a test depends on no default key. The action
    // number is the table index and the key is kept as one byte.
    void bind(int action, char key) {
        settings::keyboard_shortcuts().special_shortcuts[static_cast<std::size_t>(action)] = static_cast<std::uint8_t>(key);
    }
    void type(char key) {
        backend().type_key(key);
        run();
    }
    // Hides the base run(), so type() and the test bodies come through here as well. A quit
    // request left over from an earlier run is cleared first and cannot carry into the next one.
    void run() {
        model::editing().quit_requested = false;
        ProgramTest::run();
    }
    // The top edge of the drawing modes button: dark while pressed, white while released.
    std::uint8_t modes_button_edge() { return screen(124, display::menu_bar().menu_top + 1); }
};

// Each key is typed twice, on and then off, with both modes on in between. The edge must turn
// white again once neither is left on.
TEST_F(ModeShortcutsTest, SwitchTheModesAndShowTheModesButtonPressedWhileOneIsOn) {
    start();
    const colour::MenuColours& colours = colour::menu_colours();
    bind(57, 'S');  // "Stencil mode"
    bind(55, 'Q');  // "Quick-shade mode"
    ASSERT_EQ(modes_button_edge(), colours.menu_white);
    type('S');
    EXPECT_TRUE(effects::drawing_modes().stencil_on);
    EXPECT_EQ(modes_button_edge(), colours.menu_dark);
    type('Q');
    EXPECT_TRUE(effects::drawing_modes().quick_shade_on);
    EXPECT_EQ(effects::drawing_modes().colour_effect, effects::ColourEffect::quick_shade);
    type('S');
    type('Q');
    EXPECT_FALSE(effects::any_mode_on(effects::drawing_modes()));
    EXPECT_EQ(modes_button_edge(), colours.menu_white);
}

// The mouse stays still while G is typed, so the toggle itself has to move the paintbrush. From
// 13, 21 it goes up to 16, 24; rounding down to multiples of 8 would give 8, 16. The second G must
// bring back the exact mouse position, not the snapped one.
TEST_F(ModeShortcutsTest, GridModeMovesThePaintbrushToTheGridAtOnce) {
    start();
    bind(61, 'G');  // "Grid mode"
    backend().move_mouse(13, 21);
    backend().end_batch();
    run();
    ASSERT_EQ(model::editing().paintbrush_x, 13);
    type('G');
    EXPECT_EQ(model::editing().paintbrush_x, 16);
    EXPECT_EQ(model::editing().paintbrush_y, 24);
    type('G');
    EXPECT_EQ(model::editing().paintbrush_x, 13);
    EXPECT_EQ(model::editing().paintbrush_y, 21);
}

}  // namespace
}  // namespace kelvra::app
