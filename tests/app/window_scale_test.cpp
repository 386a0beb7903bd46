#include "app/window_scale.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "display/menu_bar.h"
#include "display/video_modes.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"

namespace kelvra::app {
namespace {

constexpr int kpad_plus = 0x6B, kpad_minus = 0x6D;

// The settings file as the test gives it, without the fixture's scale of 1.
void write_settings_file(const testing::TempDirectory& folder, const std::string& scale_line) {
    testing::write_text_file(folder.file("KELVRA.INI"),
                             "[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n" + scale_line);
}

// The program started with a scale setting on a desktop of a given usable area: the window it
// makes at 640 x 480, then at another screen mode.
struct StartCase {
    const char* name;
    const char* scale_line;  // the settings file's line, or none
    int desktop_width, desktop_height;
    int usable_width, usable_height;  // the desktop less its panels and the window's frame; 0: all of it
    int scale;                        // at 640 x 480
    int mode;                         // then this screen mode
    int mode_scale;
};

std::ostream& operator<<(std::ostream& out, const StartCase& c) { return out << c.name; }

const StartCase start_cases[] = {
    {"TwiceOnFullHd", "Window_scale=2\n", 1920, 1080, 0, 0, 2, 0, 2},
    {"ThreeIsLoweredToTwoOn1280x1024", "Window_scale=3\n", 1280, 1024, 0, 0, 2, 0, 3},
    {"FitOn1280x1024", "Window_scale=0\n", 1280, 1024, 0, 0, 2, 0, 4},
    {"FitWithoutTheKeyOn4k", "", 3840, 2160, 0, 0, 4, 59, 2},
    {"FitLeavesRoomForAPanel", "Window_scale=0\n", 2560, 1440, 2560, 1400, 2, 58, 2},
    {"FitTakesTheLargestAtEveryMode", "Window_scale=0\n", 1280, 1024, 0, 0, 2, 61, 1},
    {"EightOnADesktopOfTheModesSize", "Window_scale=8\n", 640, 480, 0, 0, 1, 0, 2},
    {"FitOnADesktopSmallerThanTheMode", "Window_scale=0\n", 600, 400, 0, 0, 1, 0, 1},
    {"OneStaysOne", "Window_scale=1\n", 3840, 2160, 0, 0, 1, 0, 1},
};

class WindowScaleStartTest : public testing::ProgramTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(WindowScaleStartTest, TheWindowTakesTheSettingsScaleAsFarAsItFits) {
    const StartCase& c = GetParam();
    write_settings_file(program_folder(), c.scale_line);
    backend().desktop_width = c.desktop_width;
    backend().desktop_height = c.desktop_height;
    backend().usable_width = c.usable_width;
    backend().usable_height = c.usable_height;
    start();
    EXPECT_EQ(backend().surface_width, 640 * c.scale);
    EXPECT_EQ(backend().surface_height, 480 * c.scale);
    EXPECT_EQ(platform::display().output.scale, c.scale);
    EXPECT_EQ(platform::window_scale_in_force(), c.scale);
    platform::present_screen();
    EXPECT_TRUE(testing::output_shows_frame_buffer(backend()));

