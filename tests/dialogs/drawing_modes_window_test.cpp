// The "Drawing modes (effects)" window opened from its menu button.
#include "dialogs/drawing_modes_window.h"

#include <gtest/gtest.h>

#include "colour/menu_colours.h"
#include "dialogs/window_fixture.h"
#include "display/menu_bar.h"
#include "display/skin.h"
#include "effects/drawing_modes.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "settings/settings.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

// Function keys have consecutive codes, so f1 + mode is the key of that mode: f1 + 7 is 0x77,
// which switches Sieve.
constexpr int escape = 27, enter = 13, f1 = 0x70, numpad_decimal = 0x6E;
// The 270 x 171 window at (185, 154); mode k's button at (7, 19 + 19 k) or (153, 19 + 19 (k - 5)),
// the mirrors' below them at (7, 114) and (153, 114).
constexpr int wx = 185, wy = 154;
// These continue the run from f1 into the two mirrors: 0x70 + 10 is 0x7A and 0x70 + 11 is 0x7B.
constexpr int f11 = 0x7A, f12 = 0x7B;

// Modes 0 to 4 stand on the left and 5 to 9 on the right. The horizontal mirror is numbered after
// them but stands on the left, so it needs its own test; the vertical one falls to the right like
// any mode from 5 up.
bool left_column(int mode) { return mode < 5 || mode == window_modes::horizontal_mirror; }
// Mode 7 gives 7 % 5, row 2 of its column. Both mirrors share row 5, and without the first case
// the remainder would put them back among the modes' own rows.
int row_of(int mode) { return mode >= mode_count ? 5 : mode % 5; }
// The last 8 moves from the button's corner to a point inside it, where a click lands. For mode 7
// that is x = 185 + 153 + 8 = 346 and, below, y = 154 + 19 + 38 + 8 = 219.
int mode_button_x(int mode) { return wx + (left_column(mode) ? 7 : 153) + 8; }
int mode_button_y(int mode) { return wy + 19 + 19 * row_of(mode) + 8; }

class DrawingModesWindowTest : public testing::EffectWindowTest {
protected:
    // Scripts the click that opens the window. Nothing is to be expected of it before a check()
    // placed after it, or before run() has played the script.
    void open() { press_menu_button(model::drawing_modes_button); }
    // Label and state of a mode as the window shows them.
    static ::testing::AssertionResult shows_state(int mode, const char* label, bool on) {
        const auto& c = colour::menu_colours();
        // The label starts 23 pixels right of its button in either column (7 + 23 = 30, 153 + 23 =
        // 176) and 5 below the button's top.
        const int x = wx + (left_column(mode) ? 30 : 176), y = wy + 24 + 19 * row_of(mode);
        const std::uint8_t ink = on ? c.menu_white : c.menu_black;
        // A wrong label is returned at once, so the failure tells of the label and not of the
        // state after it.
        if (auto r = testing::shows_text_in(x, y, label, ink, c.menu_light); !r) return r;
        // The state follows seven characters of 8 pixels, the length of "Q-shade" or "Stencil".
        // ":ON " carries a blank so that it covers the last letter of an earlier ":OFF".
        return testing::shows_text_in(x + 56, y, on ? ":ON " : ":OFF", ink, c.menu_light);
    }
    // The top edge of the drawing modes button: dark while it shows pressed.
    std::uint8_t modes_button_edge() { return screen(124, display::menu_bar().menu_top + 1); }
};

