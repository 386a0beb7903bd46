#include "dialogs/keyboard_shortcuts_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "colour/menu_colours.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "settings/keyboard_shortcuts.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

constexpr int page_down = 0x22, home = 0x24, down = 0x28;
// The 299 x 190 window on the 640 x 480 screen lies at (170, 145).
constexpr int wx = 170, wy = 145;

class KeyboardWindowTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        testing::install_shipped_keyboard_file(program_folder());
    }
    // The right click of "Settings / Keyboard".
    void open() { click(186, 436 + 26, platform::MouseButton::right); }
    void press_ok() { click(wx + 256, wy + 25); }
    void press_cancel() { click(wx + 256, wy + 42); }
    // Assign, and a moment in which the window asks for the key.
    void press_assign() {
        click(wx + 183, wy + 25);
        backend().end_batch();
    }
    void press_reset() { click(wx + 183, wy + 42); }
    void keys(int code, int times = 1) {
        for (int i = 0; i < times; ++i) backend().type_key(code);
    }
    // Checks made while the window is open, at their place in the script.
    void check(std::function<void()> test) { backend().queue_call(std::move(test)); }
    static ::testing::AssertionResult list_line_shows(int line, std::string text, bool selected = false) {
        const auto& c = colour::menu_colours();
        text.resize(31, ' ');
        return testing::shows_text_in(wx + 18, wy + 69 + 8 * line, text, selected ? c.menu_white : c.menu_light,
                                      selected ? c.menu_dark : c.menu_black);
    }
    static ::testing::AssertionResult dark_text_shows(int x, int y, std::string text, std::size_t width) {
        const auto& c = colour::menu_colours();
        text.resize(width, ' ');
        return testing::shows_text_in(wx + x, wy + y, text, c.menu_dark, c.menu_light);
    }
    platform::KeyCode special(int n) const { return settings::keyboard_shortcuts().special_shortcuts[static_cast<std::size_t>(n)]; }
};

TEST_F(KeyboardWindowTest, AnAssignedKeyWorksAtOnceAndAfterARestart) {
    start();
    open();
    keys(down, 6);  // "Next foreground color"
    press_assign();
    keys('K');
    check([this] { EXPECT_TRUE(dark_text_shows(12, 37, "'K'", 16)); });
    press_ok();
    run();
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(model::menu_buttons()[27].pressed, 0);
    EXPECT_EQ(special(6), platform::KeyCode{'K'});
    backend().type_key('K');
    run();
    EXPECT_EQ(model::editing().fore_colour, 16);

    ASSERT_TRUE(app::shut_down());
    app::reset_program_state();
    start();
    EXPECT_EQ(special(6), platform::KeyCode{'K'});
    EXPECT_EQ(settings::keyboard_shortcuts().texts[6].default_shortcut, "Ctrl+PageDown");
}

// The close box is no key: clicked while the window waits for the key to assign, it binds
// nothing, and once the window is closed the program asks to quit.
TEST_F(KeyboardWindowTest, TheCloseBoxIsNeverAssignedAndQuitsOnceTheWindowCloses) {
    start();
    const platform::KeyCode quit_key = settings::shortcut_key_of("Quit program");
    open();
    keys(down, 6);  // "Next foreground color"
    press_assign();
    backend().queue({platform::Event::Kind::close_request});
    backend().end_batch();
    keys('K');
    press_ok();
    // Quit by the close box, the loop leaves this in the script, where it does nothing any more.
    bool quit_by_the_close_box = true;
    const auto running = std::make_shared<bool>(true);
    backend().end_batch();
    backend().end_batch();
    backend().queue_call([&, running] {
        if (!*running) return;
        quit_by_the_close_box = false;
        model::editing().quit_requested = true;
    });
    app::main_loop();
    *running = false;
    EXPECT_EQ(special(6), platform::KeyCode{'K'});
    EXPECT_EQ(settings::shortcut_key_of("Quit program"), quit_key);
    for (int row = 0; row < settings::special_shortcut_count; ++row) EXPECT_NE(special(row), quit_key) << row;
    EXPECT_TRUE(quit_by_the_close_box);
}

TEST_F(KeyboardWindowTest, AnyKeyCanBeAssignedWithTheAssignKey) {
    start();
    open();
    backend().type_key('A');  // "Assign", then the key to bind: Escape, which would otherwise cancel
    backend().end_batch();
    backend().type_key(0x1B);
    backend().type_key(0x0D);  // OK
    run();
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(special(0), 0x1Bu);
    EXPECT_EQ(settings::keyboard_shortcuts().texts[0].shortcut, "Escape");
}