    ASSERT_TRUE(display::switch_video_mode(c.mode));
    const display::VideoMode& mode = display::video_modes().modes[static_cast<std::size_t>(c.mode)];
    EXPECT_EQ(backend().surface_width, mode.width * c.mode_scale);
    EXPECT_EQ(backend().surface_height, mode.height * c.mode_scale);
    EXPECT_EQ(platform::display().output.scale, c.mode_scale);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowScaleStartTest, ::testing::ValuesIn(start_cases),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowScaleTest : public testing::ProgramTest {
protected:
    // The shipped keys, and the scale setting as given.
    void start_with(const std::string& scale_line) {
        write_settings_file(program_folder(), scale_line);
        testing::install_shipped_keyboard_file(program_folder());
        start();
    }
    // The key pressed with Ctrl held, each in a loop iteration of its own.
    void ctrl_key(int code) {
        backend().press_key(platform::vk_control);
        backend().end_batch();
        backend().type_key(code);
        backend().release_key(platform::vk_control);
        backend().end_batch();
    }
    void check(std::function<void()> test) { backend().queue_call(std::move(test)); }
    void expect_window(int width, int height) {
        check([this, width, height] {
            EXPECT_EQ(backend().surface_width, width);
            EXPECT_EQ(backend().surface_height, height);
        });
    }
    void expect_status(const std::string& text) {
        check([text] { EXPECT_TRUE(testing::status_area_shows(text)); });
    }
};

// Ctrl+KpadPlus and Ctrl+KpadMinus make the window a scale larger and smaller at once, with the
// picture, the views and the menu bar as they were, and the mouse on the same frame buffer pixels;
// a window that would not fit the desktop, or a scale below 1, is not taken.
TEST_F(WindowScaleTest, TheKeysStepTheScaleAndTheWindowShowsTheSameScreen) {
    start_with("Window_scale=1\n");  // on 1920 x 1080
    model::EditingState& s = model::editing();
    s.main_pixels[static_cast<std::size_t>(100) * s.main_width + 100] = 7;
    std::vector<std::uint8_t> before, after_up, after_down;
    const auto snapshot = [](std::vector<std::uint8_t>& into) {
        // Where the status line is not: it says what the keys did.
        return [&into] { into = testing::screen_rect(0, 0, 640, display::menu_bar().status_row); };
    };
    check(snapshot(before));
    ctrl_key(kpad_plus);
    expect_window(1280, 960);
    expect_status("Window scale 2");
    check(snapshot(after_up));
    // The frame buffer pixel (100, 100) lies under output pixels (200, 200) to (201, 201).
    testing::drag(backend(), {{201, 201}, {241, 201}});
    run_until_script_ends();
    s.quit_requested = false;
    EXPECT_TRUE(testing::output_shows_frame_buffer(backend()));
    ctrl_key(kpad_plus);  // 3 would make a window of 1920 x 1440
    expect_window(1280, 960);
    expect_status("Scale 3 does not fit");
    ctrl_key(kpad_minus);
    expect_window(640, 480);
    expect_status("Window scale 1");
    ctrl_key(kpad_minus);
    expect_window(640, 480);
    check(snapshot(after_down));
    run_until_script_ends();
    EXPECT_EQ(after_up, before);
    for (int x = 100; x <= 120; ++x) EXPECT_EQ(s.main_pixels[static_cast<std::size_t>(100) * s.main_width + x], s.fore_colour) << x;
    EXPECT_NE(s.main_pixels[static_cast<std::size_t>(100) * s.main_width + 121], s.fore_colour);
    EXPECT_EQ(settings::settings().window_scale, 1);
}

// A scale the keys chose is the setting: it is in the settings file when the program ends.
TEST_F(WindowScaleTest, TheScaleTheKeysChoseIsSavedAtTheEnd) {
    start_with("Window_scale=0\n");
    backend().desktop_width = 3840;
    backend().desktop_height = 2160;
    ctrl_key(kpad_plus);  // from 2, the largest on 1920 x 1080 when the program started
    expect_window(1920, 1440);
    run_until_script_ends();
    EXPECT_TRUE(shut_down());
    reset_program_state();
    EXPECT_NE(testing::read_text_file(program_folder().file("KELVRA.INI")).find("\nWindow_scale=3\n"),
              std::string::npos);
}

// Alt+Return takes the window to full screen, at the largest whole scale on the desktop, and
// back to the window at its own scale.
TEST_F(WindowScaleTest, AltReturnKeepsTheWindowsScale) {
    start_with("Window_scale=2\n");
    backend().desktop_width = 2560;
    backend().desktop_height = 1440;
    const auto alt_return = [this] {
        backend().press_key(platform::vk_menu);
        backend().end_batch();
        backend().type_key(platform::vk_return);
        backend().release_key(platform::vk_menu);
        backend().end_batch();
    };
    alt_return();
    check([this] {
        EXPECT_TRUE(backend().output_full_screen);
        EXPECT_EQ(backend().surface_width, 2560);
        EXPECT_EQ(platform::display().output.scale, 3);
        EXPECT_EQ(platform::window_scale_in_force(), 2);
    });
    alt_return();
    check([this] { EXPECT_FALSE(backend().output_full_screen); });
    expect_window(1280, 960);
    run_until_script_ends();
}

// The mouse is mapped back to frame buffer pixels: a click at twice the Quit button's place ends
// the program.
TEST_F(WindowScaleTest, AClickAtTwiceTheQuitButtonsPlaceEndsTheProgram) {
    start_with("Window_scale=2\n");
    const auto [x, y] = testing::button_point(model::quit_button);
    testing::click_at(backend(), {2 * x, 2 * y});
    backend().queue_call([] { FAIL() << "the program went on after the click"; });
    app::main_loop();
    EXPECT_TRUE(model::editing().quit_requested);
}

}  // namespace
}  // namespace kelvra::app
