// The running program with a folder of pictures, and the clicks and keys that drive its file
// windows: the Load and Save buttons, the file selector's controls, typing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "support/mouse_script.h"
#include "support/png_fixture.h"
#include "support/program_fixture.h"
#include "support/temp_directory.h"

namespace kelvra::testing {

// The file selector's window (310 x 190) on the 640 x 480 screen.
inline constexpr int selector_x = 165;
inline constexpr int selector_y = 145;

class FlowTest : public ProgramTest {
protected:
    void SetUp() override;

    const TempDirectory& pictures() const { return pictures_; }
    // A press and a release at a screen point, each in a pump of its own; button 0 left, 1 right.
    void click(int x, int y, platform::MouseButton button = testing::left_button);
    // A click at a point of the selector's window.
    void click_selector(int x, int y, platform::MouseButton button = testing::left_button) { click(selector_x + x, selector_y + y, button); }
    void press_load(platform::MouseButton button = testing::left_button) { click(191, 450, button); }
    void press_save(platform::MouseButton button = testing::left_button) { click(180, 439, button); }
    // Each character as its key with the character it types.
    void type(std::string_view text);
    void key(int code) { backend().type_key(code); }
    // Runs `check` at this point of the script.
    void then(std::function<void()> check) { backend().queue_call(std::move(check)); }
    // Runs the queued script through the main loop.
    void run() { run_until_script_ends(); }

    // A palette picture of width x height whose pixel i is colours[i % colours.size()], with
    // palette entry c = (c, 2c, 255 - c).
    void write_picture(const std::string& name, int width, int height, const std::vector<int>& colours);

private:
    TempDirectory pictures_;
};

}  // namespace kelvra::testing