TEST_F(KeyboardWindowTest, CancelBringsBackTheKeysOfWhenTheWindowOpened) {
    start();
    settings::assign_shortcut_key(settings::first_button_row + 48, platform::key_ctrl | 'U');  // the user's own key for "Undo"
    open();
    press_assign();
    keys('K');  // row 0
    keys(down);
    press_reset();  // row 1 was at its default already
    backend().type_key(0x1B);  // Cancel
    run();
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(special(0), 0x68u);  // Kpad8 again
    EXPECT_EQ(settings::keyboard_shortcuts().texts[0].shortcut, "Kpad8");
    EXPECT_EQ(model::menu_buttons()[30].left_shortcut, platform::key_ctrl | 'U');
    EXPECT_EQ(settings::keyboard_shortcuts().texts[settings::first_button_row + 48].shortcut, "Ctrl+'U'");
}

TEST_F(KeyboardWindowTest, ResetGivesTheDefaultAndAnEmptyDefaultLeavesNoKey) {
    testing::write_text_file(program_folder().file("KelvraKeyboard.ini"),
                             "[Move mouse cursor 1 pixel up]\nShortCut=F3\nDefaultShortCut=\n"
                             "[Move mouse cursor 1 pixel down]\nShortCut=F4\nDefaultShortCut=Kpad2\n");
    start();
    ASSERT_EQ(special(0), 0x72u);
    open();
    backend().type_key('R');
    keys(down);
    press_reset();
    press_ok();
    run();
    EXPECT_EQ(special(0), 0u);
    EXPECT_EQ(settings::keyboard_shortcuts().texts[0].shortcut, "");
    EXPECT_EQ(special(1), 0x62u);
    EXPECT_EQ(settings::keyboard_shortcuts().texts[1].shortcut, "Kpad2");
}

TEST_F(KeyboardWindowTest, TheListShowsTheNamesKeysAndDescriptionAndFollowsTheKeys) {
    start();
    open();
    check([this] {
        EXPECT_TRUE(list_line_shows(0, "Move mouse cursor 1 pixel up", true));
        EXPECT_TRUE(list_line_shows(1, "Move mouse cursor 1 pixel down"));
        EXPECT_TRUE(dark_text_shows(12, 37, "Kpad8", 16));
        EXPECT_TRUE(dark_text_shows(15, 139, "Moves the mouse cursor one pixel ", 33));
        EXPECT_TRUE(dark_text_shows(15, 147, "up, for exact placing. Keypad", 33));
        EXPECT_TRUE(dark_text_shows(15, 155, "with Num Lock on.", 33));
        EXPECT_TRUE(dark_text_shows(15, 163, "", 33));
    });
    keys(page_down, 12);  // the selection to the last line, then the list a page of 7 at a time
    check([this] {
        EXPECT_TRUE(list_line_shows(0, "Window scale up"));  // row 77, the last special actions
        EXPECT_TRUE(list_line_shows(2, "Paintbrush choice"));  // the buttons' rows after them
        EXPECT_TRUE(list_line_shows(6, "Switch freehand drawing mode"));
        EXPECT_TRUE(list_line_shows(7, "Bezier's curves", true));
        EXPECT_EQ(ui::find_scroller(4)->position, 77);
    });
    keys(page_down, 5);
    check([this] { EXPECT_TRUE(list_line_shows(0, "Pipette")); });  // row 112
    keys(page_down);
    check([this] { EXPECT_TRUE(list_line_shows(0, "Save picture")); });  // row 119
    keys(page_down);
    check([this] {
        EXPECT_TRUE(list_line_shows(0, "Palette menu"));  // row 131: the last page
        EXPECT_TRUE(list_line_shows(7, "Show/hide option menu", true));
        EXPECT_TRUE(dark_text_shows(12, 37, "Tab", 16));
    });
    keys(home);
    keys(down, 8);  // "Next background color": a key text too long for one line of the box
    check([this] {
        EXPECT_TRUE(list_line_shows(0, "Move mouse cursor 1 pixel down"));
        EXPECT_TRUE(dark_text_shows(12, 29, "Shift+Ctrl+PageD", 16));
        EXPECT_TRUE(dark_text_shows(12, 37, "own", 16));
    });
    press_ok();
    run();
    EXPECT_FALSE(ui::windows().open);
}

TEST_F(KeyboardWindowTest, ClickingALineSelectsIt) {
    start();
    open();
    click(wx + 100, wy + 69 + 8 * 3 + 4);
    check([this] {
        EXPECT_TRUE(list_line_shows(3, "Move mouse cursor 1 pixel right", true));
        EXPECT_TRUE(list_line_shows(0, "Move mouse cursor 1 pixel up"));
        EXPECT_TRUE(dark_text_shows(12, 37, "Kpad6", 16));
    });
    press_cancel();
    run();
    EXPECT_FALSE(ui::windows().open);
}

}  // namespace
}  // namespace kelvra::dialogs