TEST_F(DrawingModesWindowTest, ShowsTheTenModesAndEscapeLeavesTheScreenAsItWas) {
    // The mouse rests on the button first, so that its hover text is on the status line before too.
    backend().move_mouse(130, display::menu_bar().menu_top + 8);  // where press_menu_button clicks
    backend().end_batch();
    run();
    const std::vector<std::uint8_t> before = screen_contents();
    open();
    check([] {
        const char* labels[] = {"Shade", "Q-shade", "Transp.", "Smooth", "Smear",  "Stencil",
                                "Mask",  "Sieve",   "Grid",    "Tiling", "H-mirr.", "V-mirr."};
        // The count takes in the two mirrors after the ten modes, so the labels above must stay in
        // mode order with the mirrors last.
        for (int mode = 0; mode < window_switch_count; ++mode)
            EXPECT_TRUE(shows_state(mode, labels[mode], false)) << mode;
        EXPECT_TRUE(testing::shows_text(wx + 159, wy + 153, "YES"));
        const auto& c = colour::menu_colours();
        EXPECT_TRUE(testing::shows_text_in(wx + 12, wy + 136, "Click: Left:Switch / Right:Edit", c.menu_white,
                                           c.menu_light));
        // Each button shows its mode's icon; Tiling's is the skin's tenth, the mirrors' the two after.
        const display::Skin& skin = display::skin();
        for (int mode = 0; mode < window_switch_count; ++mode) {
            // Taking off the 8 gives the button's corner again, and the 1 steps over its edge to
            // the first icon pixel: (193, 174) for mode 0.
            const int x = mode_button_x(mode) - 8 + 1, y = mode_button_y(mode) - 8 + 1;
            // All pixels are gathered into one result, so a wrong icon is reported once and not
            // once for each pixel.
            bool same = true;
            for (int row = 0; row < display::icon_size; ++row)
                for (int column = 0; column < display::icon_size; ++column)
                    same = same && platform::frame_buffer_row(y + row)[x + column] ==
                                       skin.effect_icons[static_cast<std::size_t>((mode * display::icon_size + row) *
                                                                                      display::icon_size +
                                                                                  column)];
            EXPECT_TRUE(same) << "icon of mode " << mode;
        }
    });
    key(escape);
    run();
    EXPECT_FALSE(ui::windows().open);
    // The copy was taken before the window opened, so this finds any pixel that closing failed to
    // restore.
    EXPECT_EQ(first_difference(screen_contents(), before), "");
    EXPECT_EQ(model::menu_buttons()[model::drawing_modes_button].pressed, 0);
}

TEST_F(DrawingModesWindowTest, TheTilingIconIsItsOwn) {
    const display::Skin& skin = display::skin();
    // Icons lie one after another, each icon_size rows of icon_size bytes, so icon n starts at n *
    // icon_size * icon_size.
    const auto icon = [&](int n) {
        const auto first = skin.effect_icons.begin() + n * display::icon_size * display::icon_size;
        return std::vector<std::uint8_t>(first, first + display::icon_size * display::icon_size);
    };
    const std::vector<std::uint8_t> tiling = icon(9);
    EXPECT_NE(tiling, icon(8));
    // A blank icon would also differ from Grid's, so some black ink is asked for as well.
    EXPECT_NE(std::count(tiling.begin(), tiling.end(), colour::menu_colours().menu_black), 0);
}

TEST_F(DrawingModesWindowTest, LeftClicksAndFunctionKeysSwitchRightClicksOpenTheModesWindow) {
    open();
    click(mode_button_x(5), mode_button_y(5));  // Stencil
    key(f1);                                    // Shade
    check([] {
        EXPECT_TRUE(effects::drawing_modes().stencil_on);
        EXPECT_EQ(effects::drawing_modes().colour_effect, effects::ColourEffect::shade);
        EXPECT_TRUE(shows_state(0, "Shade", true));
        EXPECT_TRUE(shows_state(5, "Stencil", true));
    });
    click(mode_button_x(4), mode_button_y(4), platform::MouseButton::right);  // Smear has no window: it switches
    check([] {
        EXPECT_TRUE(ui::windows().open);
        EXPECT_TRUE(effects::drawing_modes().smear_on);
        // Smear was switched on while Shade was on, and the two do not stay on together: the later
        // one wins.
        EXPECT_FALSE(effects::drawing_modes().shade_on);
        EXPECT_TRUE(shows_state(0, "Shade", false));
        EXPECT_TRUE(shows_state(4, "Smear", true));
    });
    key(numpad_decimal);  // All off
    check([] { EXPECT_FALSE(effects::any_mode_on(effects::drawing_modes())); });
    click(mode_button_x(8), mode_button_y(8), platform::MouseButton::right);  // Grid's window
    check([] {
        // The modes window is 270 wide, so a width of 133 shows that another window has taken its
        // place.
        EXPECT_EQ(ui::windows().window_width, 133);
        EXPECT_TRUE(ui::windows().outer.empty()) << "the modes window is closed first";
    });
    key(enter);  // OK: Grid on
    run();
    EXPECT_FALSE(ui::windows().open) << "the modes window does not come back";
    EXPECT_TRUE(effects::drawing_modes().grid_on);
    EXPECT_EQ(modes_button_edge(), colour::menu_colours().menu_dark);
}

