/*
 * Drives the about, statistics and title windows, and the notice behind the text button, through
 * scripted mouse and key input, and reads the results off the emulated screen. A test first queues
 * its input and its checks on the backend, then runs the program, which works through that script
 * in order. Checks made while a window is open are therefore queued calls placed between the
 * opening and the closing input, and they write into local flags that the test examines after the
 * run. The queued lambdas capture those locals by reference, so the script has to be run before
 * they go out of scope. Two smaller tests of text need less: one calls the memory formatter
 * directly, the other compares the scale text once its script has ended.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "colour/menu_colours.h"
#include "dialogs/statistics_window.h"
#include "dialogs/title_window.h"
#include "display/cursor.h"
#include "display/skin.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "ui/message_boxes.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

using testing::screen_rect;
using testing::shows_text;
using testing::shows_text_in;

constexpr int escape = 0x1B;
constexpr int menu_top = 436;
// A left click here opens the about window and a right click the statistics window. It belongs to
// menu button 29, whose pressed state the tests check after closing.
constexpr int help_x = 203, help_y = menu_top + 26;  // "Help / Statistics"

class InfoWindowTest : public testing::ProgramTest {
protected:
    // The whole screen once the main loop has gone round twice more.
    void snapshot_later(std::vector<std::uint8_t>& into) {
        // Two batches pass before the copy is taken, so that drawing caused by the input queued
        // earlier is on the screen by then. The vector is filled only when the script reaches the
        // call, so it must outlive the run.
        backend().end_batch();
        backend().end_batch();
        backend().queue_call([&into] { into = screen_rect(0, 0, 640, 480); });
    }
};

// The about window lies at (165, 152), the statistics window at (165, 153); both have OK at
// (120, 153), 70 x 14.
TEST_F(InfoWindowTest, TheHelpButtonOpensTheAboutWindowAndItsKeysAndOkCloseIt) {
    start();
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    // The OK click lands 150, 160 inside the window, within the button's 120 to 189 by 153 to 166.
    const Case cases[] = {
        {"Return", [&] { backend().type_key(platform::vk_return); }},
        {"Escape", [&] { backend().type_key(escape); }},
        {"OK", [&] { click(165 + 150, 152 + 160); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::uint8_t> before, after;
        bool shown = false, closed = false;
        backend().move_mouse(help_x, help_y);
        // The mouse is put over the button before this snapshot and again before the second one,
        // so the cursor looks the same in both and cannot make them differ.
        snapshot_later(before);
        // Press and release go into separate batches, so the button is held for a batch before it
        // goes up.
        backend().press_button(platform::MouseButton::left);
        backend().end_batch();
        backend().release_button(platform::MouseButton::left);
        backend().end_batch();
        // The title is looked for where 18 characters of 8 pixels are centred in a width of 292:
        // (292 - 144) / 2 = 74, which gives x = 165 + 9 + 74 = 248.
        backend().queue_call([&] {
            shown = ui::windows().open && shows_text(165 + 123, 152 + 3, "About...") &&
                    shows_text_in(165 + 9 + (292 - 8 * 18) / 2, 152 + 27, platform::program_title,
                                  colour::menu_colours().menu_white, colour::menu_colours().menu_black);
        });
        k.close();
        // Closing has to release the menu button too; a window that went away with button 29 still
        // pressed fails here.
        backend().queue_call([&] { closed = !ui::windows().open && model::menu_buttons()[29].pressed == 0; });
        backend().move_mouse(help_x, help_y);  // OK leaves the mouse over the picture
        snapshot_later(after);
        run();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(closed);
        EXPECT_EQ(after, before) << "the picture and the menu bar are as they were";
    }
}

TEST_F(InfoWindowTest, StatisticsShowTheMemoryThePictureAndTheScreen) {
    start();
    // 3 GBytes is more than a signed 32-bit number holds, so a narrowed value would show up in the
    // "Free memory:" line.
    backend().memory = 3ull << 30;
    model::EditingState& s = model::editing();
    // The first and the last pixel get colours of their own. With the rest of the page in one
    // colour that makes three, the "3" expected at (122, 83).
    s.main_pixels[0] = 5;
    s.main_pixels[640 * 480 - 1] = 9;
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"OK", [&] { click(165 + 150, 153 + 160); }},
        {"Return", [&] { backend().type_key(platform::vk_return); }},
        {"Escape", [&] { backend().type_key(escape); }},
    };
    model::menu_buttons()[29].right_shortcut = 'S';
    // The loop variable is a reference into the array, which is what lets the address comparison
    // below recognise the last case.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        bool shown = false, closed = false;
        // Opened with the mouse, and the last time with the button's shortcut.
        if (&k == &cases[2]) backend().type_key('S');
        else click(help_x, help_y, platform::MouseButton::right);
        backend().queue_call([&] {
            const auto& c = colour::menu_colours();
            // Labels and values differ in ink, white against light, so a text in the right place
            // but the wrong colour fails as well.
            const auto label = [&](int x, int y, const char* text) {
                return shows_text_in(165 + x, 153 + y, text, c.menu_white, c.menu_black);
            };
            const auto value = [&](int x, int y, const std::string& text) {
                return shows_text_in(165 + x, 153 + y, text, c.menu_light, c.menu_black);
            };
            shown = shows_text(165 + 115, 153 + 3, "Statistics") && label(10, 35, "Free memory:") &&
                    value(114, 35, "3.00 GBytes") && label(18, 75, "Dimensions :") && value(122, 75, "640x480") &&
                    value(122, 83, "3") && value(106, 99, "640x480") && value(82, 19, platform::program_title);
        });
        k.close();
        backend().queue_call([&] { closed = !ui::windows().open && model::menu_buttons()[29].pressed == 0; });
        run();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(closed);
    }
}

// The "Scale:" line tells the scale the screen is shown at, and why where it is not the one set.
struct ScaleCase {
    const char* name;
    // Lines that continue the [MISCELLANEOUS] section the test writes, so they must not begin with
    // a section of their own before these keys.
    const char* settings;
    int desktop_width, desktop_height;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

// For a 640 x 480 screen on 1920 x 1080, scale 2 needs 1280 x 960 and fits, while 3 needs 1440
// rows and does not. On 2560 x 1440, 3 fits exactly in height, and full screen uses it although
// the setting says 2.
const ScaleCase scale_cases[] = {
    {"AsSet", "FullScreen=no\nWindow_scale=1\n", 1920, 1080, "1"},
    {"Fitting", "FullScreen=no\nWindow_scale=0\n", 1920, 1080, "2, the largest that fits"},
    {"Lowered", "FullScreen=no\nWindow_scale=3\n", 1920, 1080, "2 (3 does not fit)"},
    {"FullScreen", "FullScreen=yes\nWindow_scale=2\n", 2560, 1440, "3 in full screen"},
};

// WithParamInterface adds the parameter to a fixture that already derives from the test base
// class; TestWithParam would bring in that base a second time.
class StatisticsScaleTest : public InfoWindowTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(StatisticsScaleTest, StatisticsShowTheScaleInUse) {
    const ScaleCase& c = GetParam();
    // The settings file and the desktop size are in place before start(), since the scale is
    // worked out from both. The opening message is off so that no title window takes the script's
    // first key.
    testing::write_settings(program_folder(), std::string("[MISCELLANEOUS]\nOpening_message=no\n") + c.settings);
    backend().desktop_width = c.desktop_width;
    backend().desktop_height = c.desktop_height;
    start();
    model::menu_buttons()[29].right_shortcut = 'S';
    backend().type_key('S');
    bool shown = false;
    backend().queue_call([&] {
        const auto& colours = colour::menu_colours();
        shown = ui::windows().open &&
                shows_text_in(165 + 10, 153 + 115, "Scale:", colours.menu_white, colours.menu_black) &&
                shows_text_in(165 + 66, 153 + 115, c.shown, colours.menu_light, colours.menu_black);
    });
    backend().type_key(platform::vk_return);
    run_until_script_ends();
    EXPECT_TRUE(shown);
    EXPECT_EQ(scale_in_use_text(), c.shown);
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores; hence "AsSet" without a space.
INSTANTIATE_TEST_SUITE_P(Scales, StatisticsScaleTest, ::testing::ValuesIn(scale_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FreeMemory, IsShownInTheLargestUnitThatFitsAlsoAboveTwoGigabytes) {
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    // The unit is chosen before rounding: one byte short of a GByte is still counted in MBytes,
    // 1023.999999, and two decimals turn that into "1024.00 MBytes".
    const Case cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KBytes"},
        {1536, "1.50 KBytes"},
        {1048576, "1.00 MBytes"},
        {(1ull << 30) - 1, "1024.00 MBytes"},
        {2ull << 30, "2.00 GBytes"},
        {3ull << 30, "3.00 GBytes"},
        {(5ull << 30) + (1ull << 29), "5.50 GBytes"},
    };
    for (const Case& k : cases) EXPECT_EQ(format_free_memory(k.bytes), k.text) << k.bytes;
}

TEST_F(InfoWindowTest, TheTitleWindowShowsTheLogoAtStartUpAndClosesWithReturnOkEscapeOrO) {
    // 260 x 172 at (190, 154); OK at (90, 151), 80 x 14.
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Return", [&] { backend().type_key(platform::vk_return); }},
        {"OK", [&] { click(190 + 100, 154 + 160); }},
        {"Escape", [&] { backend().type_key(escape); }},
        {"O", [&] { backend().type_key('O'); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case goes through program_main() from the beginning, so what the previous one left
        // behind, such as its request to quit, has to be cleared first.
        app::reset_program_state();
        testing::write_settings(program_folder(), "[MISCELLANEOUS]\nFullScreen=no\nOpening_message=yes\n");
        bool shown = false, logo = false, closed = false;
        backend().queue_call([&] {
            shown = ui::windows().open && shows_text(190 + 58, 154 + 3, platform::program_title) &&
                    shows_text(190 + 99, 154 + 112, "Have fun");
            // The logo is read while the window is open, because closing releases it. A null
            // pointer makes the flag false and keeps the loop from reading through it; a differing
            // pixel ends the loop after its row.
            const std::uint8_t* pixels = display::skin().logo.get();
            logo = pixels != nullptr;
            for (int y = 0; logo && y < display::logo_height; ++y)
                for (int x = 0; x < display::logo_width; ++x)
                    if (screen(190 + 14 + x, 154 + 23 + y) != pixels[y * display::logo_width + x]) logo = false;
        });
        k.close();
        // This call is reached only after the window has closed. Its request to quit is what makes
        // program_main() return.
        backend().queue_call([&] {
            closed = !ui::windows().open && display::skin().logo == nullptr;
            model::editing().quit_requested = true;
        });
        EXPECT_EQ(app::program_main(), 0);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(logo);
        EXPECT_TRUE(closed) << "the main loop runs once the title window is closed, without the logo";
    }
}

// The title window's lines are written in the menu's black on its light face, or in its white
// when the face is dark: never in the dark grey, which hardly stands out from the face.
TEST_F(InfoWindowTest, TheTitleWindowsTextStandsOutFromItsFace) {
    struct Case {
        const char* settings;
        bool white;
    };
    // Without a [MENU] section the face is light and the ink black; the second case darkens the
    // face to 60,60,70 and expects white.
    const Case cases[] = {
        {"", false},
        {"[MENU]\nLight_color=60,60,70\nDark_color=30,30,30\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        app::reset_program_state();
        testing::write_settings(program_folder(), std::string("[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n") +
                                                      c.settings);
        start();
        const colour::MenuColours& m = colour::menu_colours();
        const std::uint8_t ink = c.white ? m.menu_white : m.menu_black;
        bool readable = false;
        backend().queue_call([&] {
            // The cursor is taken off the screen so that it cannot cover part of the lines being
            // read.
            display::hide_cursor_and_preview();
            readable = testing::shows_text_in(190 + 27, 154 + 88, "Kelvra: pixel art painting", ink, m.menu_light) &&
                       testing::shows_text_in(190 + 99, 154 + 112, "Have fun", ink, m.menu_light) &&
                       testing::shows_text_in(190 + 7, 154 + 128, "   to the Kelvra issue list    ", ink, m.menu_light);
        });
        // The closing key is queued before title_window() is called, as the call returns only once
        // the window is closed.
        backend().type_key(platform::vk_return);
        title_window();
        EXPECT_TRUE(readable);
        app::shut_down();
    }
}

TEST_F(InfoWindowTest, TheTextButtonSaysItIsNotAvailableYet) {
    start();
    bool shown = false;
    // This opens the notice from menu button 20, which must be released again when Return closes
    // it.
    click(131, menu_top + 26);
    backend().queue_call([&] { shown = shows_text(240 + 12, 202 + 28, "be implemented in"); });
    backend().type_key(platform::vk_return);
    run_until_script_ends();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(model::menu_buttons()[20].pressed, 0);
}

}  // namespace
}  // namespace kelvra::dialogs
