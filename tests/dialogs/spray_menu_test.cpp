// The "Spray" window opened from the spray button's right click.
#include "dialogs/spray_menu.h"

#include <gtest/gtest.h>

#include "dialogs/window_fixture.h"
#include "drawing/spray.h"
#include "model/editing_state.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

// The 226 x 170 window at (207, 155): the grid at (7, 56), the flow shown at (196, 130), the flow
// scroller at (178, 62), the fields: size (186, 23), delay (194, 37), mono flow (111, 22), init
// (111, 38).
constexpr int wx = 207, wy = 155;
constexpr int spray_button = 5, spray_operation = 20;
constexpr int enter = 13, escape = 27, tab = 9;
constexpr int numpad_multiply = 0x6A, numpad_plus = 0x6B, numpad_minus = 0x6D, numpad_divide = 0x6F;

class SprayMenuTest : public testing::EffectWindowTest {
protected:
    void open() { press_menu_button(spray_button, platform::MouseButton::right); }
    void click_colour(int c, platform::MouseButton button = testing::left_button) {
        // The grid has 16 colours to a column, 10 x 5 pixels each: colour 7 is clicked at (222,
        // 251).
        click(wx + 7 + 8 + 10 * (c >> 4), wy + 56 + 5 + 5 * (c & 15), button);
    }
    void expect_flow(int colour, int flow) {
        // Looks at the stored flow and at the number on the screen while the window is open. The
        // number is two characters wide, so a flow of 0 is looked for as " 0".
        check([=] {
            EXPECT_EQ(drawing::spray_settings().flow[static_cast<std::size_t>(colour)], flow);
            EXPECT_TRUE(testing::shows_text(wx + 196, wy + 130, std::string(flow < 10 ? " " : "") + std::to_string(flow)));
        });
    }
};

TEST(SprayFlows, TheFlowButtonsKeepEveryFlowBetween0And49) {
    struct Case {
        void (*operation)(drawing::SpraySettings&);
        std::array<int, 6> before, after;
    };
    // A flow of 0 stays 0 in all four, so these buttons give no flow to a colour without one.
    // Other flows stop at 1 and 49: doubling 25 gives 49 and not 50, halving 1 gives 1, and
    // halving 3 rounds down to 1.
    const Case cases[] = {
        {flows_plus_one, {0, 1, 30, 48, 49, 2}, {0, 2, 31, 49, 49, 3}},
        {flows_minus_one, {0, 1, 30, 48, 49, 2}, {0, 1, 29, 47, 48, 1}},
        {flows_doubled, {0, 1, 30, 24, 25, 2}, {0, 2, 49, 48, 49, 4}},
        {flows_halved, {0, 1, 30, 3, 49, 2}, {0, 1, 15, 1, 24, 1}},
    };
    for (const Case& c : cases) {
        drawing::SpraySettings spray;
        for (std::size_t i = 0; i < c.before.size(); ++i) spray.flow[i] = static_cast<std::uint8_t>(c.before[i]);
        c.operation(spray);
        for (std::size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(spray.flow[i], c.after[i]) << c.before[i];
    }
}

TEST_F(SprayMenuTest, FlowsSetInTheWindowStayAndSelectTheSpray) {
    open();
    type_number(wx + 111, wy + 38, 10);  // init flow
    click_colour(7);                     // a colour without flow gets the init flow
    expect_flow(7, 10);
    // Flow 10 is doubled to 20, goes to 21, back to 20 and is halved to 10, so the four keys
    // cancel out.
    key(numpad_multiply);
    expect_flow(7, 20);
    key(numpad_plus);
    key(numpad_minus);
    key(numpad_divide);
    expect_flow(7, 10);
    click(wx + 178 + 5, wy + 62 + 5);  // the scroller's up arrow: one more
    expect_flow(7, 11);
    // The left click gives colour 9 a flow, so that the right click has something to take away.
    click_colour(9);
    click_colour(9, platform::MouseButton::right);  // the right button takes the flow away
    expect_flow(9, 0);
    // Tab turns mono off; it is on to begin with, as the cancel test shows.
    key(tab);
    key(enter);
    run();
    const drawing::SpraySettings& spray = drawing::spray_settings();
    EXPECT_EQ(spray.flow[7], 11);
    EXPECT_EQ(spray.flow[9], 0);
    EXPECT_FALSE(spray.mono);
    EXPECT_EQ(model::editing().current_operation, spray_operation);
    // Opened again, the window shows the flow it kept.
    open();
    // Colour 7 already has a flow, so this click selects it and does not reset it to the init flow
    // of 10.
    click_colour(7);
    expect_flow(7, 11);
    key(escape);
    run();
    EXPECT_EQ(drawing::spray_settings().flow[7], 11);
}

TEST_F(SprayMenuTest, FieldsAreKeptInsideTheirLimits) {
    struct Case {
        int x, y, typed;
        int drawing::SpraySettings::*value;
        int kept;
    };
    // Each row types a number beyond one end of a field's range; the pointer to member tells which
    // setting must hold the limit instead.
    const Case cases[] = {
        {186, 23, 0, &drawing::SpraySettings::size, 1},
        {186, 23, 999, &drawing::SpraySettings::size, 256},
        {194, 37, 50, &drawing::SpraySettings::delay, 10},
        {111, 22, 0, &drawing::SpraySettings::mono_flow, 1},
        {111, 38, 60, &drawing::SpraySettings::init_flow, 49},
    };
    for (const Case& c : cases) {
        // The settings outlive a window, so each round begins from the defaults.
        drawing::reset_spray_settings();
        open();
        type_number(wx + c.x, wy + c.y, c.typed);
        key(enter);
        run();
        EXPECT_EQ(drawing::spray_settings().*c.value, c.kept) << c.typed;
    }
}

TEST_F(SprayMenuTest, CancelGivesBackEveryValue) {
    // Set before the window opens, so it belongs to the values Cancel has to bring back.
    drawing::spray_settings().flow[3] = 12;
    open();
    key('C');
    key(tab);
    type_number(wx + 186, wy + 23, 5);
    key(escape);
    run();
    const drawing::SpraySettings& spray = drawing::spray_settings();
    EXPECT_EQ(spray.flow[3], 12);
    EXPECT_TRUE(spray.mono);
    EXPECT_EQ(spray.size, 31);
    // Cancel restores the settings, yet the spray is the current operation afterwards.
    EXPECT_EQ(model::editing().current_operation, spray_operation);
}

}  // namespace
}  // namespace kelvra::dialogs