TEST_F(DrawingModesWindowTest, TheMirrorsSwitchByEitherClickOrTheirKeysAndKeepTheButtonPressed) {
    open();
    key(f11);  // the horizontal mirror
    click(mode_button_x(window_modes::vertical_mirror), mode_button_y(window_modes::vertical_mirror));
    check([] {
        const effects::DrawingModes& m = effects::drawing_modes();
        EXPECT_TRUE(m.mirror_horizontal_on);
        EXPECT_TRUE(m.mirror_vertical_on);
        // The mirror was switched on without an axis being chosen, so it stands at the centre.
        EXPECT_EQ(m.mirror_sum_x, effects::centre_mirror_axis);
        EXPECT_TRUE(shows_state(window_modes::horizontal_mirror, "H-mirr.", true));
        EXPECT_TRUE(shows_state(window_modes::vertical_mirror, "V-mirr.", true));
    });
    key(f12);  // the vertical mirror off again
    // F11 left this mirror on, so the first right click switches it off and the second on again,
    // with the window open throughout.
    click(mode_button_x(window_modes::horizontal_mirror), mode_button_y(window_modes::horizontal_mirror), testing::right_button);
    click(mode_button_x(window_modes::horizontal_mirror), mode_button_y(window_modes::horizontal_mirror), testing::right_button);
    check([] {
        const effects::DrawingModes& m = effects::drawing_modes();
        EXPECT_TRUE(ui::windows().open) << "a mirror has no window of its own";
        EXPECT_FALSE(m.mirror_vertical_on);
        EXPECT_TRUE(m.mirror_horizontal_on) << "switched off and on again by the right button";
        EXPECT_TRUE(shows_state(window_modes::vertical_mirror, "V-mirr.", false));
    });
    key(enter);
    run();
    EXPECT_EQ(modes_button_edge(), colour::menu_colours().menu_dark) << "a mirror on keeps the button pressed";
    open();
    key(numpad_decimal);  // All off switches the mirrors off too
    key(enter);
    run();
    EXPECT_FALSE(effects::drawing_modes().mirror_horizontal_on);
    EXPECT_EQ(modes_button_edge(), colour::menu_colours().menu_white);
}

TEST_F(DrawingModesWindowTest, TheButtonStaysPressedWhileAModeIsOn) {
    const auto& c = colour::menu_colours();
    open();
    key(f1 + 7);  // Sieve
    key(enter);   // Close
    run();
    EXPECT_TRUE(effects::drawing_modes().sieve_on);
    EXPECT_EQ(modes_button_edge(), c.menu_dark);
    // The pressed state is checked in the model as well as on the screen, since the drawn edge and
    // the stored flag could part.
    EXPECT_EQ(model::menu_buttons()[model::drawing_modes_button].pressed, 1);
    open();
    // The same key switches Sieve off again, which leaves no mode on to hold the button down.
    key(f1 + 7);
    key(enter);
    run();
    EXPECT_EQ(modes_button_edge(), c.menu_white);
    EXPECT_EQ(model::menu_buttons()[model::drawing_modes_button].pressed, 0);
}

TEST_F(DrawingModesWindowTest, FeedbackSwitchesTheSettingAtOnce) {
    // The key below flips the setting, so the 0 and the " NO" expected later hold only from a
    // start at 1.
    ASSERT_EQ(settings::settings().fx_feedback, 1);
    open();
    key('F');
    check([] {
        EXPECT_EQ(settings::settings().fx_feedback, 0);
        // The leading blank makes the word as wide as "YES", so nothing of the old word is left
        // beside it.
        EXPECT_TRUE(testing::shows_text(wx + 159, wy + 153, " NO"));
    });
    key(escape);
    run();
    // Escape closes the window but does not take the switch back.
    EXPECT_EQ(settings::settings().fx_feedback, 0);
}

}  // namespace
}  // namespace kelvra::dialogs
