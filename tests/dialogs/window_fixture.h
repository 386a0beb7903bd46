// The program started on the headless backend, with helpers to open the mode and tool windows
// from their buttons and shortcuts and to use their controls as a user does.
#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "support/mouse_script.h"
#include "support/program_fixture.h"

namespace kelvra::testing {

class EffectWindowTest : public ProgramTest {
protected:
    void SetUp() override;

    // The screen position of a window of this size, centred on the 640 x 480 screen.
    static int window_x(int width) { return (640 - width) / 2; }
    static int window_y(int height) { return (480 - height) / 2; }

    using ProgramTest::click;
    void drag(int x1, int y1, int x2, int y2, platform::MouseButton button = testing::left_button);
    // A menu button clicked in its middle.
    void press_menu_button(int n, platform::MouseButton button = testing::left_button);
    void key(int code, char character = 0);
    void shifted_key(int code);
    // Binds special shortcut `index` to a letter key of its own and types it.
    void shortcut(int index);
    // Clicks an input box at (x, y), clears it and types the number and Return.
    void type_number(int x, int y, int value);
    // Runs a check at its place in the script, while a window is open.
    void check(std::function<void()> test);
    // Runs the main loop over the script queued so far.
    void run();
    // The frame buffer as a whole, to compare before and after.
    static std::vector<std::uint8_t> screen_contents();
    // Where two screens differ first, as "x, y: a instead of b"; empty when they are the same.
    static std::string first_difference(const std::vector<std::uint8_t>& now, const std::vector<std::uint8_t>& before);

    // The main page as greys: colour i is (i, i, i), so every colour is its own best match.
    void use_grey_palette();
};

}  // namespace kelvra::testing
